/*
 * Turns a checked plan into live objects in three passes: create objects and components, set their
 * fields, then switch off the inactive ones. The passes run over the templates first and the scene
 * after them. What ties them together is BuiltFile, which keeps the created handles under the same
 * indices the plan uses, so a reference is resolved by indexing alone. No index is checked here;
 * the plan must already be right.
 */
#include "platform/scene/SceneBuilder.h"

namespace iron::scenefile {

namespace {

// What one file became in the world, by the file's own indices.
struct BuiltFile {
    // Both lists run parallel to FileDesc::objects: components[o][c] is component c of object o.
    // Skipping an entry while creating would shift every later reference.
    std::vector<ObjectRef> objects;
    std::vector<std::vector<ComponentHandle>> components;
};

BuiltFile createObjects(World& world, const FileDesc& file, bool asTemplate) {
    BuiltFile built;
    for (const ObjectDesc& desc : file.objects) {
        // Works only because parents come before their children in the file: the parent's entry is
        // already in built.objects. An index of -1 gives an empty reference, which makes a root.
        const ObjectRef parent = desc.parent >= 0 ? built.objects[static_cast<std::size_t>(desc.parent)] : ObjectRef();
        const ObjectRef ref = asTemplate ? world.createTemplateObject(desc.name, parent) : world.createObject(desc.name, parent);
        SceneObject& object = *ref;
        if (desc.tag != object.tag()) object.setTag(desc.tag);
        Transform& t = object.transform();
        // Only what the file gives is set; an absent position, rotation or scale leaves the new
        // object's own value.
        if (desc.position) t.setLocalPosition(*desc.position);
        if (desc.rotation) t.setLocalEulerAngles(*desc.rotation);
        if (desc.scale) t.setLocalScale(*desc.scale);
        std::vector<ComponentHandle> components;
        for (const ComponentDesc& c : desc.components) {
            const ComponentHandle h = object.addComponent(*c.type);
            h.get()->setEnabled(c.enabled);
            components.push_back(h);
        }
        built.objects.push_back(ref);
        built.components.push_back(std::move(components));
    }
    return built;
}

// Turns a description into the value a field takes. Object and component indices count within the
// value's own file, while template indices count within the plan's shared list.
FieldValue valueOf(const ValueDesc& v, const BuiltFile& own, const std::vector<BuiltFile>& templates) {
    auto object = [&](int i) { return own.objects[static_cast<std::size_t>(i)]; };
    switch (v.kind) {
        case ValueDesc::Kind::Plain:
            return v.plain;
        case ValueDesc::Kind::Object:
            return v.empty ? ObjectRef() : object(v.object);
        case ValueDesc::Kind::Component:
            // Two steps: the object's index picks its component list, then componentIndex picks
            // from it, so {object 2, component 1} is own.components[2][1].
            return v.empty ? ComponentHandle()
                           : own.components[static_cast<std::size_t>(v.object)][static_cast<std::size_t>(v.componentIndex)];
        case ValueDesc::Kind::Template:
            // A template is referred to by its root, the first object of its file, so a template
            // file must have at least one object.
            return v.empty ? TemplateRef() : TemplateRef{templates[static_cast<std::size_t>(v.templateIndex)].objects.front()};
        case ValueDesc::Kind::Binding: {
            // The plan is const, so the target is filled into a copy.
            MethodBinding b = v.binding;
            b.target = object(v.object);
            // An object argument replaces the stored one only if the binding already holds an
            // ObjectRef; a plain argument stays as read.
            if (v.argObject >= 0 && std::holds_alternative<ObjectRef>(b.arg)) b.arg = object(v.argObject);
            return b;
        }
        case ValueDesc::Kind::Array: {
            FieldArray out;
            out.reserve(v.elements.size());
            // Elements go through the same function, so an array can hold references, and a null
            // among them becomes an empty reference in its place.
            for (const ValueDesc& e : v.elements) out.push_back(valueOf(e, own, templates));
            return out;
        }
    }
    return {};
}

void setFields(World& world, const FileDesc& file, const BuiltFile& built, const std::vector<BuiltFile>& templates) {
    for (std::size_t o = 0; o < file.objects.size(); ++o) {
        const ObjectDesc& desc = file.objects[o];
        for (std::size_t c = 0; c < desc.components.size(); ++c) {
            Component& component = *built.components[o][c].get();
            for (const auto& [field, value] : desc.components[c].fields) {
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

void applyActiveFlags(const FileDesc& file, const BuiltFile& built) {
    for (std::size_t o = 0; o < file.objects.size(); ++o) {
        if (!file.objects[o].active) built.objects[o]->setActive(false);
    }
}

}  // namespace

void buildPlan(World& world, const ScenePlan& plan) {
    std::vector<BuiltFile> templates;
    for (const FileDesc& t : plan.templates) templates.push_back(createObjects(world, t, true));
    const BuiltFile scene = createObjects(world, plan.scene, false);

    // Fields wait until the objects of every file exist, because a reference may point forward:
    // object 0 may name object 5, and the first template may name the last.
    for (std::size_t i = 0; i < plan.templates.size(); ++i) setFields(world, plan.templates[i], templates[i], templates);
    setFields(world, plan.scene, scene, templates);

    for (std::size_t i = 0; i < plan.templates.size(); ++i) applyActiveFlags(plan.templates[i], templates[i]);
    applyActiveFlags(plan.scene, scene);

    if (plan.scene.sky) world.setSky(Material{*plan.scene.sky});
}

}  // namespace iron::scenefile
