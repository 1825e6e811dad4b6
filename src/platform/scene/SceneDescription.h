#pragma once
// Internal to the scene loader: a file in its checked form, between reading and creation.
// Reading fills in everything the file says and the path of each object; resolving turns every
// path and template name into an index; creation only follows indices and cannot fail.

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/ComponentType.h"
#include "platform/core/FieldValue.h"

namespace iron::scenefile {

// One field value as the file gives it.
struct ValueDesc {
    enum class Kind { Plain, Object, Component, Template, Binding, Array };
    Kind kind = Kind::Plain;
    std::string pointer;  // where the value stands in its file
    FieldValue plain;     // Plain
    bool empty = false;   // a null reference

    std::string path;                          // Object, Component, Binding (its target)
    const ComponentType* component = nullptr;  // Component, Binding
    bool namedComponent = false;               // Component: the file named the type itself
    std::string templateName;                  // Template
    MethodBinding binding;                     // Binding: component, method and a plain argument
    std::optional<std::string> argPath;        // Binding: an object argument, by path
    std::vector<ValueDesc> elements;           // Array

    // Filled in by resolving: indices into the objects of the same file (or of the plan's
    // templates), and of a component within its object.
    int object = -1;
    int componentIndex = -1;
    int argObject = -1;
    int templateIndex = -1;
};

struct ComponentDesc {
    const ComponentType* type = nullptr;
    bool enabled = true;
    std::vector<std::pair<const FieldInfo*, ValueDesc>> fields;
};

struct ObjectDesc {
    std::string name;
    std::string tag = "Untagged";
    bool active = true;
    std::optional<glm::vec3> position;
    std::optional<glm::vec3> rotation;  // Euler degrees
    std::optional<glm::vec3> scale;
    int parent = -1;  // index in the same file; parents come before their children
    std::vector<ComponentDesc> components;
};

// A scene file or a template file.
struct FileDesc {
    std::string file;                  // as errors name it
    std::vector<ObjectDesc> objects;   // depth first, in file order
    std::map<std::string, int> paths;  // "/Root/Child" -> object; the first of equal names wins
    std::optional<std::string> sky;    // scenes only: the sky material
};

// Everything one scene load creates: the scene and each template it reaches, once.
struct ScenePlan {
    FileDesc scene;
    std::deque<FileDesc> templates;  // the root of each is its objects[0]
    std::map<std::string, int> templateIndex;
};

}  // namespace iron::scenefile
