#pragma once

#include <fmt/format.h>

#include <string>
#include <utility>

namespace ringside {

// Text with its {} placeholders filled in from the arguments ({{ and }} are literal braces); numbers
// are written in their shortest form that reads back exactly.
template <typename... Args> std::string FormatText(fmt::format_string<Args...> format, Args&&... args) {
    return fmt::format(format, std::forward<Args>(args)...);
}

} // namespace ringside
