// Spawning, destruction, handles, the hierarchy, tags and sendMessage.

#include "CoreFixture.h"

namespace coretest {
namespace {

// The references cross the template tree in both directions: head points down to nozzle, and the
// follower on nozzle points back up to head. Spawning has to turn both into references to the
// matching parts of the copy, while the reference to an object outside the tree stays as it was.
TEST_F(CoreTest, SpawnedCopyPointsIntoItselfAndKeepsOutsideReferences) {
    ObjectRef outside = make("outside");
    ObjectRef templ = world.createTemplateObject("Rocket");
    ObjectRef nozzle = world.createObject("nozzle", templ);
    Ref<Tracer> head = tracer(templ);
    head->label = "head";
    head->other = nozzle;  // inside the template
    Ref<Follower> f = nozzle->addComponent<Follower>();
    f->target = outside;   // outside the template
    f->buddy = head;       // a component inside
    EXPECT_FALSE(world.findWithTag("Untagged") == templ);
    frames(1);
    EXPECT_TRUE(trace().empty());  // templates are not in play

    // The position given is that of the copy's root; nozzle comes along as its child.
    ObjectRef copy = world.spawn(TemplateRef{templ}, glm::vec3(1, 2, 3));
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->isTemplate());
    EXPECT_EQ(copy->transform().position(), glm::vec3(1, 2, 3));
    ObjectRef copyNozzle = copy->transform().find("nozzle");
    ASSERT_TRUE(copyNozzle);
    EXPECT_NE(copyNozzle, nozzle);
    Ref<Tracer> copyHead = copy->getComponent<Tracer>();
    EXPECT_EQ(copyHead->label, "head");
    EXPECT_EQ(copyHead->other, copyNozzle);
    Ref<Follower> copyF = copyNozzle->getComponent<Follower>();
    EXPECT_EQ(copyF->target, outside);
    EXPECT_EQ(copyF->buddy, copyHead);
    // Load and enable happen inside spawn, with no frame run since. The lines already carry the
    // label head, so the fields are copied before load is called.
    EXPECT_EQ(takeTrace(), (std::vector<std::string>{"head.load", "head.enable"}));
}

TEST_F(CoreTest, DestroyedObjectHandlesReadNull) {
    ObjectRef parent = make("parent");
    ObjectRef child = make("child", parent);
    Ref<Tracer> t = tracer(child);
    // Only the parent is named; its child and the child's component go with it at the end of the
    // frame.
    world.destroy(parent);
    EXPECT_TRUE(parent);  // not before the end of the frame
    frames(1);
    EXPECT_FALSE(parent);
    EXPECT_FALSE(child);
    EXPECT_FALSE(t);
    EXPECT_THROW(*parent, MissingReference);
    // A slot reused by a new object does not revive an old handle.
    ObjectRef fresh = make("fresh");
    EXPECT_FALSE(parent);
    EXPECT_TRUE(fresh);
}

TEST_F(CoreTest, DestroyAfterADelayUsesGameTime) {
    ObjectRef a = make("a");
    world.destroy(a, 0.5f);
    // A frame is 1/60 s, so 29 of them make about 0.483 s, just short of the delay. The 100 frames
    // at time scale 0 add nothing, and the single frame after them completes the 0.5 s.
    frames(29);
    EXPECT_TRUE(a);
    world.time().timeScale = 0.0f;
    frames(100);
    EXPECT_TRUE(a);
    world.time().timeScale = 1.0f;
    frames(1);
    EXPECT_FALSE(a);
}

TEST_F(CoreTest, TagsAndNamesFindActiveObjectsOnly) {
    ObjectRef a = make("truck");
    a->setTag("tank");
    ObjectRef b = make("truck");
    b->setTag("tank");
    // Both objects carry the tag; the one made first is returned.
    EXPECT_EQ(world.findWithTag("tank"), a);
    a->setActive(false);
    EXPECT_EQ(world.findWithTag("tank"), b);
    EXPECT_EQ(world.findAllWithTag("tank").size(), 1u);
    EXPECT_EQ(world.find("truck"), b);
    b->setTag("Untagged");
    // The first object still has the tag but is inactive, and the second has just lost it, so
    // nothing is left to find.
    EXPECT_FALSE(world.findWithTag("tank"));
    EXPECT_FALSE(world.find("nobody"));
}

TEST_F(CoreTest, HierarchyPathsAndReparenting) {
    ObjectRef cam = make("Main Camera");
    ObjectRef canvas = make("Canvas", cam);
    ObjectRef text = make("Text", canvas);
    EXPECT_EQ(world.findByPath("/Main Camera/Canvas/Text"), text);
    // A path has to name each level; Text is a grandchild, and leaving out Canvas finds nothing.
    EXPECT_FALSE(world.findByPath("/Main Camera/Text"));
    EXPECT_EQ(text->transform().root(), cam);

    cam->transform().setPosition({10, 0, 0});
    canvas->transform().setLocalPosition({0, 1, 0});
    EXPECT_EQ(canvas->transform().position(), glm::vec3(10, 1, 0));

    // Keeping the world placement changes the local one, and the other way round.
    canvas->transform().setParent({}, true);
    // Without a parent the local position becomes the world one, (10,1,0). Going back under the
    // camera with false keeps that local value, so the world position moves to 10 + 10 = 20.
    EXPECT_EQ(canvas->transform().position(), glm::vec3(10, 1, 0));
    canvas->transform().setParent(cam, false);
    EXPECT_EQ(canvas->transform().localPosition(), glm::vec3(10, 1, 0));
    EXPECT_EQ(canvas->transform().position(), glm::vec3(20, 1, 0));
    // Text is below the camera, so this would close a loop; the call refuses and returns false.
    EXPECT_FALSE(cam->transform().setParent(text));  // no cycles

    cam->setActive(false);
    EXPECT_FALSE(text->activeInHierarchy());
    // Deactivating an ancestor leaves the object's own flag alone, so it becomes active again
    // together with that ancestor.
    EXPECT_TRUE(text->activeSelf());
}

TEST_F(CoreTest, SendMessageReachesEveryComponentWithTheMethod) {
    ObjectRef a = make("a");
    Ref<Tracer> t1 = tracer(a);
    Ref<Tracer> t2 = tracer(a);
    a->addComponent<Inert>();
    a->sendMessage("hit", 5);
    EXPECT_EQ(t1->hits, 5);
    EXPECT_EQ(t2->hits, 5);
    a->sendMessage("hit", std::string("five"));  // wrong argument: an error line per component, no call
    EXPECT_EQ(t1->hits, 5);
    // One line for each Tracer. Inert adds none, and neither did the first, valid message.
    EXPECT_EQ(world.log().errors().size(), 2u);
}

TEST_F(CoreTest, RandomSourceIsSeededAndKeepsItsRanges) {
    Random r1(7), r2(7);
    bool sawMin = false, sawMax = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = r1.range(0, 3);
        EXPECT_EQ(v, r2.range(0, 3));
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);  // the maximum is excluded
        sawMin |= v == 0;
        sawMax |= v == 2;
        const float f = r1.range(-1.0f, 1.0f);
        // The result is dropped on purpose: both sources must make the same draws in the same
        // order, or the comparison at the top of the loop would drift apart.
        r2.range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawMin && sawMax);
    // An empty range gives its minimum and does not fail.
    EXPECT_EQ(r1.range(5, 5), 5);
    EXPECT_NEAR(glm::length(r1.rotationUniform()), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace coretest
