/*
 * Reads and writes whole files through raw POSIX descriptors and reports failures as the system's
 * error text in an Outcome. Both readers share one template that enforces the size cap, and both
 * writers end in one routine that fills a temporary sibling and renames it over the target. No
 * state is kept between calls, and each descriptor is closed before its function returns.
 */
#include "engine/os/files.hpp"

#include "engine/os/process.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace engine::os {

namespace {

// "a/b.txt" gives "a", "/b.txt" gives "/" and a bare "b.txt" gives ".", so the result can always
// be opened as a folder name.
std::string parent_folder(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A single write may take fewer bytes than asked, so this advances until none are left. `err` is
// set only on failure.
bool write_all_fd(int fd, const std::uint8_t* data, std::size_t size, int& err) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

template <class Bytes>
Outcome<Bytes> read_into(const std::string& path, std::size_t max_bytes) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(error_text(errno));
  Bytes bytes;
  struct stat st{};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    // Checked before the reserve, so an oversized regular file is refused without allocating for
    // it.
    if (static_cast<std::uint64_t>(st.st_size) > max_bytes) {
      ::close(fd);
      return fail("file larger than " + std::to_string(max_bytes) + " bytes");
    }
    bytes.reserve(static_cast<std::size_t>(st.st_size));
  }
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Saved first because close may overwrite errno.
      int e = errno;
      ::close(fd);
      return fail(error_text(e));
    }
    if (n == 0) break;
    // The size may have grown since fstat (or was unknown, as for /proc files).
    if (bytes.size() + static_cast<std::size_t>(n) > max_bytes) {
      ::close(fd);
      return fail("file larger than " + std::to_string(max_bytes) + " bytes");
    }
    bytes.insert(bytes.end(), buf, buf + n);
  }
  ::close(fd);
  return bytes;
}

}  // namespace

Outcome<void> write_file_atomic(const std::string& path, std::span<const std::uint8_t> bytes, unsigned mode) {
  std::string temp = path + ".tmp-XXXXXX";
  // mkostemp replaces the X's inside `temp` itself, so from here on it holds the real name for the
  // rename and the unlink.
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return fail(error_text(errno));
  int err = 0;
  // The comma expression records errno and yields false. Each later step is skipped once `ok` is
  // false, so `err` keeps the first failure.
  bool ok = ::fchmod(fd, mode) == 0 || ((err = errno), false);
  ok = ok && write_all_fd(fd, bytes.data(), bytes.size(), err);
  // The content must reach the disk before the rename, or a crash could leave the path naming an
  // incomplete file.
  ok = ok && (::fsync(fd) == 0 || ((err = errno), false));
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  ok = ok && (::rename(temp.c_str(), path.c_str()) == 0 || ((err = errno), false));
  if (!ok) {
    ::unlink(temp.c_str());
    return fail(error_text(err));
  }
  // The rename is durable only once the folder's entry is on disk; a failure here leaves the new
  // content in place, so it is not reported.
  int dir = ::open(parent_folder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

Outcome<void> write_file_atomic(const std::string& path, std::string_view bytes, unsigned mode) {
  return write_file_atomic(
      path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
      mode);
}

Outcome<std::vector<std::uint8_t>> read_file(const std::string& path, std::size_t max_bytes) {
  return read_into<std::vector<std::uint8_t>>(path, max_bytes);
}

Outcome<std::string> read_text_file(const std::string& path, std::size_t max_bytes) {
  return read_into<std::string>(path, max_bytes);
}

Outcome<void> create_dirs(const std::string& path, unsigned mode) {
  if (path.empty()) return fail(error_text(ENOENT));
  // Walk down from the root, making each missing level.
  std::size_t pos = 0;
  while (pos != std::string::npos) {
    // Searching from pos + 1 steps over a leading slash: "/a/b" yields "/a", then "/a/b" when find
    // returns npos and ends the loop.
    pos = path.find('/', pos + 1);
    std::string level = path.substr(0, pos);
    if (level.empty() || level == "/") continue;
    if (::mkdir(level.c_str(), mode) == 0) continue;
    int e = errno;
    struct stat st{};
    // stat follows links, so a link to a folder counts as a folder.
    if (e == EEXIST && ::stat(level.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
    return fail(error_text(e == EEXIST ? ENOTDIR : e));
  }
  return {};
}

}  // namespace engine::os
