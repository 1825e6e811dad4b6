#pragma once
// A linked shader program. Sources are written in the subset GLSL 3.30 core shares with GLSL ES
// 3.00, so a phone build changes only the version line (kGlslVersionLine).

#include <string>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "platform/render/GlslVersion.h"

namespace iron::gl {

class GlProgram {
public:
    // Compiles and links; throws std::runtime_error with the driver's log on failure.
    GlProgram(const char* vertexSource, const char* fragmentSource, const char* name);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void use() const { glUseProgram(id_); }
    GLint uniform(const char* name);
    void set(const char* name, int v) { glUniform1i(uniform(name), v); }
    void set(const char* name, float v) { glUniform1f(uniform(name), v); }
    void set(const char* name, const glm::vec2& v) { glUniform2fv(uniform(name), 1, &v.x); }
    void set(const char* name, const glm::vec3& v) { glUniform3fv(uniform(name), 1, &v.x); }
    void set(const char* name, const glm::vec4& v) { glUniform4fv(uniform(name), 1, &v.x); }
    void set(const char* name, const glm::mat4& m) { glUniformMatrix4fv(uniform(name), 1, GL_FALSE, &m[0][0]); }

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace iron::gl
