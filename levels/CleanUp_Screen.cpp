#include "levels/CleanUp_Screen.h"
