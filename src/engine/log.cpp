#include "engine/log.h"

#include <cstdio>
#include <mutex>

namespace eng {
namespace {
LogCapture* g_capture = nullptr;
bool g_verbose = false;
// Services complete work on their own threads and log from there (the analytics check, push
// events); one lock keeps lines whole and the capture consistent.
std::mutex g_lock;

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}
}  // namespace

void Log(LogLevel level, std::string_view text) {
  std::lock_guard<std::mutex> hold(g_lock);
  if (g_capture) {
    g_capture->lines_.push_back({level, std::string(text)});
    return;
  }
  if (level == LogLevel::Info && !g_verbose) return;
  std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
}

void SetVerboseLog(bool verbose) { g_verbose = verbose; }

LogCapture::LogCapture() : previous_(g_capture) { g_capture = this; }
LogCapture::~LogCapture() { g_capture = previous_; }

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const { return Count(level, fragment) > 0; }

int LogCapture::Count(LogLevel level, std::string_view fragment) const {
  int count = 0;
  for (const LogLine& line : lines_) {
    if (line.level == level && line.text.find(fragment) != std::string::npos) ++count;
  }
  return count;
}

}  // namespace eng
