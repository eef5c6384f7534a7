#pragma once

#include "platform/desktop/GlApi.h"

#include <string>
#include <string_view>

namespace ringside {

// The version line (and precision) every shader of the window starts with.
std::string ShaderHeader(bool gles);

// Compiles a vertex and a fragment shader behind the header and links them into program. Returns
// the error, named after what ("particle shader compile failed: ..."), or an empty text. program
// stays 0 when a shader fails to compile; after a failed link it holds the program for the caller
// to delete as usual.
std::string BuildShaderProgram(const std::string& header, const char* vertex, const char* fragment,
                               std::string_view what, GLuint& program);

} // namespace ringside
