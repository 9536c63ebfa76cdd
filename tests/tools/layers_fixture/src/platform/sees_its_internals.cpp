#include "common/short_string.h"
#include "platform/drives/fat_volume.h"
