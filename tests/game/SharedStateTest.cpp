// The shared statics: reachable by class and field name, with their program-start values, and
// put back by one reset.
#include "GameFixture.h"

namespace gametest {

class SharedStateTest : public GameTest {};

// The order matters: every start value is read before it is changed, all statics are then left at
// their other value, and a single reset has to bring back the whole set.
TEST_F(SharedStateTest, StaticsStartWithProgramStartValuesAndResetRestoresThem) {
    struct Static {
        const char* owner;
        const char* name;
        FieldValue start;
        FieldValue other;
    };
    // The second value always differs from the first, or a reset that did nothing would pass. Two
    // rows do not start at zero or false, "again" with true and "ConsentValue" with -1, so
    // clearing everything to zero would fail too.
    const Static statics[] = {
        {"GlobalScripts", "CurrLevelIndex", 0, 7},
        {"RoboTransformControler_KR38", "carshitcount", 0, 3},
        {"RoboTransformControler_KR38", "Monsterhitcount", 0, 2},
        {"RoboTransformControler_KR38", "flymode", false, true},
        {"BikeflyContrloler", "bike_trans_check", false, true},
        {"BikeflyContrloler", "bike_trans_up_check", false, true},
        {"Carflycontroler", "car_trans_check", false, true},
        {"Carflycontroler", "car_trans_up_check", false, true},
        {"Helicoptercontroler", "heli_trans_check", false, true},
        {"Helicoptercontroler", "heli_trans_up_check", false, true},
        {"PlaneControler", "plane_trans_check", false, true},
        {"PlaneControler", "plane_trans_up_check", false, true},
        {"Roboflycontroler", "car_trans_check", false, true},
        {"Roboflycontroler", "car_trans_up_check", false, true},
        {"TimeController", "isGamePaused", false, true},
        {"TimeController", "isTimeOver", false, true},
        {"startmission_KR38", "again", true, false},
        {"CustomAnalytics", "ConsentValue", -1, 4},
    };
    // The statics here are all bools and ints.
    auto same = [](const FieldValue& a, const FieldValue& b) {
        // Both sides must hold the same type. An int 0 and a bool false count as different, so a
        // static registered with the wrong type fails the comparison.
        if (a.as<bool>() && b.as<bool>()) return *a.as<bool>() == *b.as<bool>();
        if (a.as<int>() && b.as<int>()) return *a.as<int>() == *b.as<int>();
        return false;
    };
    for (const Static& s : statics) {
        SCOPED_TRACE(std::string(s.owner) + "." + s.name);
        const StaticInfo* info = registry.findStatic(s.owner, s.name);
        // The pointer is used right after this, so a name missing from the registry has to stop
        // the test.
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(same(info->get(), s.start));
        // The changed value stays in place on purpose, for the storage check and the reset below.
        ASSERT_TRUE(info->set(s.other));
    }
    // The robot's and the car's flags share names but not storage.
    EXPECT_TRUE(same(registry.findStatic("Carflycontroler", "car_trans_check")->get(), true));
    // Both flags are true at this point. Only the robot's is cleared, so the car's would read
    // false below if the two names led to one variable.
    registry.findStatic("Roboflycontroler", "car_trans_check")->set(false);
    EXPECT_TRUE(same(registry.findStatic("Carflycontroler", "car_trans_check")->get(), true));

    registry.resetStatics();
    // A second loop after the reset, so each static is checked only once all of them have been put
    // back.
    for (const Static& s : statics) {
        SCOPED_TRACE(std::string(s.owner) + "." + s.name);
        EXPECT_TRUE(same(registry.findStatic(s.owner, s.name)->get(), s.start));
    }
}

}  // namespace gametest
