// Sound scene files: every field kind, references, templates, bindings and when handlers run.

#include "SceneFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace scenetest {
namespace {

using Trace = std::vector<std::string>;

// Shared by the tests of fields, handler order and check. Hero refers to Side, which comes later
// in the file, so references can be resolved only once the objects exist. Side has both a Probe
// and a Marker, which makes `part` depend on the component it names. Hand is inactive and its
// Probe disabled, so it can be referred to but runs no handlers. `speed` is written as a whole
// number to cover an int given for a float. Changing a value here means changing the checks and
// traces below.
constexpr const char* kEveryKind = R"({
  // Comments are allowed anywhere.
  "objects": [
    {
      "name": "Hero", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
      "components": [
        {
          "type": "Probe", "label": "hero",
          "flag": true, "count": -7, "speed": 4, "size": [1, 2], "offset": [1.5, 0, -2], "tint": [0.1, 0.2, 0.3, 1],
          "target": { "ref": "/Hero/Hand" },
          "buddy": { "ref": "/Side" },
          "part": { "ref": "/Side", "component": "Marker" },
          "clip": { "asset": "click" }, "icon": { "asset": "lock" },
          "prefab": null,
          "action": { "target": "/Side", "component": "Probe", "method": "ping" },
          "numbers": [3, 1, 2],
          "targets": [{ "ref": "/Side" }, null, { "ref": "/Hero/Hand" }],
          "markers": [{ "ref": "/Side" }, { "ref": "/Hero/Hand" }],
          "clips": [{ "asset": "boom" }, { "asset": "whoosh" }],
          "points": [[0, 0, 0], [1, 1, 1]]
        }
      ],
      "children": [
        { "name": "Hand", "active": false, "components": [{ "type": "Marker", "id": 2 }, { "type": "Probe", "label": "hand", "enabled": false }] }
      ]
    },
    { "name": "Side", "components": [{ "type": "Probe", "label": "side" }, { "type": "Marker", "id": 1 }] }
  ],
  "sky": { "asset": "sky_day" }
})";

// Compares the loaded objects with the text above, value by value. References are compared with
// handles found by path, so they must lead to the very same objects, not just to ones of the same
// name.
TEST_F(SceneTest, EveryFieldKindIsSetFromTheFile) {
    loadGood(kEveryKind);
    ObjectRef hero = world.findByPath("/Hero");
    ObjectRef hand = world.findByPath("/Hero/Hand");
    ObjectRef side = world.findByPath("/Side");
    ASSERT_TRUE(hero && hand && side);

    EXPECT_EQ(hero->tag(), "Player");
    EXPECT_EQ(hero->transform().localPosition(), glm::vec3(1, 2, 3));
    // The angle gets a tolerance; the position and scale are small whole numbers that a float
    // holds exactly.
    EXPECT_NEAR(hero->transform().localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(hero->transform().localScale(), glm::vec3(2, 2, 2));
    EXPECT_FALSE(hand->activeSelf());
    // Side gives no tag in the file, so this is the default.
    EXPECT_EQ(side->tag(), "Untagged");
    EXPECT_EQ(world.sky().name, "sky_day");

    Ref<Probe> p = hero->getComponent<Probe>();
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, -7);
    EXPECT_EQ(p->speed, 4.0f);
    EXPECT_EQ(p->size, glm::vec2(1, 2));
    EXPECT_EQ(p->offset, glm::vec3(1.5f, 0, -2));
    EXPECT_EQ(p->tint, glm::vec4(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(p->target, hand);
    EXPECT_EQ(p->buddy, side->getComponent<Probe>());
    // `part` is a reference to the base type, so the Marker's Ref is converted to a plain handle
    // before comparing.
    EXPECT_EQ(p->part, static_cast<ComponentHandle>(side->getComponent<Marker>()));
    EXPECT_EQ(p->clip.name, "click");
    EXPECT_EQ(p->icon.name, "lock");
    EXPECT_FALSE(p->prefab);
    EXPECT_EQ(p->action.target, side);
    EXPECT_EQ(p->action.component, "Probe");
    EXPECT_EQ(p->action.method, "ping");
    EXPECT_EQ(p->numbers, (std::vector<int>{3, 1, 2}));
    ASSERT_EQ(p->targets.size(), 3u);
    EXPECT_EQ(p->targets[0], side);
    // A null inside an array keeps its place as an empty reference instead of being dropped, so
    // the entries after it do not move up.
    EXPECT_TRUE(p->targets[1].empty());
    EXPECT_EQ(p->targets[2], hand);
    ASSERT_EQ(p->markers.size(), 2u);
    EXPECT_EQ(p->markers[0]->id, 1);
    // Id 2 belongs to Hand, so an inactive object can still be the target of a component
    // reference.
    EXPECT_EQ(p->markers[1]->id, 2);
    ASSERT_EQ(p->clips.size(), 2u);
    EXPECT_EQ(p->clips[1].name, "whoosh");
    EXPECT_EQ(p->points, (std::vector<glm::vec3>{{0, 0, 0}, {1, 1, 1}}));

    // The disabled component on the inactive child keeps its flag for when the child wakes.
    EXPECT_FALSE(hand->getComponent<Probe>()->enabled());
}

// The expected trace fixes the order across objects as well: both onLoad calls come first, in file
// order, and only then the onEnable calls. A component may therefore rely on another one of the
// scene being loaded by the time it is enabled.
TEST_F(SceneTest, ReferencesAreSetBeforeAnyHandlerRunsAndStartWaitsForTheFrame) {
    // Calls the loader directly because loadGood passes no scene index, and the index must show up
    // in the trace.
    ASSERT_TRUE(loader.loadSceneText(world, kEveryKind, "Test.json", 4)) << lastError();
    // Both probes already see their references in onLoad, and the scene's index; the inactive
    // child's probe is not loaded at all.
    EXPECT_EQ(trace(), (Trace{"hero.load target=Hand buddy=side scene=4", "side.load target=- buddy=- scene=4", "hero.enable",
                              "side.enable"}));
    EXPECT_EQ(world.activeSceneIndex(), 4);
    trace().clear();
    world.step(1.0f / 60.0f);
    // onStart waits for the first step after the load, and the earlier handlers do not run again.
    EXPECT_EQ(trace(), (Trace{"hero.start", "side.start"}));
}

// The first scene has three objects and a sky, the second a single object and no sky. Counting
// both roots and objects would reveal a leftover child as well as a leftover root.
TEST_F(SceneTest, LoadingReplacesTheSceneWhole) {
    loadGood(kEveryKind);
    ObjectRef oldHero = world.findByPath("/Hero");
    loadGood(R"({ "objects": [{ "name": "Alone" }] })");
    EXPECT_FALSE(oldHero);
    EXPECT_EQ(world.roots().size(), 1u);
    EXPECT_EQ(world.objectCount(), 1u);
    EXPECT_TRUE(world.sky().name.empty());  // the new scene names no sky
}

// Rocket and Blast name each other, so the loader has to recognise a template it has already
// begun, or the cycle would not end. References inside a template lead to the template's own
// objects, while `prefab` leads to another template.
TEST_F(SceneTest, TemplatesAreLoadedOnceAndPointIntoThemselves) {
    loadGood(R"({ "objects": [
      { "name": "Launcher", "components": [
        { "type": "Probe", "label": "launcher", "prefab": { "template": "Rocket" },
          "prefabs": [{ "template": "Rocket" }, { "template": "Blast" }] } ] }
    ] })");
    Ref<Probe> launcher = at<Probe>("/Launcher");
    ASSERT_TRUE(launcher->prefab);
    // Rocket (with its nozzle) and Blast, once each though named three times and by each other.
    EXPECT_EQ(world.objectCount(), 4u);
    // The count of 4 above is Launcher, Rocket, Nozzle and Blast.
    ObjectRef rocket = launcher->prefab.object;
    EXPECT_TRUE(rocket->isTemplate());
    EXPECT_EQ(rocket->tag(), "Missile");
    EXPECT_FALSE(world.findWithTag("Missile"));  // templates are not in play
    // Two mentions of one template give the same object, not two equal ones.
    EXPECT_EQ(launcher->prefabs[0], launcher->prefab);
    ObjectRef blast = launcher->prefabs[1].object;
    EXPECT_EQ(blast->name(), "Blast");
    EXPECT_EQ(blast->getComponent<Probe>()->prefab, launcher->prefab);  // the cycle closes on the same objects

    Ref<Probe> head = rocket->getComponent<Probe>();
    ObjectRef nozzle = rocket->transform().find("Nozzle");
    ASSERT_TRUE(nozzle);
    EXPECT_TRUE(nozzle->isTemplate());
    EXPECT_EQ(nozzle->transform().localPosition(), glm::vec3(0, 0, 1.5f));
    EXPECT_EQ(head->target, nozzle);
    EXPECT_EQ(head->buddy, nozzle->getComponent<Probe>());
    EXPECT_EQ(head->action.target, nozzle);
    EXPECT_EQ(head->prefab.object, blast);
    // The scene is -1 because loadGood passes no index.
    EXPECT_EQ(trace(), (Trace{"launcher.load target=- buddy=- scene=-1", "launcher.enable"}));  // templates get no handlers

    // A spawned copy points into itself, and still at the shared blast template.
    ObjectRef copy = world.spawn(launcher->prefab, glm::vec3(5, 0, 0));
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->isTemplate());
    ObjectRef copyNozzle = copy->transform().find("Nozzle");
    Ref<Probe> copyHead = copy->getComponent<Probe>();
    EXPECT_EQ(copyHead->target, copyNozzle);
    EXPECT_EQ(copyHead->buddy, copyNozzle->getComponent<Probe>());
    EXPECT_EQ(copyHead->action.target, copyNozzle);
    EXPECT_EQ(copyHead->prefab.object, blast);
    // The binding reaches the copy's nozzle, not the template's.
    callBindings(world, {copyHead->action});
    // Hits 2 on the copy and 0 on the template show which nozzle the binding called; hit is the
    // method that raises this count.
    EXPECT_EQ(copyNozzle->getComponent<Probe>()->hits, 2);
    EXPECT_EQ(nozzle->getComponent<Probe>()->hits, 0);
    EXPECT_TRUE(world.log().errors().empty()) << lastError();
}

// Covers a binding without an argument, one for each argument type of Probe's methods, and one
// whose argument the method does not take. The path is resolved for both the target and the object
// argument, which here is the button's own object.
TEST_F(SceneTest, ButtonBindingsPressWithTheirArguments) {
    loadGood(R"({ "objects": [
      { "name": "Target", "components": [{ "type": "Probe", "label": "target" }] },
      { "name": "Canvas", "children": [
        { "name": "Fire", "components": [
          { "type": "Text", "text": "FIRE" },
          { "type": "Button", "onClick": [
            { "target": "/Target", "component": "Probe", "method": "ping" },
            { "target": "/Target", "component": "Probe", "method": "hit", "arg": 3 },
            { "target": "/Target", "component": "Probe", "method": "push", "arg": 2 },
            { "target": "/Target", "component": "Probe", "method": "say", "arg": "go" },
            { "target": "/Target", "component": "Probe", "method": "pick", "arg": { "ref": "/Canvas/Fire" } },
            { "target": "/Target", "component": "Probe", "method": "toggle", "arg": true },
            { "target": "/Target", "component": "Probe", "method": "ping", "arg": 9 }
          ] }
        ] }
      ] }
    ] })");
    Ref<Button> fire = at<Button>("/Canvas/Fire");
    ASSERT_TRUE(fire);
    EXPECT_EQ(at<Text>("/Canvas/Fire")->text, "FIRE");
    ASSERT_EQ(fire->onClick.size(), 7u);
    // The int given to a float method is stored as the float the method takes.
    EXPECT_TRUE(std::holds_alternative<float>(fire->onClick[2].arg));
    world.step(1.0f / 60.0f);

    ASSERT_TRUE(fire->press());
    Ref<Probe> t = at<Probe>("/Target");
    // Two of the seven bindings name ping. The second carries a 9, which is ignored rather than
    // refused, so both calls count.
    EXPECT_EQ(t->pings, 2);
    EXPECT_EQ(t->hits, 3);
    EXPECT_EQ(t->pushed, 2.0f);
    EXPECT_EQ(t->said, "go");
    EXPECT_EQ(t->picked, world.findByPath("/Canvas/Fire"));
    EXPECT_TRUE(t->toggled);
    EXPECT_TRUE(world.log().errors().empty()) << lastError();
}

// check goes through the same text but returns the error instead of logging it. No scene was
// loaded before, so had the sound text been built, the count would be 3 for Hero, Hand and Side.
TEST_F(SceneTest, CheckLeavesTheWorldAlone) {
    EXPECT_EQ(loader.check(kEveryKind, "Test.json"), std::nullopt);
    std::optional<SceneError> bad = loader.check(R"({ "objects": [{ "name": 3 }] })", "Test.json");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->pointer, "/objects/0/name");
    // The printed form joins file name, pointer and message, the same shape as the lines in the
    // log.
    EXPECT_EQ(bad->toString(), "Test.json: /objects/0/name: expected string, found int");
    EXPECT_EQ(world.objectCount(), 0u);
    EXPECT_TRUE(world.log().errors().empty());
}

}  // namespace
}  // namespace scenetest
