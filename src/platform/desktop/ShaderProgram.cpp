/*
 * Turns a pair of GLSL sources into a linked GL program and reports failure as text. The header is
 * put in front of both sources, each stage is compiled on its own, and linking happens only when
 * neither left an error. A current GL context is needed.
 */
#include "platform/desktop/ShaderProgram.h"

namespace ringside {
namespace {

GLuint Compile(GLenum type, const std::string& source, std::string_view what, std::string& error) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string(what) + " compile failed: " + log;
    }
    return shader;
}

} // namespace

std::string ShaderHeader(bool gles) {
    // GLSL wants #version ahead of other code, and ES fragment shaders have no default float
    // precision, hence the second line there.
    return gles ? "#version 300 es\nprecision mediump float;\n" : "#version 330 core\n";
}

std::string BuildShaderProgram(const std::string& header, const char* vertex, const char* fragment,
                               std::string_view what, GLuint& program) {
    std::string error;
    const GLuint vs = Compile(GL_VERTEX_SHADER, header + vertex, what, error);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, header + fragment, what, error);
    if (!error.empty()) {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return error;
    }
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Still attached, the shaders are only marked for deletion and go away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        return std::string(what) + " link failed: " + log;
    }
    return {};
}

} // namespace ringside
