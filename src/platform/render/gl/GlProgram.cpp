/*
 * Turns two GLSL sources into a linked program and sets its uniforms by name. The constructor
 * throws at whichever step fails, so a finished object holds a linked program. Uniform locations
 * are looked up on first use and kept. The setters write to the current program, so use() has to
 * come before them.
 */
#include "platform/render/gl/GlProgram.h"

#include <stdexcept>
#include <vector>

namespace iron::gl {

namespace {

std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // At least one byte, so an empty log still gives a terminated string.
    std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)));
    if (program) glGetProgramInfoLog(object, length, nullptr, text.data());
    else glGetShaderInfoLog(object, length, nullptr, text.data());
    return std::string(text.data());
}

GLuint compile(GLenum kind, const char* source, const char* name) {
    const GLuint shader = glCreateShader(kind);
    // GLSL wants the version line first, so sources must not carry their own; ES has no default
    // precision for sampler2DShadow.
    const char* parts[] = {kGlslVersionLine, "\nprecision highp float;\nprecision highp sampler2DShadow;\n", source};
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = infoLog(shader, false);
        glDeleteShader(shader);
        throw std::runtime_error(std::string(name) + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                                 " shader does not compile: " + log);
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource, const char* name) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, name);
    GLuint fs = 0;
    try {
        fs = compile(GL_FRAGMENT_SHADER, fragmentSource, name);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only marked for deletion here; GL frees them with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = infoLog(id_, true);
        // The destructor does not run when the constructor throws, so the program is deleted here.
        glDeleteProgram(id_);
        throw std::runtime_error(std::string(name) + " shader program does not link: " + log);
    }
}

GlProgram::~GlProgram() {
    if (id_ != 0) glDeleteProgram(id_);
}

GLint GlProgram::uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    const GLint location = glGetUniformLocation(id_, name);
    // An unknown name is kept as -1, which glUniform calls ignore.
    uniforms_.emplace(name, location);
    return location;
}

}  // namespace iron::gl
