#pragma once
// Fields and shared statics named in scenario lines: "speed", "players[3]", "enabled" (every
// component's flag) and "GlobalScripts.CurrLevelIndex".

#include <optional>
#include <string>

#include "platform/core/World.h"
#include "platform/core/Checked.h"
#include "platform/script/ScriptTokens.h"

namespace iron {

struct FieldName {
    std::string name;
    std::optional<std::size_t> index;
    std::string written() const;
};

// A field's value and type as a scenario sees it.
struct FieldRead {
    FieldValue value;
    FieldType type;
};

Checked<FieldName> parseFieldName(const Token& word);
// Reads a field of `c` (an editor field, readable working state or "enabled"), or one element of
// an array field.
Checked<FieldRead> readField(const Component& c, const FieldName& field);
// The shared static written "CLASS.FIELD".
Checked<const StaticInfo*> findStatic(const TypeRegistry& types, const Token& word);

}  // namespace iron
