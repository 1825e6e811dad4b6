/*
 * Builds the two parts of a fault message that depend on the data: the pointer to the faulty value
 * and the word for what was found there.
 */
#include "platform/scene/SceneFault.h"

namespace iron::scenefile {

std::string childPointer(const std::string& pointer, std::string_view key) {
    std::string out = pointer;
    out += '/';
    // Escapes in one pass over the key, so the "~" of a "~1" just written is not escaped again:
    // "a/b~c" becomes "a~1b~0c".
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

// An index is digits only and needs no escaping: "/scenes" and 2 give "/scenes/2".
std::string childPointer(const std::string& pointer, std::size_t index) { return pointer + "/" + std::to_string(index); }

std::string describeJson(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "bool";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "int";
        case nlohmann::json::value_t::number_float:
            return "float";
        case nlohmann::json::value_t::string:
            return "string";
        case nlohmann::json::value_t::array:
            return "array of " + std::to_string(value.size());
        // The first key found decides, so an object with both "ref" and "method" is called a
        // reference. Only the key's presence counts; its value may still be wrong.
        case nlohmann::json::value_t::object:
            // Name the shape the author probably meant, so "found reference" reads at a glance.
            if (value.contains("ref")) return "reference";
            if (value.contains("asset")) return "asset";
            if (value.contains("template")) return "template reference";
            if (value.contains("method")) return "method binding";
            return "object";
        default:
            return "binary data";
    }
}

}  // namespace iron::scenefile
