#pragma once
// Targets of scenario lines: an object path from the scene root ("/Main Camera/Canvas"), or
// tag:NAME, name:NAME, type:NAME (the first active object with that tag, name, or a component of
// that type), followed by steps ">Component.field" or ">Component.field[i]" that follow a
// reference to another object, or to a component and so to its object.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/core/Checked.h"
#include "platform/script/ScriptTokens.h"

namespace iron {

struct TargetStep {
    std::string component;
    std::string field;
    std::optional<std::size_t> index;
};

struct TargetDesc {
    enum class Kind { Path, Tag, Name, Type };
    Kind kind = Kind::Path;
    std::string base;  // the path, tag, name or type name
    std::vector<TargetStep> steps;
    std::string written;  // as the line had it, for messages
};

// Where a target leads: an object, and the component when the last step led to one.
struct TargetHit {
    ObjectRef object;
    ComponentHandle component;
};

Checked<TargetDesc> parseTarget(const Token& token);
Checked<TargetHit> resolveTarget(World& world, const TargetDesc& target);
// Parses and resolves in one go.
Checked<TargetHit> findTarget(World& world, const Token& token);

// The component named `typeName` on the hit: the one the last step led to when it has that type,
// else the first of that type on the object. A failure names what is missing.
Checked<ComponentHandle> componentOf(World& world, const TargetHit& hit, const std::string& typeName);

// "/Main Camera/Canvas" for an object; "null" for a gone one.
std::string objectPath(const ObjectRef& object);

}  // namespace iron
