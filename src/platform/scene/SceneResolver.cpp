#include "platform/scene/SceneResolver.h"

#include "platform/scene/SceneFault.h"
#include "platform/scene/SceneFiles.h"

namespace iron::scenefile {

namespace {

int findObject(const FileSpec& file, const std::string& path, const std::string& pointer) {
    auto it = file.paths.find(path);
    if (it == file.paths.end()) fail(file.file, pointer, "no object at \"" + path + "\"");
    return it->second;
}

int findComponent(const FileSpec& file, int object, const ComponentType& type, const std::string& path,
                  const std::string& pointer) {
    const std::vector<ComponentSpec>& components = file.objects[static_cast<std::size_t>(object)].components;
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (components[i].type == &type) return static_cast<int>(i);
    }
    fail(file.file, pointer, "\"" + path + "\" has no " + type.name);
}

}  // namespace

ScenePlan SceneResolver::resolve(FileSpec scene) const {
    ScenePlan plan;
    plan.scene = std::move(scene);
    resolveFile(plan, plan.scene);
    return plan;
}

void SceneResolver::resolveFile(ScenePlan& plan, FileSpec& file) const {
    for (ObjectSpec& object : file.objects) {
        for (ComponentSpec& component : object.components) {
            for (auto& [field, value] : component.fields) resolveValue(plan, file, value);
        }
    }
}

void SceneResolver::resolveValue(ScenePlan& plan, FileSpec& file, ValueSpec& v) const {
    switch (v.kind) {
        case ValueSpec::Kind::Plain:
            break;
        case ValueSpec::Kind::Object:
            if (!v.empty) v.object = findObject(file, v.path, childPointer(v.pointer, "ref"));
            break;
        case ValueSpec::Kind::Component:
            if (v.empty) break;
            v.object = findObject(file, v.path, childPointer(v.pointer, "ref"));
            v.componentIndex = findComponent(file, v.object, *v.component, v.path,
                                             childPointer(v.pointer, v.namedComponent ? "component" : "ref"));
            break;
        case ValueSpec::Kind::Template:
            if (!v.empty) v.templateIndex = useTemplate(plan, v.templateName, file, v.pointer);
            break;
        case ValueSpec::Kind::Binding:
            v.object = findObject(file, v.path, childPointer(v.pointer, "target"));
            v.componentIndex = findComponent(file, v.object, *v.component, v.path, childPointer(v.pointer, "component"));
            if (v.argPath) v.argObject = findObject(file, *v.argPath, childPointer(childPointer(v.pointer, "arg"), "ref"));
            break;
        case ValueSpec::Kind::Array:
            for (ValueSpec& e : v.elements) resolveValue(plan, file, e);
            break;
    }
}

int SceneResolver::useTemplate(ScenePlan& plan, const std::string& name, const FileSpec& user, const std::string& pointer) const {
    if (auto it = plan.templateIndex.find(name); it != plan.templateIndex.end()) return it->second;

    const std::string at = childPointer(pointer, "template");
    const std::string file = "templates/" + name + ".json";
    std::optional<std::string> text = readTextFile(assetDir_ / "templates" / (name + ".json"));
    if (!text) fail(user.file, at, "unknown template \"" + name + "\" (no " + file + ")");

    try {
        FileSpec spec = reader_.readTemplate(parseJson(*text, file), file);
        // Known before its own references are resolved, so templates may name each other.
        const int index = static_cast<int>(plan.templates.size());
        plan.templates.push_back(std::move(spec));
        plan.templateIndex.emplace(name, index);
        resolveFile(plan, plan.templates.back());
        return index;
    } catch (const SceneFault& fault) {
        if (fault.error.file != file) throw;
        // The fault lies in the template: say which use of it brought it in.
        SceneError e = fault.error;
        e.message += " (template \"" + name + "\" used by " + user.file + " at " + at + ")";
        throw SceneFault(std::move(e));
    }
}

}  // namespace iron::scenefile
