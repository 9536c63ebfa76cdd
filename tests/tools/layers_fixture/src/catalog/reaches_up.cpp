#include "frame/main_menu.h"
