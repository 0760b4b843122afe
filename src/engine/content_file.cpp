#include "engine/content_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace eng {
namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::string ReadWholeFile(const std::string& path, size_t maxBytes, std::vector<unsigned char>& out) {
  out.clear();
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  const FileDescriptor fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0)
    return errno == ENOENT ? "no such file" : std::string("cannot be opened: ") + std::strerror(errno);
  struct stat info {};
  if (fstat(fd.get(), &info) != 0) return std::string("cannot be examined: ") + std::strerror(errno);
  if (!S_ISREG(info.st_mode)) return S_ISDIR(info.st_mode) ? "is a folder, not a file" : "not a regular file";
  if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > maxBytes) {
    return "larger than " + std::to_string(maxBytes) + " bytes";
  }
  // A regular file never blocks; the flag stays off so a short read means the end.
  const int flags = fcntl(fd.get(), F_GETFL);
  if (flags >= 0) fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
  out.resize(static_cast<size_t>(info.st_size));
  size_t got = 0;
  while (got < out.size()) {
    const ssize_t n = read(fd.get(), out.data() + got, out.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      out.clear();
      return std::string("cannot be read: ") + std::strerror(errno);
    }
    if (n == 0) break;  // shrank while being read: what is there is the file
    got += static_cast<size_t>(n);
  }
  out.resize(got);
  // Grown while being read: whatever comes after the size we judged is not read, and the file
  // now breaks the limit.
  unsigned char extra = 0;
  if (got == static_cast<size_t>(info.st_size) && read(fd.get(), &extra, 1) > 0) {
    out.clear();
    return "larger than " + std::to_string(maxBytes) + " bytes";
  }
  return {};
}

std::string ResolveInside(const std::string& root, std::string_view relative, std::string& resolved) {
  namespace fs = std::filesystem;
  resolved.clear();
  const fs::path rel{std::string(relative)};
  if (relative.empty()) return "empty path";
  if (rel.is_absolute()) return "not a path inside the content folder";
  for (const fs::path& piece : rel) {
    if (piece == "..") return "climbs out of the content folder";
  }
  std::error_code ec;
  const fs::path base = fs::canonical(root.empty() ? fs::path(".") : fs::path(root), ec);
  if (ec) return "the content folder cannot be found";
  const fs::path target = fs::canonical(base / rel, ec);
  if (ec)
    return ec == std::errc::no_such_file_or_directory ? "no such file"
                                                      : "cannot be resolved: " + ec.message();
  // Inside means the root's parts are a prefix of the target's.
  auto b = base.begin(), t = target.begin();
  for (; b != base.end(); ++b, ++t) {
    if (t == target.end() || *b != *t) return "resolves outside the content folder";
  }
  resolved = target.string();
  return {};
}

}  // namespace eng
