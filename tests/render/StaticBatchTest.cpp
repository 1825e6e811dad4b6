// The fixed detail merged into one mesh: which box sets merge, the cells they fall in, the faces
// left out because nothing can see them, the colours in the vertices, when the frame builds the
// mesh again, and (offscreen) that a merged box is drawn where it stands, and culled with its cell out of view or
// out of range.

#include <epoxy/gl.h>

#include <algorithm>

#include "RenderFixture.h"
#include "platform/physics/StaticBoxSet.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameScene.h"
#include "platform/render/StaticBatch.h"
#include "platform/render/gl/Renderer.h"

namespace rendertest {
namespace {

class StaticBatchTest : public OffscreenRenderTest {
protected:
    // A switched-off box set with a detail renderer that casts no shadow: what the city's detail is.
    Ref<BoxSetRenderer> detailSet(const std::string& name, std::vector<glm::vec3> centers, std::vector<glm::vec3> sizes,
                                  glm::vec3 color = glm::vec3(0.5f)) {
        World::Construction building(world);
        ObjectRef o = object(name);
        Ref<StaticBoxSet> set = o->addComponent<StaticBoxSet>();
        set->setEnabled(false);
        set->centers = std::move(centers);
        set->sizes = std::move(sizes);
        Ref<BoxSetRenderer> r = o->addComponent<BoxSetRenderer>();
        r->color = color;
        r->detail = true;
        r->castShadows = false;
        return r;
    }
    Ref<BoxSetRenderer> solidSet(std::vector<glm::vec3> centers, std::vector<glm::vec3> sizes) {
        World::Construction building(world);
        ObjectRef o = object("Buildings");
        Ref<StaticBoxSet> set = o->addComponent<StaticBoxSet>();
        set->centers = std::move(centers);
        set->sizes = std::move(sizes);
        return o->addComponent<BoxSetRenderer>();
    }
    static StaticBatch build(const std::vector<Ref<BoxSetRenderer>>& merged, const std::vector<Ref<BoxSetRenderer>>& solids = {}) {
        std::vector<const BoxSetRenderer*> m, s;
        for (const auto& r : merged) m.push_back(r.get());
        for (const auto& r : solids) s.push_back(r.get());
        return buildStaticBatch(m, s);
    }
    static std::size_t triangles(const StaticBatch& b) { return b.indices.size() / 3; }
    // The vertex the k-th index of cell c names.
    static const StaticVertex& vertexAt(const StaticBatch& b, std::size_t c, std::uint32_t k) {
        return b.vertices[b.cells[c].firstVertex + b.indices[b.cells[c].firstIndex + k]];
    }
};

TEST_F(StaticBatchTest, OnlyFixedDetailThatCastsNoShadowMerges) {
    Ref<BoxSetRenderer> r = detailSet("d", {{0, 1, 0}}, {{1, 1, 1}});
    EXPECT_TRUE(mergesIntoStaticBatch(*r));
    const struct {
        const char* what;
        void (*change)(BoxSetRenderer&);
    } cases[] = {
        {"not detail", [](BoxSetRenderer& b) { b.detail = false; }},
        {"casts shadows", [](BoxSetRenderer& b) { b.castShadows = true; }},
        {"see-through", [](BoxSetRenderer& b) { b.transparency = 0.3f; }},
        {"two-sided panels", [](BoxSetRenderer& b) { b.mesh = "plane"; }},
        {"glowing", [](BoxSetRenderer& b) { b.emission = glm::vec3(0.5f); }},
        {"unknown shape", [](BoxSetRenderer& b) { b.mesh = "blob"; }},
    };
    for (const auto& c : cases) {
        BoxSetRenderer copy;
        copy.detail = r->detail;
        copy.castShadows = r->castShadows;
        c.change(copy);
        EXPECT_FALSE(mergesIntoStaticBatch(copy)) << c.what;
    }
}

TEST_F(StaticBatchTest, BoxesGoIntoTheCellOfTheirCentreWithItsBoundsAndTheirColours) {
    // Two boxes in one cell, one two cells east; the colours list is taken box by box.
    Ref<BoxSetRenderer> r = detailSet("d", {{5, 2, 5}, {20, 2, 30}, {5 + 2 * kStaticCellSize, 2, 5}}, {{2, 2, 2}, {1, 1, 1}, {4, 4, 4}});
    r->colors = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const StaticBatch b = build({r});
    ASSERT_EQ(b.cells.size(), 2u);
    EXPECT_EQ(b.boxes, 3u);
    EXPECT_EQ(b.cells[0].indexCount, 2u * 36u);  // off the ground: every face of both boxes
    EXPECT_EQ(b.cells[1].firstIndex, b.cells[0].indexCount);
    EXPECT_EQ(b.cells[0].low, glm::vec3(4, 1, 4));
    EXPECT_EQ(b.cells[0].high, glm::vec3(20.5f, 3, 30.5f));
    EXPECT_EQ(b.cells[1].low, glm::vec3(3 + 2 * kStaticCellSize, 0, 3));

    // Each cell's indices count from its own first vertex and stay within its vertices.
    EXPECT_EQ(b.cells[1].firstVertex, b.cells[0].vertexCount);
    EXPECT_EQ(b.cells[1].firstVertex + b.cells[1].vertexCount, b.vertices.size());
    for (const StaticCell& c : b.cells) {
        for (std::uint32_t k = 0; k < c.indexCount; ++k) ASSERT_LT(b.indices[c.firstIndex + k], c.vertexCount);
    }
    EXPECT_EQ(vertexAt(b, 0, 0).color, glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(vertexAt(b, 0, 36).color, glm::u8vec4(0, 255, 0, 255));
    EXPECT_EQ(vertexAt(b, 1, 0).color, glm::u8vec4(0, 0, 255, 255));
    // A set listed later lies over the earlier ones: its boxes go first in their cell.
    Ref<BoxSetRenderer> over = detailSet("over", {{6, 2, 6}}, {{1, 1, 1}}, {1, 1, 1});
    const StaticBatch both = build({r, over});
    EXPECT_EQ(vertexAt(both, 0, 0).color, glm::u8vec4(255, 255, 255, 255));
    // The normals point straight out of each face of the stretched box.
    for (const StaticVertex& v : b.vertices) ASSERT_EQ(std::abs(v.normal.x) + std::abs(v.normal.y) + std::abs(v.normal.z), 127);
}

TEST_F(StaticBatchTest, FacesNothingCanSeeAreLeftOut) {
    // A wall 10 m wide standing on the ground, and detail against it.
    Ref<BoxSetRenderer> wall = solidSet({{0, 5, 0}}, {{10, 10, 10}});
    const struct {
        const char* what;
        glm::vec3 center, size;
        std::size_t triangles;
    } cases[] = {
        {"in the air: all six faces", {0, 12, 0}, {1, 1, 1}, 12},
        {"on the ground: no underside", {8, 0.5f, 0}, {1, 1, 1}, 10},
        {"a marking 2 cm thin: its top only", {8, 0.05f, 0}, {3, 0.02f, 0.2f}, 2},
        {"a pier half in the wall: its front alone", {0, 5, 5.03f}, {1, 10, 0.1f}, 2},
        {"a box half in the wall: no back", {0, 5, 5.2f}, {1, 1, 1}, 10},
        {"inside the wall: nothing", {0, 5, 0}, {1, 1, 1}, 0},
        {"a band 3 cm proud round the wall: its sides, no lids", {0, 4, 0}, {10.06f, 1.6f, 10.06f}, 8},
        {"a ledge 12 cm proud: its sides and the rims of its lids", {0, 6, 0}, {10.24f, 0.22f, 10.24f}, 8 + 2 * 4 * 2},
    };
    for (const auto& c : cases) {
        Ref<BoxSetRenderer> d = detailSet(c.what, {c.center}, {c.size});
        const StaticBatch b = build({d}, {wall});
        EXPECT_EQ(triangles(b), c.triangles) << c.what;
        EXPECT_EQ(b.cells.size(), c.triangles > 0 ? 1u : 0u) << c.what << ": no empty cell";
        for (const StaticVertex& v : b.vertices) EXPECT_FALSE(v.normal.z < 0 && c.center.z > 5.0f) << c.what << ": a buried back";
        d->object().setActive(false);
    }
}

TEST_F(StaticBatchTest, ASquareWithMoreVerticesThan16BitIndicesReachSplitsIntoCells) {
    // 3000 small boxes in the air in one square: 24 vertices each, 72000 in all.
    std::vector<glm::vec3> centers, sizes;
    for (int i = 0; i < 3000; ++i) {
        centers.push_back({0.5f + 0.5f * static_cast<float>(i % 80), 5.0f, 0.5f + 0.5f * static_cast<float>(i / 80)});
        sizes.push_back({0.3f, 0.3f, 0.3f});
    }
    const StaticBatch b = build({detailSet("many", std::move(centers), std::move(sizes))});
    ASSERT_EQ(b.cells.size(), 2u);
    EXPECT_EQ(triangles(b), 3000u * 12u);
    EXPECT_EQ(b.cells[0].indexCount + b.cells[1].indexCount, b.indices.size());
    EXPECT_EQ(b.cells[1].firstVertex, b.cells[0].vertexCount);
    for (const StaticCell& c : b.cells) {
        EXPECT_LE(c.vertexCount, kStaticCellVertices);
        for (std::uint32_t k = 0; k < c.indexCount; ++k) ASSERT_LT(b.indices[c.firstIndex + k], c.vertexCount);
    }
}

TEST_F(StaticBatchTest, FineFacesComeAfterTheCoarseOnesInTheirCell) {
    // A slab 20 cm thick: its sides are fine detail, its top and underside are not.
    const StaticBatch b = build({detailSet("slab", {{0, 3, 0}}, {{2, 0.2f, 2}})});
    ASSERT_EQ(b.cells.size(), 1u);
    EXPECT_EQ(b.cells[0].coarseCount, 2u * 6u);
    EXPECT_EQ(b.cells[0].indexCount, 6u * 6u);
    for (std::uint32_t k = 0; k < b.cells[0].coarseCount; ++k) EXPECT_NE(vertexAt(b, 0, k).normal.y, 0);
}

TEST_F(StaticBatchTest, TheFrameDrawsMergedSetsFromTheBatchAndBuildsItOnlyWhenTheyChange) {
    Ref<BoxSetRenderer> d = detailSet("d", {{0, 1, 0}, {3, 1, 0}}, {{1, 1, 1}, {1, 1, 1}});
    solidSet({{10, 5, 0}}, {{4, 10, 4}});
    RenderList& list = RenderList::of(world);
    FrameScene f = gatherFrame(world, {64, 64});
    ASSERT_TRUE(f.staticBatch);
    EXPECT_EQ(f.staticBatch->boxes, 2u);
    EXPECT_EQ(f.batch(MeshShape::Box).opaque.size(), 1u) << "only the solid set is instanced";
    const std::shared_ptr<StaticBatch> first = f.staticBatch;
    EXPECT_EQ(gatherFrame(world, {64, 64}).staticBatch, first);
    EXPECT_EQ(list.staticBatches().builds(), 1);

    // A box added at run time (as the night's windows are laid when the level starts), a colour
    // changed: built again.
    d->getComponent<StaticBoxSet>()->addBox({6, 1, 0}, {1, 1, 1});
    EXPECT_EQ(gatherFrame(world, {64, 64}).staticBatch->boxes, 3u);
    d->color = glm::vec3(0.9f, 0.1f, 0.1f);
    EXPECT_NE(gatherFrame(world, {64, 64}).staticBatch->vertices.front().color, first->vertices.front().color);
    EXPECT_EQ(list.staticBatches().builds(), 3);

    // The plain look leaves the detail out altogether.
    list.setDetail(false);
    EXPECT_FALSE(gatherFrame(world, {64, 64}).staticBatch);
}

TEST_F(StaticBatchTest, AMergedBoxIsDrawnWhereItStandsAndItsCellIsCulledOutOfViewOrRange) {
    ObjectRef cam = object("Main Camera", {0, 2, -10});
    cam->setTag("MainCamera");
    cam->addComponent<Camera>();
    ObjectRef sun = object("Sun");
    sun->transform().setEulerAngles({90, 0, 0});
    Ref<DirectionalLight> light = sun->addComponent<DirectionalLight>();
    light->color = glm::vec3(1.0f);
    light->ambient = glm::vec3(0.5f);
    // One box ahead, one in a cell behind the camera, one ahead beyond the detail's range.
    detailSet("d", {{0, 2, 0}, {0, 2, -10 - kStaticCellSize}, {0, 2, kStaticDetailRange + 5}}, {{2, 2, 2}, {2, 2, 2}, {2, 2, 2}},
              {1.0f, 0.2f, 0.0f});
    Renderer renderer;
    renderer.render(world, {0, 0, kWidth, kHeight});
    const RgbaImage image = context()->readPixels();
    // Lit from straight above, the face towards the camera gets the ambient light alone.
    const glm::vec3 c = image.color(kWidth / 2, kHeight / 2);
    EXPECT_NEAR(c.r, 0.5f, 0.02f);
    EXPECT_NEAR(c.g, 0.1f, 0.02f);
    EXPECT_NEAR(c.b, 0.0f, 0.02f);
    int opaqueDraws = -1;
    for (const RenderPassFigures& p : renderer.passes()) {
        if (p.name == "opaque") opaqueDraws = p.drawCalls;
    }
    EXPECT_EQ(opaqueDraws, 1) << "the near cell in view, not the one behind nor the far one";

    // Drawn a second time from what is on the GPU (the CPU copy is dropped), unchanged.
    renderer.render(world, {0, 0, kWidth, kHeight});
    EXPECT_EQ(context()->readPixels().pixels, image.pixels);
    EXPECT_EQ(RenderList::of(world).staticBatches().builds(), 1);
}

}  // namespace
}  // namespace rendertest
