#include "browser/browse_catalog.h"
