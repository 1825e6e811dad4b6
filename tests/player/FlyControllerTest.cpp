// The five fly controllers: fixed steps per frame along the form's own axes, flags cleared when
// they start.
#include "PlayerFixture.h"

#include "game/player/BikeflyContrloler.h"
#include "game/player/Carflycontroler.h"
#include "game/player/Helicoptercontroler.h"
#include "game/player/PlaneControler.h"
#include "game/player/Roboflycontroler.h"

namespace playertest {

using namespace ironshift;

struct FlyCase {
    const char* type;
    bool* forward;
    bool* climb;
    float forwardStep;
    float climbStep;
};

const FlyCase kFlyCases[] = {
    {"BikeflyContrloler", &BikeflyContrloler::bike_trans_check, &BikeflyContrloler::bike_trans_up_check, 0.7f, 0.3f},
    {"Carflycontroler", &Carflycontroler::car_trans_check, &Carflycontroler::car_trans_up_check, 0.8f, 0.2f},
    {"Helicoptercontroler", &Helicoptercontroler::heli_trans_check, &Helicoptercontroler::heli_trans_up_check, 0.7f, 0.2f},
    {"PlaneControler", &PlaneControler::plane_trans_check, &PlaneControler::plane_trans_up_check, 1.0f, 0.2f},
    {"Roboflycontroler", &Roboflycontroler::car_trans_check, &Roboflycontroler::car_trans_up_check, 0.001f, 0.2f},
};

class FlyControllerTest : public PlayerTest {
protected:
    // A form turned 90 degrees to the right and pitched, so its own axes differ from the world's.
    ObjectRef form(const FlyCase& c) {
        ObjectRef o = object("form");
        o->transform().setPosition({5, 10, -3});
        o->transform().setEulerAngles({20, 90, 0});
        o->addComponent(*registry.find(c.type));
        return o;
    }
    static glm::vec3 along(ObjectRef o, glm::vec3 local) { return o->transform().rotation() * local; }
};

TEST_F(FlyControllerTest, StepsAreFixedPerFrameAlongTheFormsOwnAxes) {
    for (const FlyCase& c : kFlyCases) {
        SCOPED_TRACE(c.type);
        world.unloadScene();
        ObjectRef o = form(c);
        frames();  // start clears the flags
        const glm::vec3 start = o->transform().position();

        *c.forward = true;
        *c.climb = true;
        frames(10);
        const glm::vec3 climbed = start + along(o, {0, 10 * c.climbStep, 10 * c.forwardStep});
        expectNear(o->transform().position(), climbed);

        *c.climb = false;  // cruising: forward only
        frames(10);
        expectNear(o->transform().position(), climbed + along(o, {0, 0, 10 * c.forwardStep}));

        *c.forward = false;
        const glm::vec3 hover = o->transform().position();
        frames(5);
        expectNear(o->transform().position(), hover);

        // The step does not scale with the frame time: a frame twice as long moves as far.
        *c.forward = true;
        world.step(2 * kFrame);
        expectNear(o->transform().position(), hover + along(o, {0, 0, c.forwardStep}));
        *c.forward = false;
    }
}

TEST_F(FlyControllerTest, StartingClearsBothFlagsOfItsOwnClassOnly) {
    for (const FlyCase& c : kFlyCases) {
        SCOPED_TRACE(c.type);
        world.unloadScene();
        for (const FlyCase& other : kFlyCases) *other.forward = *other.climb = true;
        ObjectRef o = form(c);
        const glm::vec3 start = o->transform().position();
        frames();
        EXPECT_FALSE(*c.forward);
        EXPECT_FALSE(*c.climb);
        for (const FlyCase& other : kFlyCases) {
            if (other.forward == c.forward) continue;
            EXPECT_TRUE(*other.forward) << other.type;
            EXPECT_TRUE(*other.climb) << other.type;
        }
        // Start comes before the first frame step, so the form did not move.
        expectNear(o->transform().position(), start);
    }
}

}  // namespace playertest
