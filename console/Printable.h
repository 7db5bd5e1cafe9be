#pragma once
// Text from outside the program (an argument, a path, a variable of the environment, a
// library's or the system's message) as it may be shown on a terminal: a byte that a
// terminal would act on is shown, never sent.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zaldor {

// The code point of the UTF-8 sequence at the start of `text` and its length in bytes;
// nothing for a byte that does not begin a well-formed sequence (overlong forms and
// surrogates included), or for empty text.
std::optional<std::pair<char32_t, std::size_t>> decodeUtf8(std::string_view text);

// Appends the UTF-8 form of a code point (up to U+10FFFF) to `out`.
void appendUtf8(std::string& out, char32_t point);

// `text` made safe to print: control characters (C0, DEL, C1) and bytes that are not
// UTF-8 as \xNN, cut after `limit` characters with "...".
std::string printable(std::string_view text, std::size_t limit = 60);

// Says `message` on standard error as "PROGRAM: MESSAGE" in one line. A message's words
// may carry any outside text, so all of it is shown as `printable` shows it, cut after
// `messageLimit` characters.
void printMessage(std::string_view program, std::string_view message);
inline constexpr std::size_t messageLimit = 400;

}  // namespace zaldor
