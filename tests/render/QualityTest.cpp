// The quality setting reaches the renderer before it draws: the shadow map's size (seen in the
// pixels of a small shadow) and the render scale. Until the player picks one, the game picks it
// for the machine and stores nothing; a stored choice always wins.
#include <cstdlib>

#include "RenderFixture.h"
#include "platform/app/run/RenderSystems.h"
#include "platform/app/run/SettingsApplier.h"
#include "platform/core/Log.h"
#include "platform/render/BackdropView.h"
#include "platform/render/Camera.h"
#include "platform/settings/PlayerSettings.h"
#include "platform/storage/SettingsStore.h"

namespace rendertest {
namespace {

class QualityTest : public OffscreenRenderTest {
protected:
    QualityTest() {
        // Looking down at the ground beside a small box floating over it, the sun straight down.
        ObjectRef cam = object("Main Camera", {0, 8, -10});
        cam->setTag("MainCamera");
        camera = cam->addComponent<Camera>();
        camera->transform().lookAt({0, 0, 0});
        ObjectRef sun = object("Sun");
        sun->transform().setEulerAngles({90, 0, 0});
        Ref<DirectionalLight> light = sun->addComponent<DirectionalLight>();
        light->color = glm::vec3(1.0f);
        light->ambient = glm::vec3(0.5f);
        Ref<MeshRenderer> ground = mesh("ground", "plane", {0, 0, 0}, glm::vec3(0.5f));
        ground->size = {40, 1, 40};
        Ref<MeshRenderer> box = mesh("small", "box", {0, 1, 0}, glm::vec3(0.6f));
        box->size = glm::vec3(0.6f);
    }
    // In the order every run has them: the settings with the world, the renderer after.
    void install() {
        applier = &installPlayerSettings(world, store);
        world.services().provide(std::make_shared<SceneRenderSystem>());
    }
    ~QualityTest() override { world.services().remove<SceneRenderSystem>(); }

    // A frame as the program draws one: through the registry's render phase.
    RgbaImage draw() {
        world.services().runRender(world, {0, 0, kWidth, kHeight});
        return context()->readPixels();
    }
    Renderer& renderer() { return world.services().find<SceneRenderSystem>()->renderer(); }
    float groundUnderTheBox(const RgbaImage& image) const {
        const glm::vec3 s = camera->worldToScreen({0, 0, 0});
        return image.color(static_cast<int>(s.x), static_cast<int>(s.y)).r;
    }

    Log log;
    std::shared_ptr<SettingsStore> store = SettingsStore::inMemory(log);
    Ref<Camera> camera;
    SettingsApplier* applier = nullptr;
};

TEST_F(QualityTest, HighIsTodaysLookAndLowDropsTheFineShadowAndScalesTheViewDown) {
    install();
    // The default: high, the renderer's own look.
    const RgbaImage high = draw();
    EXPECT_EQ(renderer().shadowMapSize(), 1024);
    EXPECT_EQ(renderer().renderScale(), 1.0f);
    EXPECT_NEAR(groundUnderTheBox(high), 0.25f, 0.02f) << "the small box's shadow is sharp enough to see";

    PlayerSettings::find(world)->set(setting::kQuality, 0);
    const RgbaImage low = draw();
    if (const char* dir = std::getenv("IRONSHIFT_SCREENSHOTS")) {
        (void)writePng(high, std::string(dir) + "/quality-high.png");
        (void)writePng(low, std::string(dir) + "/quality-low.png");
    }
    EXPECT_LE(renderer().shadowMapSize(), 64) << "no shadows, or the coarsest map the renderer takes";
    EXPECT_EQ(renderer().renderScale(), 0.5f);
    EXPECT_EQ(applier->appliedRenderScale(), 0.5f);
    // 2.5 m texels (or none at all) hold no shadow of a 60 cm box: the ground under it is lit.
    EXPECT_GT(groundUnderTheBox(low), 0.6f);

    PlayerSettings::find(world)->set(setting::kQuality, 1);
    draw();
    EXPECT_EQ(renderer().shadowMapSize(), 512);
    EXPECT_EQ(renderer().renderScale(), 0.75f);
}

TEST_F(QualityTest, AFirstRunMeasuresTheMachinePicksALevelAndStoresNothing) {
    install();
    applier->setMeasuresMachine(true);
    PlayerSettings& settings = *PlayerSettings::find(world);
    EXPECT_EQ(settings.qualityLabel(settings.get(setting::kQuality)), "Automatic (High)") << "before it is measured";
    draw();
    EXPECT_EQ(applier->litPassMsPerMegapixel(), 0.0) << "the first picture is not held up";
    draw();
    ASSERT_GT(applier->litPassMsPerMegapixel(), 0.0);
    draw();
    const QualityLevel& picked = PlayerSettings::quality(settings.automaticPick());
    EXPECT_EQ(renderer().shadowMapSize(), picked.shadowMapSize <= 0 ? 0 : picked.shadowMapSize);
    EXPECT_EQ(settings.qualityLabel(settings.get(setting::kQuality)), "Automatic (" + std::string(picked.name) + ")");
    EXPECT_FALSE(store->hasKey(setting::kQuality)) << "nothing is stored until the player chooses";

    // The player's choice wins, is stored, and Automatic can be chosen again.
    settings.set(setting::kQuality, 0);
    draw();
    EXPECT_EQ(renderer().renderScale(), 0.5f);
    EXPECT_EQ(store->getInt(setting::kQuality), 0);
    settings.set(setting::kQuality, PlayerSettings::kAutomaticQuality);
    draw();
    EXPECT_EQ(renderer().shadowMapSize(), picked.shadowMapSize <= 0 ? 0 : picked.shadowMapSize);
    EXPECT_EQ(store->getInt(setting::kQuality), PlayerSettings::kAutomaticQuality);
}

TEST_F(QualityTest, AStoredChoiceWinsAndTheMachineIsNotMeasured) {
    store->setInt(setting::kQuality, 1);
    install();
    applier->setMeasuresMachine(true);
    for (int i = 0; i < 3; ++i) draw();
    EXPECT_EQ(applier->litPassMsPerMegapixel(), 0.0);
    EXPECT_EQ(renderer().shadowMapSize(), 512);
    EXPECT_EQ(renderer().renderScale(), 0.75f);
    EXPECT_EQ(PlayerSettings::find(world)->qualityLabel(1), "Medium");
}

TEST_F(QualityTest, WithoutMeasuringAutomaticIsHighAtFullSizeOnAnyMachine) {
    install();
    for (int i = 0; i < 3; ++i) draw();
    EXPECT_EQ(applier->litPassMsPerMegapixel(), 0.0);
    EXPECT_EQ(renderer().shadowMapSize(), 1024);
    EXPECT_EQ(renderer().renderScale(), 1.0f);
}

TEST_F(QualityTest, AMenusBackdropIsDrawnLowWhateverThePlayerChoseAndTheChoiceComesBack) {
    install();
    applier->setMeasuresMachine(true);
    PlayerSettings::find(world)->set(setting::kQuality, 2);
    const Ref<BackdropView> backdrop = camera->object().addComponent<BackdropView>();
    draw();
    EXPECT_LE(renderer().shadowMapSize(), 64);
    EXPECT_EQ(renderer().renderScale(), 0.5f);
    // The player's choice stands for the next scene's camera, which has no backdrop.
    backdrop->setEnabled(false);
    draw();
    EXPECT_EQ(renderer().shadowMapSize(), 1024);
    EXPECT_EQ(renderer().renderScale(), 1.0f);
}

}  // namespace
}  // namespace rendertest
