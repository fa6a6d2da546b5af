#pragma once
// The data loading onto a map's layers is the map document's
// (map/document/LoadData.h); this name of it stays for the code that
// includes it from here.
#include "map/document/LoadData.h"
