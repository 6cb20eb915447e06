#include "paths/resolve.hpp"

#include "paths/folders.hpp"

#include "engine/os/once_cell.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace orv::paths {
namespace fs = std::filesystem;
namespace {

// A path as Rust-like components: a root flag and the names, with empty parts and interior "."
// dropped, so "a//b/" and "a/./b" compare equal to "a/b".
struct Parts {
  bool absolute = false;
  std::vector<std::string> names;

  fs::path prefix(std::size_t n) const {
    fs::path out = absolute ? fs::path("/") : fs::path();
    for (std::size_t i = 0; i < n; ++i) out /= names[i];
    return out;
  }
};

Parts split(const fs::path& path) {
  Parts parts;
  parts.absolute = path.is_absolute();
  for (const auto& element : path) {
    const std::string& name = element.native();
    if (name.empty() || name == "/") continue;
    if (name == "." && (parts.absolute || !parts.names.empty())) continue;
    parts.names.push_back(name);
  }
  return parts;
}

bool path_exists(const fs::path& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// Lower-cased comparison key of a stored name; bytes that are not UTF-8 each become U+FFFD.
std::string name_key(const std::string& name) {
  std::string key;
  key.reserve(name.size());
  std::size_t i = 0;
  while (i < name.size()) {
    auto b = static_cast<unsigned char>(name[i]);
    if (b < 0x80) {
      key.push_back(b >= 'A' && b <= 'Z' ? char(b + 32) : char(b));
      ++i;
      continue;
    }
    std::size_t len = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    bool valid = len != 0 && i + len <= name.size();
    std::uint32_t cp = len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (std::size_t k = 1; valid && k < len; ++k) {
      auto c = static_cast<unsigned char>(name[i + k]);
      valid = (c & 0xC0) == 0x80;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (valid && ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
                  (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF))
      valid = false;
    if (valid) {
      key.append(name, i, len);
      i += len;
    } else {
      key += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return key;
}

std::optional<DirListing> list_dir(const fs::path& dir, std::chrono::steady_clock::time_point now) {
  DIR* handle = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!handle) return std::nullopt;
  DirListing listing{now, {}};
  while (dirent* entry = ::readdir(handle)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    listing.names[name_key(name)] = name;
  }
  ::closedir(handle);
  return listing;
}

// The stored name of `name` in `dir`, from the cache or a fresh listing.
std::optional<std::string> find_name(ListingCache& cache, const fs::path& dir, const std::string& name,
                                     std::chrono::steady_clock::time_point now) {
  std::string key = name_key(name);
  std::lock_guard lock(cache.mutex);
  auto it = cache.dirs.find(dir);
  if (it != cache.dirs.end()) {
    if (auto hit = it->second.names.find(key); hit != it->second.names.end()) return hit->second;
    auto age = std::chrono::duration_cast<std::chrono::seconds>(now - it->second.listed_at).count();
    if (age <= 9) return std::nullopt;  // a recent listing already lacks it
  }
  auto listing = list_dir(dir, now);
  if (!listing) return std::nullopt;
  std::optional<std::string> found;
  if (auto hit = listing->names.find(key); hit != listing->names.end()) found = hit->second;
  cache.dirs[dir] = std::move(*listing);
  return found;
}

ListingCache& process_cache() {
  static ListingCache cache;
  return cache;
}

struct ReadLog {
  int fd = -1;
  std::mutex mutex;
};

ReadLog* open_read_log() {
  const char* path = std::getenv("ORV_READS");
  if (!path) return nullptr;
  // A list of file names for tests; kept private to the user like the rest of their files.
  int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  auto* log = new ReadLog;  // lives for the rest of the run
  log->fd = fd;
  return log;
}

void record_read(const fs::path& requested) {
  static engine::OnceCell<ReadLog*> cell;
  ReadLog* log = cell.get_or_init(open_read_log);
  if (!log) return;
  auto line = read_log_line(requested, data_dir(), user_dir());
  if (!line) return;
  *line += '\n';
  std::lock_guard lock(log->mutex);
  const char* p = line->data();
  std::size_t left = line->size();
  while (left > 0) {
    ssize_t n = ::write(log->fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a failed write is not worth stopping a read for
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

}  // namespace

std::optional<fs::path> relative_inside(const fs::path& path, const fs::path& base) {
  Parts p = split(path), b = split(base);
  if (p.absolute != b.absolute || p.names.size() < b.names.size()) return std::nullopt;
  for (std::size_t i = 0; i < b.names.size(); ++i)
    if (p.names[i] != b.names[i]) return std::nullopt;
  fs::path rest;
  for (std::size_t i = b.names.size(); i < p.names.size(); ++i) rest /= p.names[i];
  return rest;
}

fs::path resolve_in_bundle(const fs::path& bundle, const fs::path& requested) {
  auto rel = relative_inside(requested, bundle);
  if (!rel || rel->empty()) return requested;
  fs::path out = bundle;
  bool first = true;
  for (const auto& element : *rel) {
    if (first) {
      out /= element;
      first = false;
      continue;
    }
    std::string name = element.native();
    for (char& c : name)
      if (c >= 'A' && c <= 'Z') c = char(c + 32);
    out /= name;
  }
  return out;
}

fs::path resolve_nocase_in(ListingCache& cache, const fs::path& requested,
                           std::chrono::steady_clock::time_point now) {
  if (path_exists(requested)) return requested;
  Parts parts = split(requested);
  std::size_t n = parts.names.size();
  std::vector<std::string> missing;  // innermost first
  while (!path_exists(parts.prefix(n))) {
    if (n == 0) return requested;  // no existing ancestor ("" or a relative first name)
    const std::string& name = parts.names[n - 1];
    if (name == ".." || name == ".") return requested;
    missing.push_back(name);
    --n;
  }
  fs::path dir = parts.prefix(n);
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    auto stored = find_name(cache, dir, *it, now);
    if (!stored) return requested;
    dir /= *stored;
  }
  return dir;
}

fs::path resolve_path_nocase(const fs::path& requested) {
  if (auto bundle = bundle_dir()) return resolve_in_bundle(*bundle, requested);
  return resolve_nocase_in(process_cache(), requested, std::chrono::steady_clock::now());
}

bool data_file_exists(const fs::path& requested) { return path_exists(resolve_path_nocase(requested)); }

FileBytes read_whole_file(const fs::path& path) {
  FileBytes out;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    out.error = std::error_code(errno, std::generic_category());
    return out;
  }
  struct stat st;
  if (::fstat(fd, &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      ::close(fd);
      out.error = std::make_error_code(std::errc::is_a_directory);
      return out;
    }
    if (S_ISREG(st.st_mode) && st.st_size > 0) out.bytes.reserve(static_cast<std::size_t>(st.st_size));
  }
  std::uint8_t buffer[64 * 1024];
  while (true) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      out.error = std::error_code(errno, std::generic_category());
      out.bytes.clear();
      break;
    }
    if (n == 0) break;
    out.bytes.insert(out.bytes.end(), buffer, buffer + n);
  }
  ::close(fd);
  return out;
}

FileBytes resolve_data_file(const fs::path& requested) {
  if (auto rel = relative_inside(requested, data_dir())) {
    FileBytes overlay = read_whole_file(resolve_path_nocase(overlay_dir() / *rel));
    if (overlay.ok()) {
      record_read(requested);
      return overlay;
    }
  }
  FileBytes read = read_whole_file(resolve_path_nocase(requested));
  if (read.ok()) record_read(requested);
  return read;
}

std::optional<std::string> read_log_line(const fs::path& requested, const fs::path& data,
                                         const fs::path& user) {
  if (auto rel = relative_inside(requested, data)) return (fs::path("Data") / *rel).generic_string();
  if (auto rel = relative_inside(requested, user)) return rel->generic_string();
  return std::nullopt;
}

}  // namespace orv::paths
