// An append-only JSON-lines file: one JSON object per line, flushed as it is written, so a
// record survives a crash of the process a moment later. The recording services use it to keep
// what reached them in the data directory.
//
//   services::JsonLinesFile file("/data/attribution.jsonl");
//   file.Append({{"call", "event"}, {"name", "event_video_reward_clicked"}});
//
// Safe to call from several threads. A file that cannot be opened is reported once and the
// records are dropped; nothing throws.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace services {

class JsonLinesFile {
 public:
  explicit JsonLinesFile(std::string path);
  ~JsonLinesFile();
  JsonLinesFile(const JsonLinesFile&) = delete;
  JsonLinesFile& operator=(const JsonLinesFile&) = delete;

  // Adds "seq" (from 1 in this run) to the record.
  void Append(nlohmann::json record);
  const std::string& path() const { return path_; }
  bool isOpen() const { return file_ != nullptr; }

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
  std::mutex lock_;
  long sequence_ = 0;
};

}  // namespace services
