#pragma once

// Standard library facilities that the browser build's library (emscripten's libc++ 13) lacks, each
// behind one name so both builds share the code. The native build keeps the standard facilities.

#include <optional>
#include <string_view>

#if __has_include(<coroutine>)
#include <coroutine>
namespace ringside::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
} // namespace ringside::coro
#else
// libc++ 13 ships only the Coroutines TS header; clang 14 accepts its types for C++20 coroutines.
#include <experimental/coroutine>
namespace ringside::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace ringside::coro
#endif

namespace ringside {

// The finite decimal number that the whole of `text` spells (from_chars' general grammar: an optional
// minus, digits with an optional point, an optional exponent; no spaces, plus sign, hex, inf or nan),
// correctly rounded. Empty when the text is anything else, or when the value overflows a double or
// rounds to zero from non-zero digits. Same results in both builds.
std::optional<double> ParseDouble(std::string_view text);
// The browser build's ParseDouble, on the C library's strtod; compiled in both so tests can hold it
// to from_chars' results.
std::optional<double> ParseDoubleWithStrtod(std::string_view text);

} // namespace ringside
