#pragma once
// Mission two's level list: buttons 1 to 5 play level indices 5 to 9 ("Tank2").

#include "game/menus/MissionLevelList.h"

namespace ironshift {

class MissionTwoSelection_KR38 : public MissionLevelList {
public:
    MissionTwoSelection_KR38() : MissionLevelList(2, "Open Truck2 Level: ") {}
    static void describe(iron::TypeBuilder<MissionTwoSelection_KR38>& t);
};

}  // namespace ironshift
