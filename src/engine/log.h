// The host log: plain text lines at information, warning or error level.
//
//   eng::LogInfo("level 3 built");
//   eng::LogCapture capture;          // in a test: lines go to capture.lines() instead of stderr
//   EXPECT_TRUE(capture.Contains(eng::LogLevel::Warning, "moved aside"));
//
// A capture is a stack: the newest one receives the lines while it lives. Log may be called
// from any thread; a capture is made, read and destroyed on one thread, after the others'
// lines it reads have been logged.
//
// Outside data (a key or value read from a file, a path, an address) goes into a line through
// QuoteForLog, never as it stands:
//
//   eng::LogWarning("unknown key " + eng::QuoteForLog(key));   // unknown key 'ab\x1b[2J'... (1000000 bytes)
//
// The quote is cut after `limit` bytes of the text (at a character boundary) with the whole
// length noted, and escapes control characters, the quote, the backslash and bytes that are
// not UTF-8, so a hostile file can neither flood the log nor move the terminal's cursor, clear
// it or forge a line of its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

void Log(LogLevel level, std::string_view text);
inline void LogInfo(std::string_view text) {
  Log(LogLevel::Info, text);
}
inline void LogWarning(std::string_view text) {
  Log(LogLevel::Warning, text);
}
inline void LogError(std::string_view text) {
  Log(LogLevel::Error, text);
}

inline constexpr size_t kLogQuoteLimit = 80;  // bytes of the quoted text kept
std::string QuoteForLog(std::string_view text, size_t limit = kLogQuoteLimit);

// Info lines are printed only when verbose logging is on (the command line's --verbose);
// warnings and errors always are.
void SetVerboseLog(bool verbose);
bool IsVerboseLog();

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  bool Contains(LogLevel level, std::string_view fragment) const;
  int Count(LogLevel level, std::string_view fragment) const;
  void Clear() { lines_.clear(); }

 private:
  friend void Log(LogLevel, std::string_view);
  std::vector<LogLine> lines_;
  LogCapture* previous_;
};

}  // namespace eng
