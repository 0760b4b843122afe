// The store as the kill test's child sees it: every set is reported on a pipe, "saving" before
// the store is asked and "saved" once it returned (when the value is on disk), one line per
// write(2) so a kill never leaves half a line. The driver reads the lines back with ParseReport.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/preferences.h"

namespace endurance {

// An int or a string, as the store holds it (or nothing).
struct StoredValue {
  enum class Kind { None, Int, Text } kind = Kind::None;
  int32_t number = 0;
  std::string text;
  bool operator==(const StoredValue& o) const {
    return kind == o.kind && (kind != Kind::Int || number == o.number) &&
           (kind != Kind::Text || text == o.text);
  }
  std::string Show() const {
    if (kind == Kind::Int) return std::to_string(number);
    if (kind == Kind::Text) return "'" + text + "'";
    return "nothing";
  }
};

inline std::string Hex(std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : text) {
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out.empty() ? "-" : out;
}

inline std::string Unhex(const std::string& hex) {
  if (hex == "-") return {};
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

class ReportingPreferences final : public eng::Preferences {
 public:
  ReportingPreferences(eng::Preferences& inner, int fd) : inner_(inner), fd_(fd) {}

  int32_t GetInt(std::string_view key, int32_t defaultValue) const override {
    return inner_.GetInt(key, defaultValue);
  }
  std::string GetString(std::string_view key, std::string_view defaultValue) const override {
    return inner_.GetString(key, defaultValue);
  }
  bool HasKey(std::string_view key) const override { return inner_.HasKey(key); }
  // Inside a batch a set is in flight until the batch commits; "saved" follows the commit.
  void SetInt(std::string_view key, int32_t value) override {
    const std::string tail = " i " + Hex(key) + " " + std::to_string(value);
    Report("saving" + tail);
    inner_.SetInt(key, value);
    Saved(tail);
  }
  void SetString(std::string_view key, std::string_view value) override {
    const std::string tail = " s " + Hex(key) + " " + Hex(value);
    Report("saving" + tail);
    inner_.SetString(key, value);
    Saved(tail);
  }
  void Report(const std::string& line) const {
    const std::string whole = line + "\n";
    if (write(fd_, whole.data(), whole.size()) < 0) _exit(5);
  }

 private:
  void Saved(const std::string& tail) {
    if (InBatch()) {
      batched_.push_back(tail);
    } else {
      Report("saved" + tail);
    }
  }
  void OnBatchBegin() override { inner_.BeginBatch(); }
  void OnBatchCommit() override {
    inner_.EndBatch();
    for (const std::string& tail : batched_) Report("saved" + tail);
    batched_.clear();
  }

  eng::Preferences& inner_;
  int fd_;
  std::vector<std::string> batched_;
};

struct ReportLine {
  std::string verb;  // "playing", "saving", "saved", "error"
  int level = 0;     // playing
  std::string key;
  StoredValue value;
};

inline std::vector<ReportLine> ParseReport(const std::string& text) {
  std::vector<ReportLine> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    if (end == std::string::npos) break;  // a line cut short is not a report
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    // Words of any length: a saved text (a whole level file) runs to many kilobytes of hex.
    std::istringstream words(line);
    std::string kind, key, value;
    ReportLine r;
    if (!(words >> r.verb)) continue;
    if (r.verb == "playing") {
      r.level = std::atoi(line.c_str() + 8);
    } else if ((r.verb == "saving" || r.verb == "saved") && (words >> kind >> key >> value)) {
      r.key = Unhex(key);
      if (kind[0] == 'i') {
        r.value.kind = StoredValue::Kind::Int;
        r.value.number = static_cast<int32_t>(std::atol(value.c_str()));
      } else {
        r.value.kind = StoredValue::Kind::Text;
        r.value.text = Unhex(value);
      }
    } else {
      continue;
    }
    lines.push_back(std::move(r));
  }
  return lines;
}

// What the store holds under key, read as the kind `like` has.
inline StoredValue ReadValue(const eng::Preferences& store, const std::string& key, const StoredValue& like) {
  StoredValue v;
  if (!store.HasKey(key)) return v;
  v.kind = like.kind;
  if (like.kind == StoredValue::Kind::Int) {
    v.number = store.GetInt(key, 0);
    if (store.GetInt(key, 1) != v.number)
      v = StoredValue{StoredValue::Kind::Text, 0, store.GetString(key, "")};
  } else {
    v.text = store.GetString(key, "");
  }
  return v;
}

}  // namespace endurance
