#include "levels/Fish_Screen.h"
