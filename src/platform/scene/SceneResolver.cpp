/*
 * Replaces the paths and names in a FileDesc's values by indices. The scene is moved into the plan
 * and its field values are walked in place; a template value leads through useTemplate to another
 * file, which is read, added to the plan and walked the same way. The plan is the shared state:
 * its templateIndex decides whether a template still has to be loaded. Paths are looked up in the
 * file that holds the value, so a template cannot refer to objects of the scene that uses it.
 */
#include "platform/scene/SceneResolver.h"

#include "platform/scene/SceneFault.h"
#include "platform/scene/SceneFiles.h"

namespace iron::scenefile {

namespace {

int findObject(const FileDesc& file, const std::string& path, const std::string& pointer) {
    auto it = file.paths.find(path);
    if (it == file.paths.end()) fail(file.file, pointer, "no object at \"" + path + "\"");
    return it->second;
}

// Returns the first match when the object has several components of the type. Types are compared
// by address, so the desc and the reference must come from the same registry.
int findComponent(const FileDesc& file, int object, const ComponentType& type, const std::string& path,
                  const std::string& pointer) {
    const std::vector<ComponentDesc>& components = file.objects[static_cast<std::size_t>(object)].components;
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (components[i].type == &type) return static_cast<int>(i);
    }
    fail(file.file, pointer, "\"" + path + "\" has no " + type.name);
}

}  // namespace

ScenePlan SceneResolver::resolve(FileDesc scene) const {
    ScenePlan plan;
    plan.scene = std::move(scene);
    resolveFile(plan, plan.scene);
    return plan;
}

void SceneResolver::resolveFile(ScenePlan& plan, FileDesc& file) const {
    for (ObjectDesc& object : file.objects) {
        for (ComponentDesc& component : object.components) {
            for (auto& [field, value] : component.fields) resolveValue(plan, file, value);
        }
    }
}

void SceneResolver::resolveValue(ScenePlan& plan, FileDesc& file, ValueDesc& v) const {
    switch (v.kind) {
        case ValueDesc::Kind::Plain:
            break;
        case ValueDesc::Kind::Object:
            if (!v.empty) v.object = findObject(file, v.path, childPointer(v.pointer, "ref"));
            break;
        case ValueDesc::Kind::Component:
            if (v.empty) break;
            v.object = findObject(file, v.path, childPointer(v.pointer, "ref"));
            v.componentIndex = findComponent(file, v.object, *v.component, v.path,
                                             childPointer(v.pointer, v.namedComponent ? "component" : "ref"));
            break;
        case ValueDesc::Kind::Template:
            if (!v.empty) v.templateIndex = useTemplate(plan, v.templateName, file, v.pointer);
            break;
        case ValueDesc::Kind::Binding:
            v.object = findObject(file, v.path, childPointer(v.pointer, "target"));
            v.componentIndex = findComponent(file, v.object, *v.component, v.path, childPointer(v.pointer, "component"));
            if (v.argPath) v.argObject = findObject(file, *v.argPath, childPointer(childPointer(v.pointer, "arg"), "ref"));
            break;
        case ValueDesc::Kind::Array:
            for (ValueDesc& e : v.elements) resolveValue(plan, file, e);
            break;
    }
}

int SceneResolver::useTemplate(ScenePlan& plan, const std::string& name, const FileDesc& user, const std::string& pointer) const {
    if (auto it = plan.templateIndex.find(name); it != plan.templateIndex.end()) return it->second;

    const std::string at = childPointer(pointer, "template");
    const std::string file = "templates/" + name + ".json";
    std::optional<std::string> text = readTextFile(assetDir_ / "templates" / (name + ".json"));
    if (!text) fail(user.file, at, "unknown template \"" + name + "\" (no " + file + ")");

    try {
        FileDesc desc = reader_.readTemplate(parseJson(*text, file), file);
        // Known before its own references are resolved, so templates may name each other.
        const int index = static_cast<int>(plan.templates.size());
        plan.templates.push_back(std::move(desc));
        plan.templateIndex.emplace(name, index);
        // Resolving this file may append further templates while the reference to it is still in
        // use, so plan.templates must be a container whose push_back keeps references to its
        // elements valid.
        resolveFile(plan, plan.templates.back());
        return index;
    } catch (const SceneFault& fault) {
        // Only the innermost use is added. If the scene uses A and A uses B, a fault in B is
        // extended by the call for B; the call for A sees a fault of another file and passes it on
        // unchanged.
        if (fault.error.file != file) throw;
        // The fault lies in the template: say which use of it brought it in.
        SceneError e = fault.error;
        e.message += " (template \"" + name + "\" used by " + user.file + " at " + at + ")";
        throw SceneFault(std::move(e));
    }
}

}  // namespace iron::scenefile
