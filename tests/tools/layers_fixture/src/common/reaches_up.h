#include "platform/machine.h"
