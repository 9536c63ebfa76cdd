#include "common/short_string.h"
