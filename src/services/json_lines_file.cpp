#include "services/json_lines_file.h"

#include <utility>

#include "engine/log.h"

namespace services {

JsonLinesFile::JsonLinesFile(std::string path) : path_(std::move(path)) {
  file_ = std::fopen(path_.c_str(), "ab");
  if (!file_) eng::LogWarning("service record: cannot open " + path_ + " for appending; records go to the log only");
}

JsonLinesFile::~JsonLinesFile() {
  if (file_) std::fclose(file_);
}

void JsonLinesFile::Append(nlohmann::json record) {
  std::lock_guard<std::mutex> hold(lock_);
  if (!file_) return;
  record["seq"] = ++sequence_;
  // Invalid UTF-8 in a value is replaced rather than thrown about.
  const std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fflush(file_);
}

}  // namespace services
