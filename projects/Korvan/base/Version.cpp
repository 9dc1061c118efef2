#include "Version.h"

#include "ProductInfo.h"

const char* KorvanVersion() { return KORVAN_VERSION; }
