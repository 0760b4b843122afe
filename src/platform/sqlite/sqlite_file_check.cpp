#include "platform/sqlite/sqlite_file_check.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace eng {

bool IsDamage(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

uint32_t Be32(const unsigned char* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

// The fields of the 100-byte database header that SQLite trusts when it opens a file. Some make
// it refuse the file outright, others (a write version above 2) make it open the file read-only,
// and every set then fails: either way the file is damaged, not merely out of reach.
FileCheck ExamineFile(const std::string& path) {
  FileCheck check;
  // SQLite opens the side files itself, blocking and following whatever is there.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    struct stat side {};
    if (lstat((path + suffix).c_str(), &side) == 0 && !S_ISREG(side.st_mode))
      check.oddSideFile = path + suffix;
  }
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return check;  // absent (a fresh store) or out of reach: SQLite says which
  struct stat info {};
  unsigned char header[100];
  ssize_t got = 0;
  if (fstat(fd, &info) == 0 && !S_ISREG(info.st_mode)) {
    check.notRegular = true;
  } else {
    got = read(fd, header, sizeof header);
  }
  close(fd);
  if (check.notRegular || got < static_cast<ssize_t>(sizeof header)) return check;
  if (std::memcmp(header, "SQLite format 3", 16) != 0) return check;  // SQLite calls it "not a database"
  const unsigned pageSize = (static_cast<unsigned>(header[16]) << 8) | header[17];
  const bool pageSizeOk =
      pageSize == 1 || (pageSize >= 512 && pageSize <= 32768 && (pageSize & (pageSize - 1)) == 0);
  auto damaged = [&](const std::string& what, uint32_t value) {
    check.headerDamage = "damaged header: " + what + " " + std::to_string(value);
  };
  if (header[18] < 1 || header[18] > 2) {
    damaged("file format write version", header[18]);
  } else if (header[19] < 1 || header[19] > 2) {
    damaged("file format read version", header[19]);
  } else if (!pageSizeOk) {
    damaged("page size", pageSize);
  } else if (header[21] != 64 || header[22] != 32 || header[23] != 32) {
    damaged("payload fraction", header[21]);
  } else if (Be32(header + 44) > 4) {
    damaged("schema format", Be32(header + 44));
  } else if (Be32(header + 56) > 3) {
    damaged("text encoding", Be32(header + 56));
  }
  return check;
}

std::string FileUri(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (c == '%' || c == '?' || c == '#' || c <= 0x20 || c >= 0x7f) {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xF];
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri;
}

}  // namespace eng
