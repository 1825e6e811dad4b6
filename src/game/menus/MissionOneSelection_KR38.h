#pragma once
// Mission one's level list: buttons 1 to 5 play level indices 0 to 4 ("Tank1").

#include "game/menus/MissionLevelList.h"

namespace ironshift {

class MissionOneSelection_KR38 : public MissionLevelList {
public:
    MissionOneSelection_KR38() : MissionLevelList(1, "Open Tanks1 Level: ") {}
    static void describe(iron::TypeBuilder<MissionOneSelection_KR38>& t);
};

}  // namespace ironshift
