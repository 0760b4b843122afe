#include "services/json_lines_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/log.h"

namespace services {
namespace {

// Writes all of `text` at the end of the file, or nothing: a short write (a full disk) is cut
// off again. Returns 0 or the error.
int AppendWhole(int fd, const std::string& text) {
  struct stat before {};
  if (fstat(fd, &before) != 0) return errno;
  size_t done = 0;
  int error = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      error = n < 0 ? errno : ENOSPC;
      break;
    }
  }
  if (error != 0 && done > 0 && ftruncate(fd, before.st_size) != 0) {
    // The fragment stays; the next record starts on a line of its own.
    return -error;
  }
  return error;
}

}  // namespace

JsonLinesFile::JsonLinesFile(std::string path) : path_(std::move(path)) {
  // Never blocks (a FIFO in the data folder would hang a plain open for ever) and never follows
  // into a device or a folder: only a regular file is kept.
  // Read and write: the last byte is read back to find a torn line.
  const int fd = open(path_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
  // A FIFO without a reader refuses a non-blocking writer with ENXIO.
  if (fd < 0 && errno == ENXIO) {
    eng::LogWarning("service record: " + eng::QuoteForLog(path_, 400) +
                    " is not a regular file; records go to the log only");
    return;
  }
  if (fd < 0) {
    eng::LogWarning("service record: cannot open " + eng::QuoteForLog(path_, 400) + " for appending (" +
                    std::strerror(errno) + "); records go to the log only");
    return;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    eng::LogWarning("service record: " + eng::QuoteForLog(path_, 400) +
                    " is not a regular file; records go to the log only");
    return;
  }
  // A record cut short by an earlier run (killed mid-line) is ended before the next one.
  if (info.st_size > 0) {
    char last = '\n';
    if (pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n') endLine_ = true;
  }
  fd_ = fd;
}

JsonLinesFile::~JsonLinesFile() {
  if (fd_ >= 0) close(fd_);
}

void JsonLinesFile::Append(nlohmann::json record) {
  std::lock_guard<std::mutex> hold(lock_);
  if (fd_ < 0) return;
  record["seq"] = ++sequence_;
  // Invalid UTF-8 in a value is replaced rather than thrown about.
  std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  if (endLine_) line.insert(line.begin(), '\n');
  const int error = AppendWhole(fd_, line);
  if (error == 0) {
    endLine_ = false;
    return;
  }
  // A fragment that could not be cut off again is ended by the next record.
  if (error < 0) endLine_ = true;
  if (warned_) return;
  warned_ = true;
  eng::LogWarning("service record: could not write to " + eng::QuoteForLog(path_, 400) + " (" +
                  std::strerror(error < 0 ? -error : error) + "); records that do not fit are left out");
}

}  // namespace services
