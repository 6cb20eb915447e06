/*
 * Turns a requested path into the stored one and reads the file behind it. resolve_data_file()
 * tries the overlay copy, then the game file, sending both through resolve_path_nocase(), which
 * applies either the bundle rule or the cached listing lookup. Path comparisons work on split
 * components and do not touch the disk. The listing cache and the read log are shared by the whole
 * process, each behind its own mutex.
 */
#include "paths/resolve.hpp"

#include "paths/folders.hpp"

#include "engine/ascii/letter_case.hpp"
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

  // The path of the first n names; prefix(0) is "/" for an absolute path and empty for a relative
  // one.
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
    // A leading "." of a relative path is kept, so "./a" and "a" differ. ".." is kept as an
    // ordinary name and not resolved.
    if (name == "." && (parts.absolute || !parts.names.empty())) continue;
    parts.names.push_back(name);
  }
  return parts;
}

// stat follows symbolic links, so a link whose target is gone counts as missing.
bool path_exists(const fs::path& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

std::optional<DirListing> list_dir(const fs::path& dir, std::chrono::steady_clock::time_point now) {
  auto names = folder_listing_nocase(dir.empty() ? fs::path(".") : dir);
  if (!names) return std::nullopt;
  return DirListing{now, std::move(*names)};
}

// The stored name of `name` in `dir`, from the cache or a fresh listing.
std::optional<std::string> find_name(ListingCache& cache, const fs::path& dir, const std::string& name,
                                     std::chrono::steady_clock::time_point now) {
  std::string key = fold_name(name);
  // Held while the folder is listed too, so threads missing the same name do not list it twice;
  // other lookups wait meanwhile.
  std::lock_guard lock(cache.mutex);
  auto it = cache.dirs.find(dir);
  if (it != cache.dirs.end()) {
    // A hit is returned whatever the listing's age, without asking the disk again.
    if (auto hit = it->second.names.find(key); hit != it->second.names.end()) return hit->second;
    // The cast drops fractions: at 9.9 s the age is 9 and the miss stands, at 10.0 s the folder is
    // listed again.
    auto age = std::chrono::duration_cast<std::chrono::seconds>(now - it->second.listed_at).count();
    if (age <= 9) return std::nullopt;  // a recent listing already lacks it
  }
  auto listing = list_dir(dir, now);
  if (!listing) return std::nullopt;
  std::optional<std::string> found;
  if (auto hit = listing->names.find(key); hit != listing->names.end()) found = hit->second;
  // Stored even when the name was not found, so the new time holds back repeated listings for a
  // missing file.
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
  // A list of game file names for tests, no player data: the usual mode, narrowed by the umask.
  int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  auto* log = new ReadLog;  // lives for the rest of the run
  log->fd = fd;
  return log;
}

void record_read(const fs::path& requested) {
  // The variable is consulted at the first recorded read and the outcome kept, a null log
  // included.
  static engine::OnceCell<ReadLog*> cell;
  ReadLog* log = cell.get_or_init(open_read_log);
  if (!log) return;
  auto line = read_log_line(requested, data_dir(), user_dir());
  if (!line) return;
  *line += '\n';
  // Keeps one thread's line whole when a write is split into several.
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

// Scans the name as UTF-8. The bytes E2 82 41 give one U+FFFD for the broken start E2 82, and 41
// is then read afresh as "A" and lowered to "a".
std::string fold_name(std::string_view name) {
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  std::string key;
  key.reserve(name.size());
  std::size_t i = 0;
  while (i < name.size()) {
    const auto b = static_cast<unsigned char>(name[i]);
    if (b < 0x80) {
      key.push_back(engine::ascii_lower_char(static_cast<char>(b)));
      ++i;
      continue;
    }
    // A broken sequence becomes one replacement for its longest valid start (at least one byte).
    std::size_t need = 0;
    unsigned lo = 0x80, hi = 0xBF;  // the range of the next byte
    if (b >= 0xC2 && b <= 0xDF) {
      need = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      need = 2;
      if (b == 0xE0) lo = 0xA0;  // no overlong forms
      if (b == 0xED) hi = 0x9F;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
      need = 3;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
    }
    std::size_t j = i + 1;
    std::size_t got = 0;
    while (got < need && j < name.size()) {
      const auto c = static_cast<unsigned char>(name[j]);
      if (c < lo || c > hi) break;
      // The narrowed range applies to the second byte alone; later ones may be anything from 80 to
      // BF.
      lo = 0x80;
      hi = 0xBF;
      ++j;
      ++got;
    }
    if (need > 0 && got == need) {
      key.append(name.substr(i, j - i));
    } else {
      key.append(kReplacement);
    }
    // j stops at the byte that broke the sequence, so that byte is examined again as a possible
    // start.
    i = j;
  }
  return key;
}

std::optional<FolderListing> folder_listing_nocase(const fs::path& folder) {
  DIR* handle = ::opendir(folder.c_str());
  if (!handle) return std::nullopt;
  FolderListing listing;
  while (dirent* entry = ::readdir(handle)) {
    const std::string_view name = entry->d_name;
    if (name.empty() || name == "." || name == "..") continue;
    listing.insert_or_assign(fold_name(name), std::string(name));
  }
  ::closedir(handle);
  return listing;
}

std::optional<fs::path> relative_inside(const fs::path& path, const fs::path& base) {
  Parts p = split(path), b = split(base);
  // An absolute and a relative path never match, even if they denote the same place.
  if (p.absolute != b.absolute || p.names.size() < b.names.size()) return std::nullopt;
  for (std::size_t i = 0; i < b.names.size(); ++i)
    if (p.names[i] != b.names[i]) return std::nullopt;
  // Stays empty when path and base are equal, which callers must tell apart from nullopt.
  fs::path rest;
  for (std::size_t i = b.names.size(); i < p.names.size(); ++i) rest /= p.names[i];
  return rest;
}

fs::path resolve_in_bundle(const fs::path& bundle, const fs::path& requested) {
  auto rel = relative_inside(requested, bundle);
  if (!rel || rel->empty()) return requested;
  fs::path out = bundle;
  bool first = true;
  // With the bundle at /b, /b/Data/Player/Armor01.bmd becomes /b/Data/player/armor01.bmd.
  for (const auto& element : *rel) {
    if (first) {
      out /= element;
      first = false;
      continue;
    }
    out /= engine::ascii_lower(element.native());
  }
  return out;
}

fs::path resolve_nocase_in(ListingCache& cache, const fs::path& requested,
                           std::chrono::steady_clock::time_point now) {
  // An exact spelling costs one stat and leaves the cache untouched.
  if (path_exists(requested)) return requested;
  Parts parts = split(requested);
  std::size_t n = parts.names.size();
  std::vector<std::string> missing;  // innermost first
  // Climbs to the nearest existing ancestor. If only /g/Data exists as written,
  // /g/Data/Player/Armor01.bmd leaves Armor01.bmd and Player in missing; the loop below then
  // matches Player first and looks for the file in the folder found.
  while (!path_exists(parts.prefix(n))) {
    if (n == 0) return requested;  // no existing ancestor ("" or a relative first name)
    const std::string& name = parts.names[n - 1];
    // Listings leave out the dot entries, so such a name could not be matched.
    if (name == ".." || name == ".") return requested;
    missing.push_back(name);
    --n;
  }
  fs::path dir = parts.prefix(n);
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    auto stored = find_name(cache, dir, *it, now);
    // One unmatched name gives up the whole lookup; a half-corrected path is not returned.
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
  // Opening a folder for reading succeeds, so it has to be told apart here. The size is merely a
  // hint for reserve; the loop reads until the end whatever it says.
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
      // A failed read hands back no partial content.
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
  // Any failure of the overlay copy, not just a missing file, falls through to the game file. In a
  // bundle with no variables set, Data/Player/A.bmd is tried as Overlay/player/a.bmd, then as
  // Data/player/a.bmd.
  if (auto rel = relative_inside(requested, data_dir())) {
    FileBytes overlay = read_whole_file(resolve_path_nocase(overlay_dir() / *rel));
    if (overlay.ok()) {
      // Logs the path as requested, so the log does not show which copy served it.
      record_read(requested);
      return overlay;
    }
  }
  FileBytes read = read_whole_file(resolve_path_nocase(requested));
  if (read.ok()) record_read(requested);
  return read;
}

// Reads the entire file to answer, and a success is recorded in the read log like any other read.
bool interface_file_exists(std::string_view file_name) {
  return resolve_data_file(data_dir() / "Interface" / std::string(file_name)).ok();
}

std::optional<std::string> read_log_line(const fs::path& requested, const fs::path& data,
                                         const fs::path& user) {
  // The game-data folder is tested first, so a path inside both folders is logged under "Data".
  if (auto rel = relative_inside(requested, data)) return (fs::path("Data") / *rel).generic_string();
  if (auto rel = relative_inside(requested, user)) return rel->generic_string();
  return std::nullopt;
}

}  // namespace orv::paths
