#pragma once
// Values in scenario lines: reading them for a field's type or a method's argument, writing them
// back for messages, and comparing what a field holds with what a line expects.
//   bool: true false     int: 3 -2     float: 2.5 3     string: "text"     vectors: X Y [Z [W]]
//   object or component reference: a target, or null     asset: "name"

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/World.h"
#include "platform/core/Checked.h"
#include "platform/script/ScriptTokens.h"

namespace iron {

// Floats (and vector parts) are equal when they differ by at most this much.
inline constexpr float kScenarioTolerance = 1e-4f;

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

// "==", "!=", "<", "<=", ">", ">="; nullopt for anything else.
std::optional<CompareOp> parseCompareOp(std::string_view text);
const char* compareOpText(CompareOp op);

// The words a value of this type takes in a line: 2 to 4 for vectors, otherwise 1.
std::size_t wordsFor(const FieldType& type);
// Reads a value of `type` from exactly wordsFor(type) words.
Checked<FieldValue> parseValue(World& world, const FieldType& type, std::span<const Token> words);
// Reads a method argument of `kind`.
Checked<MethodArg> parseArg(World& world, ArgKind kind, const Token& word);
// Reads a plain number (int or float), as positions and tolerances are written.
Checked<float> parseNumber(const Token& word);
// Reads a whole number.
Checked<int> parseInt(const Token& word);

// A value as a scenario would write it (strings quoted, objects as paths).
std::string describeValue(const FieldValue& value);
// Whether `found OP expected` holds; a failure when OP does not apply to values of that kind.
Checked<bool> compareValues(const FieldValue& found, CompareOp op, const FieldValue& expected);

}  // namespace iron
