#include "platform/drives/fat_volume.h"
