#pragma once
// The player's own small files in the user folder (options, layouts, lists): read whole, and one
// that exists but cannot be read is moved aside before anything is written in its place, so the
// player's data is never written over.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace orv::paths {

struct UserFileRead {
  std::optional<std::string> text;          // the file's text; none when missing or unreadable
  std::optional<std::string> error;         // why an existing file could not be read
  std::optional<std::filesystem::path> aside;  // where an unreadable file was moved
  // The path may be written: missing, read, or moved out of the way.
  bool writable() const { return !error || aside.has_value(); }
};

// Reads the file, at most `max_bytes`. A missing file gives neither text nor error. A file that
// cannot be read (too large, no permission, not a file) is renamed to "<name>.unreadable" (or
// "<name>.unreadable.1" .. ".9" when that is taken); when even that fails, `aside` stays empty and
// the caller must not write the path in this run.
UserFileRead read_user_file(const std::filesystem::path& file, std::size_t max_bytes);

// Moves a file its reader cannot use (read whole, but not text it understands) aside as
// read_user_file does; where it went, or none when it could not be moved.
std::optional<std::filesystem::path> move_user_file_aside(const std::filesystem::path& file);

}  // namespace orv::paths
