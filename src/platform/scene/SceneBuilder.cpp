#include "platform/scene/SceneBuilder.h"

namespace iron::scenefile {

namespace {

// What one file became in the world, by the file's own indices.
struct BuiltFile {
    std::vector<ObjectRef> objects;
    std::vector<std::vector<ComponentHandle>> components;
};

BuiltFile createObjects(World& world, const FileSpec& file, bool asTemplate) {
    BuiltFile built;
    for (const ObjectSpec& spec : file.objects) {
        const ObjectRef parent = spec.parent >= 0 ? built.objects[static_cast<std::size_t>(spec.parent)] : ObjectRef();
        const ObjectRef ref = asTemplate ? world.createTemplateObject(spec.name, parent) : world.createObject(spec.name, parent);
        SceneObject& object = *ref;
        if (spec.tag != object.tag()) object.setTag(spec.tag);
        Transform& t = object.transform();
        if (spec.position) t.setLocalPosition(*spec.position);
        if (spec.rotation) t.setLocalEulerAngles(*spec.rotation);
        if (spec.scale) t.setLocalScale(*spec.scale);
        std::vector<ComponentHandle> components;
        for (const ComponentSpec& c : spec.components) {
            const ComponentHandle h = object.addComponent(*c.type);
            h.get()->setEnabled(c.enabled);
            components.push_back(h);
        }
        built.objects.push_back(ref);
        built.components.push_back(std::move(components));
    }
    return built;
}

FieldValue valueOf(const ValueSpec& v, const BuiltFile& own, const std::vector<BuiltFile>& templates) {
    auto object = [&](int i) { return own.objects[static_cast<std::size_t>(i)]; };
    switch (v.kind) {
        case ValueSpec::Kind::Plain:
            return v.plain;
        case ValueSpec::Kind::Object:
            return v.empty ? ObjectRef() : object(v.object);
        case ValueSpec::Kind::Component:
            return v.empty ? ComponentHandle()
                           : own.components[static_cast<std::size_t>(v.object)][static_cast<std::size_t>(v.componentIndex)];
        case ValueSpec::Kind::Template:
            return v.empty ? TemplateRef() : TemplateRef{templates[static_cast<std::size_t>(v.templateIndex)].objects.front()};
        case ValueSpec::Kind::Binding: {
            MethodBinding b = v.binding;
            b.target = object(v.object);
            if (v.argObject >= 0 && std::holds_alternative<ObjectRef>(b.arg)) b.arg = object(v.argObject);
            return b;
        }
        case ValueSpec::Kind::Array: {
            FieldArray out;
            out.reserve(v.elements.size());
            for (const ValueSpec& e : v.elements) out.push_back(valueOf(e, own, templates));
            return out;
        }
    }
    return {};
}

void setFields(World& world, const FileSpec& file, const BuiltFile& built, const std::vector<BuiltFile>& templates) {
    for (std::size_t o = 0; o < file.objects.size(); ++o) {
        const ObjectSpec& spec = file.objects[o];
        for (std::size_t c = 0; c < spec.components.size(); ++c) {
            Component& component = *built.components[o][c].get();
            for (const auto& [field, value] : spec.components[c].fields) {
                // The check matched every value to its field's type, so a refusal here is a gap
                // between the reader and FieldTraits: say so rather than leave a silent default.
                if (!field->set(component, valueOf(value, built, templates))) {
                    world.log().error(file.file + ": " + value.pointer + ": " + component.type().name +
                                      " refused the value of \"" + field->name + "\"");
                }
            }
        }
    }
}

void applyActiveFlags(const FileSpec& file, const BuiltFile& built) {
    for (std::size_t o = 0; o < file.objects.size(); ++o) {
        if (!file.objects[o].active) built.objects[o]->setActive(false);
    }
}

}  // namespace

void buildPlan(World& world, const ScenePlan& plan) {
    std::vector<BuiltFile> templates;
    for (const FileSpec& t : plan.templates) templates.push_back(createObjects(world, t, true));
    const BuiltFile scene = createObjects(world, plan.scene, false);

    for (std::size_t i = 0; i < plan.templates.size(); ++i) setFields(world, plan.templates[i], templates[i], templates);
    setFields(world, plan.scene, scene, templates);

    for (std::size_t i = 0; i < plan.templates.size(); ++i) applyActiveFlags(plan.templates[i], templates[i]);
    applyActiveFlags(plan.scene, scene);

    if (plan.scene.sky) world.setSky(Material{*plan.scene.sky});
}

}  // namespace iron::scenefile
