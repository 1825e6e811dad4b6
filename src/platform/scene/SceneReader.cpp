/*
 * Turns the parsed JSON of one scene or template into a flat FileDesc and checks the values on the
 * way. The two SceneReader entry points check the root, then hand objects to a FileReader, which
 * walks them depth first: object, components, fields, each field read by its registered FieldType.
 * The JSON pointer of the current value travels down with the calls so that fail can name the
 * exact spot; fail does not return, so a half-filled desc never reaches the caller. Object paths
 * are checked only for form here, since a reference may name an object that is read later.
 */
#include "platform/scene/SceneReader.h"

#include <climits>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "platform/scene/SceneFault.h"
#include "platform/scene/SceneFiles.h"

namespace iron::scenefile {

using nlohmann::json;

// Reads one file into its desc; every method fails on the first fault.
class FileReader {
public:
    // Holds references only, so the registry, the catalog and the desc must outlive the reader.
    // SceneReader's friend declaration names FileReader in this namespace; inside an unnamed
    // namespace the class would lose access to the owner's private members.
    FileReader(const SceneReader& owner, FileDesc& desc) : types_(owner.types_), catalog_(owner.catalog_), desc_(desc) {}

    // Appends the object, then its subtree, so a parent's index is always smaller than its
    // children's. A root A with two childless children B and C gives A 0, B 1, C 2, where B and C
    // hold parent 0 and the paths are /A, /A/B and /A/C. A missing optional key leaves the default
    // of ObjectDesc, but an explicit null fails the type check.
    void readObject(const json& v, const std::string& pointer, int parent, const std::string& parentPath) {
        expectObject(v, pointer, "an object");
        onlyKeys(v, pointer, {"name", "tag", "active", "position", "rotation", "scale", "components", "children"});
        ObjectDesc object;
        object.name = requiredString(v, pointer, "name");
        object.parent = parent;
        if (v.contains("tag")) object.tag = stringAt(v["tag"], childPointer(pointer, "tag"));
        if (v.contains("active")) object.active = boolAt(v["active"], childPointer(pointer, "active"));
        if (v.contains("position")) object.position = vec3At(v["position"], childPointer(pointer, "position"));
        if (v.contains("rotation")) object.rotation = vec3At(v["rotation"], childPointer(pointer, "rotation"));
        if (v.contains("scale")) object.scale = vec3At(v["scale"], childPointer(pointer, "scale"));
        if (v.contains("components")) {
            const std::string at = childPointer(pointer, "components");
            const json& list = arrayAt(v["components"], at);
            for (std::size_t i = 0; i < list.size(); ++i)
                object.components.push_back(readComponent(list[i], childPointer(at, i)));
        }

        // The slot the object is about to get. The children store it as their parent, so nothing
        // may be appended between here and the push.
        const int index = static_cast<int>(desc_.objects.size());
        const std::string path = parentPath + "/" + object.name;
        desc_.paths.emplace(path, index);  // like World::findByPath, the first of equal names wins
        desc_.objects.push_back(std::move(object));

        // The recursion works with index and path rather than a reference to the object, so it
        // does not depend on elements staying in place while children are appended.
        if (v.contains("children")) {
            const std::string at = childPointer(pointer, "children");
            const json& list = arrayAt(v["children"], at);
            for (std::size_t i = 0; i < list.size(); ++i) readObject(list[i], childPointer(at, i), index, path);
        }
    }

    // Reads the sky like a component's asset field, through a field type built here, so shape and
    // catalog checks give the same messages. A null sky comes back empty and leaves desc_.sky as
    // it was.
    void readSky(const json& v, const std::string& pointer) {
        FieldType material{FieldKind::Asset};
        material.assetKind = MaterialTag::kind;
        ValueDesc sky = readValue(material, v, pointer);
        if (const auto* asset = sky.plain.as<AssetValue>(); asset != nullptr && !sky.empty) desc_.sky = asset->name;
    }

    const std::string& file() const { return desc_.file; }

private:
    // Looks up the type first, because the other keys are checked against its fields. Only fields
    // the file names are collected, each with the FieldInfo pointer from the registry, so the
    // registry must outlive the desc.
    ComponentDesc readComponent(const json& v, const std::string& pointer) {
        expectObject(v, pointer, "a component");
        ComponentDesc component;
        const std::string typeName = requiredString(v, pointer, "type");
        component.type = types_.find(typeName);
        if (component.type == nullptr) fail(file(), childPointer(pointer, "type"), "unknown component type \"" + typeName + "\"");
        for (const auto& [key, value] : v.items()) {
            const std::string at = childPointer(pointer, key);
            if (key == "type") continue;
            // "type" and "enabled" belong to the component itself, so a registered field with
            // either name cannot be set from a file.
            if (key == "enabled") {
                component.enabled = boolAt(value, at);
                continue;
            }
            const FieldInfo* field = component.type->findField(key);
            if (field == nullptr) fail(file(), at, component.type->name + " has no field \"" + key + "\"");
            if (!field->editable)
                fail(file(), at, "\"" + key + "\" of " + component.type->name + " is working state, not an editor field");
            component.fields.emplace_back(field, readValue(field->type, value, at));
        }
        return component;
    }

    // Converts one value by the field's type. Plain kinds and assets end up finished in out.plain;
    // references, templates, bindings and arrays set out.kind, which tells SceneResolver what is
    // left to look up. The pointer is stored too, because the resolver reports its faults without
    // the JSON at hand.
    ValueDesc readValue(const FieldType& type, const json& v, const std::string& pointer) {
        ValueDesc out;
        out.pointer = pointer;
        switch (type.kind) {
            case FieldKind::Bool:
                if (!v.is_boolean()) wrongType(type, v, pointer);
                out.plain = v.get<bool>();
                break;
            case FieldKind::Int:
                out.plain = intAt(type, v, pointer);
                break;
            case FieldKind::Float:
                out.plain = floatAt(type, v, pointer);
                break;
            case FieldKind::String:
                if (!v.is_string()) wrongType(type, v, pointer);
                out.plain = v.get<std::string>();
                break;
            case FieldKind::Vec2: {
                const std::vector<float> n = numbersAt(type, v, pointer, 2);
                out.plain = glm::vec2(n[0], n[1]);
                break;
            }
            case FieldKind::Vec3: {
                const std::vector<float> n = numbersAt(type, v, pointer, 3);
                out.plain = glm::vec3(n[0], n[1], n[2]);
                break;
            }
            case FieldKind::Vec4: {
                const std::vector<float> n = numbersAt(type, v, pointer, 4);
                out.plain = glm::vec4(n[0], n[1], n[2], n[3]);
                break;
            }
            case FieldKind::Object:
                out.kind = ValueDesc::Kind::Object;
                if (v.is_null()) out.empty = true;
                else out.path = refPath(type, v, pointer, {"ref"});
                break;
            case FieldKind::Component:
                readComponentRef(type, v, pointer, out);
                break;
            case FieldKind::Asset:
                readAsset(type, v, pointer, out);
                break;
            case FieldKind::Template:
                out.kind = ValueDesc::Kind::Template;
                if (v.is_null()) {
                    out.empty = true;
                } else {
                    out.templateName = shapedString(type, v, pointer, "template", {"template"});
                    // The name becomes part of a file path in SceneResolver::useTemplate, so a
                    // name that isSafeName turns down has to stop here, before any path is built
                    // from it.
                    if (!isSafeName(out.templateName)) {
                        fail(file(), childPointer(pointer, "template"),
                             "template name \"" + out.templateName + "\" must name a file inside the templates folder");
                    }
                }
                break;
            case FieldKind::Method:
                readBinding(type, v, pointer, out);
                break;
            case FieldKind::Array:
                out.kind = ValueDesc::Kind::Array;
                // An empty array is accepted, null is not. Elements go back through readValue, so
                // arrays may nest, and a fault in the third element has a pointer ending in /2.
                if (!v.is_array()) wrongType(type, v, pointer);
                for (std::size_t i = 0; i < v.size(); ++i)
                    out.elements.push_back(readValue(*type.element, v[i], childPointer(pointer, i)));
                break;
        }
        return out;
    }

    // Settles which component type the reference means. A field declared with a registered type
    // already says so, and "component" may then only repeat it; otherwise wanted is null and the
    // file has to name one. Whether the object has such a component is left to SceneResolver.
    void readComponentRef(const FieldType& type, const json& v, const std::string& pointer, ValueDesc& out) {
        out.kind = ValueDesc::Kind::Component;
        const ComponentType* wanted = types_.find(type.componentType);
        if (v.is_null()) {
            out.empty = true;
            return;
        }
        out.path = refPath(type, v, pointer, {"ref", "component"});
        if (v.contains("component")) {
            const std::string at = childPointer(pointer, "component");
            const std::string name = stringAt(v["component"], at);
            out.component = types_.find(name);
            // Lets the resolver blame "component" when the file named the type, and "ref" when the
            // type came from the field.
            out.namedComponent = true;
            if (out.component == nullptr) fail(file(), at, "unknown component type \"" + name + "\"");
            if (wanted != nullptr && wanted != out.component) {
                fail(file(), at, "the field takes a " + wanted->name + ", not a " + out.component->name);
            }
        } else {
            out.component = wanted;
            // A field of a base type cannot tell which registered type it means.
            if (out.component == nullptr)
                fail(file(), pointer, "name the component type: {\"ref\": ..., \"component\": \"Type\"}");
        }
    }

    // Leaves out.kind alone, since nothing is left to resolve once the catalog knows the name.
    // Null gives an AssetValue with its kind but no name and sets out.empty, which readSky relies
    // on.
    void readAsset(const FieldType& type, const json& v, const std::string& pointer, ValueDesc& out) {
        if (v.is_null()) {
            out.plain = AssetValue{type.assetKind, ""};
            out.empty = true;
            return;
        }
        const std::string name = shapedString(type, v, pointer, "asset", {"asset"});
        if (!catalog_.has(type.assetKind, name)) {
            fail(file(), childPointer(pointer, "asset"), "unknown " + type.assetKind + " asset \"" + name + "\"");
        }
        out.plain = AssetValue{type.assetKind, name};
    }

    // Checks the component type, method and argument against the registry here, and leaves the
    // target and a {"ref": ...} argument to SceneResolver. Unlike a reference field, a binding
    // cannot be null, and its target is required.
    void readBinding(const FieldType& type, const json& v, const std::string& pointer, ValueDesc& out) {
        out.kind = ValueDesc::Kind::Binding;
        if (!v.is_object()) wrongType(type, v, pointer);
        onlyKeys(v, pointer, {"target", "component", "method", "arg"});
        if (!v.contains("target")) fail(file(), pointer, "missing \"target\"");
        out.path = pathAt(v["target"], pointer, "target");

        const std::string componentName = requiredString(v, pointer, "component");
        out.component = types_.find(componentName);
        if (out.component == nullptr) {
            fail(file(), childPointer(pointer, "component"), "unknown component type \"" + componentName + "\"");
        }
        const std::string methodName = requiredString(v, pointer, "method");
        // This lookup by name proves that the method exists. When the file gives an argument, the
        // choice is made again below with its type.
        const MethodInfo* method = out.component->findMethod(methodName);
        if (method == nullptr) {
            fail(file(), childPointer(pointer, "method"), out.component->name + " has no method \"" + methodName + "\"");
        }
        out.binding.component = out.component->name;
        out.binding.method = method->name;

        MethodArg arg;
        if (v.contains("arg")) {
            const std::string at = childPointer(pointer, "arg");
            // The JSON form decides the argument's type: 3 gives an int, 3.0 a float. Null leaves
            // the argument empty but still takes part in the choice of method.
            const json& a = v["arg"];
            if (a.is_boolean()) arg = a.get<bool>();
            else if (a.is_number_integer()) arg = intAt(FieldType(FieldKind::Int), a, at);
            else if (a.is_number_float()) arg = floatAt(FieldType(FieldKind::Float), a, at);
            else if (a.is_string()) arg = a.get<std::string>();
            else if (a.is_object() && a.contains("ref")) {
                out.argPath = refPath(FieldType(FieldKind::Object), a, at, {"ref"});
                // An empty ObjectRef holds the place, so that the checks below see the right kind.
                // The resolver turns argPath into an object index later.
                arg = ObjectRef();
            } else if (!a.is_null()) {
                fail(file(), at, "expected bool, int, float, string or {\"ref\": ...}, found " + describeJson(a));
            }
            // A method registered with and without an argument: the one this argument fits.
            method = out.component->findMethod(methodName, arg);
            // The same rule as a press at run time: an int serves a float, a method without
            // argument ignores one, and nothing else converts.
            std::optional<MethodArg> fits = convertArg(arg, method->arg);
            if (!fits) {
                fail(file(), at,
                     out.component->name + "." + method->name + " takes " + argKindName(method->arg) + ", not " +
                         argKindName(argKindOf(arg)));
            }
            // Keeps the converted value, not the one from the file: 3 for a method that takes a
            // float is stored as 3.0.
            arg = std::move(*fits);
        } else {
            arg = *convertArg(arg, method->arg);  // an empty argument reads as the type's zero value
        }
        out.binding.arg = std::move(arg);
    }

    // {"ref": "/Path"} (with only `keys` allowed) for a reference field.
    std::string refPath(const FieldType& type, const json& v, const std::string& pointer,
                        std::initializer_list<const char*> keys) {
        if (!v.is_object() || !v.contains("ref")) wrongType(type, v, pointer);
        onlyKeys(v, pointer, keys);
        return pathAt(v["ref"], pointer, "ref");
    }

    // The path under `key` of the value at `pointer`.
    std::string pathAt(const json& v, const std::string& pointer, const char* key) {
        const std::string at = childPointer(pointer, key);
        const std::string path = stringAt(v, at);
        // The test for empty has to come first, since front() on an empty string is undefined.
        if (path.empty() || path.front() != '/')
            fail(file(), at, "a path starts at the root, as in \"/Name/Child\"; found \"" + path + "\"");
        return path;
    }

    // {"<key>": "name"} for an asset or template field.
    std::string shapedString(const FieldType& type, const json& v, const std::string& pointer, const char* key,
                             std::initializer_list<const char*> keys) {
        // The key must be known to exist before the lookup below: on a const json, operator[] with
        // a missing key is undefined.
        if (!v.is_object() || !v.contains(key)) wrongType(type, v, pointer);
        onlyKeys(v, pointer, keys);
        return stringAt(v[key], childPointer(pointer, key));
    }

    // Takes JSON integers only, so 3.0 is refused. The parser of nlohmann::json stores
    // non-negative integers as unsigned and negative ones as signed, and each form is compared in
    // its own 64-bit type before the cast: 2147483648 fails against INT_MAX, while -2147483648
    // just passes.
    int intAt(const FieldType& type, const json& v, const std::string& pointer) {
        if (!v.is_number_integer()) wrongType(type, v, pointer);
        const bool fits = v.is_number_unsigned() ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)
                                                 : v.get<std::int64_t>() >= INT_MIN && v.get<std::int64_t>() <= INT_MAX;
        if (!fits) fail(file(), pointer, "the number does not fit an int");
        return static_cast<int>(v.get<std::int64_t>());
    }

    // Integers are accepted, so 2 reads as 2.0f. The range is checked after narrowing: 1e39 is
    // finite as a double but infinite as a float, and fails.
    float floatAt(const FieldType& type, const json& v, const std::string& pointer) {
        if (!v.is_number()) wrongType(type, v, pointer);
        const float f = static_cast<float>(v.get<double>());
        if (!std::isfinite(f)) fail(file(), pointer, "the number does not fit a float");
        return f;
    }

    // Returns exactly count numbers, so callers index the result without a check. A wrong length
    // is blamed on the whole array, a bad entry on its own place: for a Vec3, [1, 2] fails at the
    // pointer itself and [1, "a", 3] at its /1.
    std::vector<float> numbersAt(const FieldType& type, const json& v, const std::string& pointer, std::size_t count) {
        if (!v.is_array() || v.size() != count) wrongType(type, v, pointer);
        std::vector<float> out;
        for (std::size_t i = 0; i < count; ++i)
            out.push_back(floatAt(FieldType(FieldKind::Float), v[i], childPointer(pointer, i)));
        return out;
    }

    glm::vec3 vec3At(const json& v, const std::string& pointer) {
        const std::vector<float> n = numbersAt(FieldType(FieldKind::Vec3), v, pointer, 3);
        return {n[0], n[1], n[2]};
    }

    bool boolAt(const json& v, const std::string& pointer) {
        if (!v.is_boolean()) wrongType(FieldType(FieldKind::Bool), v, pointer);
        return v.get<bool>();
    }

    std::string stringAt(const json& v, const std::string& pointer) {
        if (!v.is_string()) wrongType(FieldType(FieldKind::String), v, pointer);
        return v.get<std::string>();
    }

    // Expects v to be an object already. For anything else contains is false, and the message
    // would speak of a missing key.
    std::string requiredString(const json& v, const std::string& pointer, const char* key) {
        if (!v.contains(key)) fail(file(), pointer, std::string("missing \"") + key + "\"");
        return stringAt(v[key], childPointer(pointer, key));
    }

    const json& arrayAt(const json& v, const std::string& pointer) {
        if (!v.is_array()) fail(file(), pointer, "expected an array, found " + describeJson(v));
        return v;
    }

    void expectObject(const json& v, const std::string& pointer, const char* what) {
        if (!v.is_object()) fail(file(), pointer, std::string("expected ") + what + " ({...}), found " + describeJson(v));
    }

    // Turns a misspelt key into an error. Optional keys are only looked up by name, so a typo
    // would otherwise pass unnoticed.
    void onlyKeys(const json& v, const std::string& pointer, std::initializer_list<const char*> keys) {
        for (const auto& [key, value] : v.items()) {
            bool known = false;
            for (const char* k : keys) known = known || key == k;
            if (!known) fail(file(), childPointer(pointer, key), "unknown key \"" + key + "\"");
        }
    }

    // Does not return, which is why callers go on to v.get without an else. Arrays are peeled off
    // to reach the element type, so that the message for a list of component references can still
    // name the component it takes.
    [[noreturn]] void wrongType(const FieldType& type, const json& v, const std::string& pointer) {
        const FieldType* inner = &type;
        while (inner->kind == FieldKind::Array && inner->element) inner = inner->element.get();
        const ComponentType* component = inner->kind == FieldKind::Component ? types_.find(inner->componentType) : nullptr;
        fail(file(), pointer,
             "expected " + describeFieldType(type, component != nullptr ? component->name : std::string()) + ", found " +
                 describeJson(v));
    }

    const TypeRegistry& types_;
    const AssetCatalog& catalog_;
    FileDesc& desc_;
};

// The file name goes into the desc before any object is read, because FileReader takes the name
// for its errors from there. Objects come before the sky, so when both are bad the object is
// reported. An empty "objects" list is accepted.
FileDesc SceneReader::readScene(const nlohmann::json& root, const std::string& file) const {
    FileDesc desc;
    desc.file = file;
    FileReader reader(*this, desc);
    if (!root.is_object()) fail(file, "", "expected a scene ({\"objects\": [...]}), found " + describeJson(root));
    for (const auto& [key, value] : root.items()) {
        if (key != "objects" && key != "sky") fail(file, childPointer("", key), "unknown key \"" + key + "\"");
    }
    if (!root.contains("objects")) fail(file, "", "missing \"objects\"");
    const json& objects = root["objects"];
    if (!objects.is_array()) fail(file, "/objects", "expected an array, found " + describeJson(objects));
    // Parent -1 marks a root, and the empty parent path makes its path "/Name".
    for (std::size_t i = 0; i < objects.size(); ++i) reader.readObject(objects[i], childPointer("/objects", i), -1, "");
    if (root.contains("sky")) reader.readSky(root["sky"], "/sky");
    return desc;
}

// Follows the steps of readScene with a single root, which therefore always sits at index 0, its
// descendants after it. "sky" is an unknown key here.
FileDesc SceneReader::readTemplate(const nlohmann::json& root, const std::string& file) const {
    FileDesc desc;
    desc.file = file;
    FileReader reader(*this, desc);
    if (!root.is_object()) fail(file, "", "expected a template ({\"object\": {...}}), found " + describeJson(root));
    for (const auto& [key, value] : root.items()) {
        if (key != "object") fail(file, childPointer("", key), "unknown key \"" + key + "\"");
    }
    if (!root.contains("object")) fail(file, "", "missing \"object\"");
    reader.readObject(root["object"], "/object", -1, "");
    return desc;
}

}  // namespace iron::scenefile
