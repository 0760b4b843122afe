// Walking UTF-8 text the way the font atlas lays it out: one codepoint at a time, with a
// malformed byte read as U+FFFD, and line by line, breaking only at '\n'.
//
//   for (size_t i = 0; i < text.size();) {
//     const uint32_t cp = eng::NextCodepoint(text, i);
//     ...
//   }
//   eng::ForEachLine(text, [&](std::string_view line) { ... });
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace eng {

// Decodes one UTF-8 sequence at text[i] and moves i past it; a malformed byte gives U+FFFD.
uint32_t NextCodepoint(std::string_view text, size_t& i);

// Calls f with each line of text, without its '\n'; text with n line breaks has n + 1 lines.
template <class F>
void ForEachLine(std::string_view text, F&& f) {
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    f(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return;
    start = end + 1;
  }
}

size_t LineCount(std::string_view text);

}  // namespace eng
