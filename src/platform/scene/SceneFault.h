#pragma once
// Internal to the scene loader: the first fault found in a file ends the check. It travels as an
// exception from wherever it is found up to the loader, which turns it into one error line.

#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/scene/SceneLoader.h"

namespace iron::scenefile {

// The error of a file that cannot be loaded.
class SceneFault : public std::runtime_error {
public:
    explicit SceneFault(SceneError e) : std::runtime_error(e.toString()), error(std::move(e)) {}
    SceneError error;
};

// Throws the fault of the value at `pointer` in `file`.
[[noreturn]] inline void fail(const std::string& file, std::string pointer, std::string message) {
    SceneError e;
    e.file = file;
    e.pointer = std::move(pointer);
    e.message = std::move(message);
    throw SceneFault(std::move(e));
}

// The pointer of member `key` (or element `index`) under `pointer`, escaped as JSON pointers are.
std::string childPointer(const std::string& pointer, std::string_view key);
std::string childPointer(const std::string& pointer, std::size_t index);

// What a JSON value is, as error messages name it ("string", "int", "reference", ...).
std::string describeJson(const nlohmann::json& value);

}  // namespace iron::scenefile
