// An append-only JSON-lines file: one JSON object per line, written as it comes, so a record
// survives a crash of the process a moment later. The recording services use it to keep
// what reached them in the data directory.
//
//   services::JsonLinesFile file("/data/attribution.jsonl");
//   file.Append({{"call", "event"}, {"name", "event_video_reward_clicked"}});
//
// Safe to call from several threads. A record line is written whole or not at all (a write cut
// short by a full disk is cut off again); a line left torn by an earlier run is ended before
// the next record. Only a regular file is opened, without blocking (a FIFO or a device under
// the name is refused). A file that cannot be opened, or the first write that fails, is one
// warning; the records are then dropped and nothing throws.
#pragma once

#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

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
  bool isOpen() const { return fd_ >= 0; }

 private:
  std::string path_;
  int fd_ = -1;
  bool endLine_ = false;  // the file ends in a torn line
  bool warned_ = false;
  std::mutex lock_;
  long sequence_ = 0;
};

}  // namespace services
