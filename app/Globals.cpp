/*
 * Defines the process-wide integers, with 1 for MUSIC and TORNADO_LOAD and 0 for the rest, and a
 * reset that repeats those values by hand, so both lists must change together.
 */
#include "app/Globals.h"

int32_t MUSIC = 1;
int32_t VocalSound = 0;
int32_t VocalSoundFlag = 0;
int32_t ONE_TIME_LOAD = 0;
int32_t TORNADO_LOAD = 1;
int32_t COMP_LVL_1 = 0, COMP_LVL_2 = 0, COMP_LVL_3 = 0, COMP_LVL_4 = 0, COMP_LVL_5 = 0;
int32_t COMP_LVL_6 = 0, COMP_LVL_7 = 0, COMP_LVL_8 = 0, COMP_LVL_9 = 0, COMP_LVL_10 = 0;
int32_t LOAD_ADD = 0;

namespace game {

// Changes memory only; stored settings stay.
void resetGlobals()
{
    MUSIC = 1;
    VocalSound = 0;
    VocalSoundFlag = 0;
    ONE_TIME_LOAD = 0;
    TORNADO_LOAD = 1;
    COMP_LVL_1 = COMP_LVL_2 = COMP_LVL_3 = COMP_LVL_4 = COMP_LVL_5 = 0;
    COMP_LVL_6 = COMP_LVL_7 = COMP_LVL_8 = COMP_LVL_9 = COMP_LVL_10 = 0;
    LOAD_ADD = 0;
}

} // namespace game
