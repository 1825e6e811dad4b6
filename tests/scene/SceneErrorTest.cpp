// Bad files: each kind of fault is one error line naming the file and the pointer of the bad
// value, and the scene that was loaded stays as it was.

#include "SceneFixture.h"

namespace scenetest {
namespace {

// One row of the table below: a faulty input and the error line it must give. The test loads
// `text` under the name Bad.json when there is any, and otherwise reads `file` from disk, so a row
// fills in one or the other.
struct BadFile {
    const char* what;
    std::string text;   // scene text, or empty to load `file` from the test scenes folder
    std::string error;  // the whole line, or its start when it ends in "..."
    const char* file = "";
};

// A scene whose first object is sound, so each fault lies past something the loader accepted.
std::string scene(const std::string& badObject) {
    return R"({ "objects": [
      { "name": "A", "components": [{ "type": "Probe" }] },
      { "name": "B", "components": [{ "type": "Marker" }] },
      )" + badObject +
           R"(
    ] })";
}
// An object "C" with one Probe holding `fields`.
std::string probe(const std::string& fields) {
    return scene(R"({ "name": "C", "components": [{ "type": "Probe", )" + fields + R"( }] })");
}

const std::vector<BadFile> kBadFiles = {
    {"malformed JSON", "{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}",
     "Bad.json:3:18: malformed JSON: syntax error while parsing object key - unexpected '}'; expected string literal"},
    {"malformed JSON cut short", "{ \"objects\": [\n", "Bad.json:2:1: malformed JSON: ..."},
    // Found by the scene-file fuzzer: the parser throws a different exception for this one.
    {"a number too large for a double", probe("\"speed\":\n 1e400"),
     "Bad.json:5:2: malformed JSON: number too large: '1e400'"},
    {"unknown type", scene(R"({ "name": "C", "components": [{ "type": "Nope" }] })"),
     R"(Bad.json: /objects/2/components/0/type: unknown component type "Nope")"},
    {"unknown field", probe(R"("sped": 1)"), R"(Bad.json: /objects/2/components/0/sped: Probe has no field "sped")"},
    {"working state is not an editor field", probe(R"("hits": 1)"),
     R"(Bad.json: /objects/2/components/0/hits: "hits" of Probe is working state, not an editor field)"},
    {"unknown object key", scene(R"({ "name": "C", "positon": [0, 0, 0] })"),
     R"(Bad.json: /objects/2/positon: unknown key "positon")"},
    {"unknown method", probe(R"("action": { "target": "/A", "component": "Probe", "method": "pong" })"),
     R"(Bad.json: /objects/2/components/0/action/method: Probe has no method "pong")"},
    {"wrong value type", probe(R"("speed": "fast")"), "Bad.json: /objects/2/components/0/speed: expected float, found string"},
    {"wrong element of an array", probe(R"("numbers": [1, 2.5])"),
     "Bad.json: /objects/2/components/0/numbers/1: expected int, found float"},
    {"vector of the wrong size", scene(R"({ "name": "C", "position": [1, 2] })"),
     "Bad.json: /objects/2/position: expected vector of 3 numbers, found array of 2"},
    {"reference where a number goes", probe(R"("count": { "ref": "/A" })"),
     "Bad.json: /objects/2/components/0/count: expected int, found reference"},
    {"missing object path", probe(R"("targets": [{ "ref": "/A" }, { "ref": "/A/Nobody" }])"),
     R"(Bad.json: /objects/2/components/0/targets/1/ref: no object at "/A/Nobody")"},
    {"missing component", probe(R"("buddy": { "ref": "/B" })"),
     R"(Bad.json: /objects/2/components/0/buddy/ref: "/B" has no Probe)"},
    {"missing named component", probe(R"("part": { "ref": "/A", "component": "Marker" })"),
     R"(Bad.json: /objects/2/components/0/part/component: "/A" has no Marker)"},
    {"binding target lacks the component", probe(R"("action": { "target": "/B", "component": "Probe", "method": "ping" })"),
     R"(Bad.json: /objects/2/components/0/action/component: "/B" has no Probe)"},
    {"unknown asset", probe(R"("clip": { "asset": "nope" })"),
     R"(Bad.json: /objects/2/components/0/clip/asset: unknown AudioClip asset "nope")"},
    {"asset of another kind", probe(R"("clip": { "asset": "lock" })"),
     R"(Bad.json: /objects/2/components/0/clip/asset: unknown AudioClip asset "lock")"},
    {"unknown template", probe(R"("prefab": { "template": "Nope" })"),
     R"(Bad.json: /objects/2/components/0/prefab/template: unknown template "Nope" (no templates/Nope.json))"},
    {"bad template file", probe(R"("prefabs": [{ "template": "Rocket" }, { "template": "Broken" }])"),
     R"(templates/Broken.json: /object/components/0/speed: expected float, found string (template "Broken" used by Bad.json at /objects/2/components/0/prefabs/1/template))"},
    {"bad binding argument", probe(R"("actions": [{ "target": "/A", "component": "Probe", "method": "hit", "arg": "lots" }])"),
     "Bad.json: /objects/2/components/0/actions/0/arg: Probe.hit takes int, not string"},
    {"binding argument path",
     probe(R"("action": { "target": "/A", "component": "Probe", "method": "pick", "arg": { "ref": "/Z" } })"),
     R"(Bad.json: /objects/2/components/0/action/arg/ref: no object at "/Z")"},
    {"binding argument path, ignored by the method",
     probe(R"("action": { "target": "/A", "component": "Probe", "method": "ping", "arg": { "ref": "/Z" } })"),
     R"(Bad.json: /objects/2/components/0/action/arg/ref: no object at "/Z")"},
    {"template name leaving the folder", probe(R"("prefab": { "template": "../scenes/First" })"),
     R"(Bad.json: /objects/2/components/0/prefab/template: template name "../scenes/First" must name a file inside the templates folder)"},
    {"template name with a slash", probe(R"("prefab": { "template": "/etc/passwd" })"),
     R"(Bad.json: /objects/2/components/0/prefab/template: template name "/etc/passwd" must name a file inside the templates folder)"},
    {"missing file", "", "Missing.json: cannot read the file", "Missing.json"},
    {"bad file in the scenes folder", "", R"(Faulty.json: /objects/0/components/0/count: expected int, found string)",
     "Faulty.json"},
};

// Runs the same steps for each row: load a sound scene, note its state, try the bad file, then
// compare. The scene is loaded afresh per row, so a row does not depend on what the one before it
// left.
TEST_F(SceneTest, EachKindOfBadFileIsOneErrorAndTheSceneStays) {
    for (const BadFile& bad : kBadFiles) {
        SCOPED_TRACE(bad.what);
        world.log().clear();
        loadGood(R"({ "objects": [{ "name": "Before", "components": [{ "type": "Probe", "label": "before" }] }] })");
        // Index 3 marks the old scene, while the bad load below is asked for with index 5. Finding
        // 3 afterwards shows that a failed load does not take over its own index.
        world.setActiveScene(3);
        ObjectRef before = world.findByPath("/Before");
        // Templates count as objects too. In the row naming Rocket and then Broken, the first
        // template is sound, so an unchanged count shows that it is not left behind when the
        // second one fails.
        const std::size_t objects = world.objectCount();
        // Loading the sound scene has itself traced before.load and before.enable. Without this
        // clear, the check for an empty trace at the end would fail.
        trace().clear();

        const bool loaded = bad.text.empty() ? loader.loadSceneFile(world, testAssets() + "/scenes/" + bad.file, 5)
                                             : loader.loadSceneText(world, bad.text, "Bad.json", 5);
        EXPECT_FALSE(loaded);
        // Exactly one line: a fault must not set off further errors. It is an ASSERT because
        // front() below needs an element.
        ASSERT_EQ(world.log().errors().size(), 1u);
        const std::string& line = world.log().errors().front();
        // Drops the three dots and compares the start of the line; rows without them must match in
        // full.
        if (bad.error.ends_with("...")) EXPECT_TRUE(line.starts_with(bad.error.substr(0, bad.error.size() - 3))) << line;
        else EXPECT_EQ(line, bad.error);

        EXPECT_TRUE(before);
        EXPECT_EQ(world.objectCount(), objects);  // nothing made, templates included
        EXPECT_EQ(world.activeSceneIndex(), 3);
        EXPECT_TRUE(trace().empty());  // no handler of the old scene ran (it was not unloaded)
    }
}

// check hands its error back as a value. Column 18 is the second comma, counted from 1: the
// brackets end at 15 and the first comma is at 17. A syntax error is located by line and column,
// and its pointer stays empty.
TEST_F(SceneTest, CheckReportsLineAndColumnOfMalformedJson) {
    std::optional<SceneError> e = loader.check("{ \"objects\": [] ,, }", "Bad.json");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->line, 1);
    EXPECT_EQ(e->column, 18);
    EXPECT_EQ(e->pointer, "");
}

}  // namespace
}  // namespace scenetest
