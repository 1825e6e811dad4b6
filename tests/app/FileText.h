#pragma once
// Whole files and the lines of a program's output, for the tests that run the game as a process.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace apptest {

inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// How many lines of `text` hold `part`.
inline int linesHolding(const std::string& text, const std::string& part) {
    int n = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) n += line.find(part) != std::string::npos ? 1 : 0;
    return n;
}

}  // namespace apptest
