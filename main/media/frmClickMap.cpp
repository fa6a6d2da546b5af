#include "main/media/frmClickMap.h"
