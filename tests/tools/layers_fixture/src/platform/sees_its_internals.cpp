#include "platform/drives/fat_volume.h"
#include "common/short_string.h"
