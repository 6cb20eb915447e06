/*
 * Reads a small file whole and, when an existing one cannot be read, renames it to the first free
 * side name, so one call settles both the text and whether the path may be written.
 */
#include "paths/user_files.hpp"

#include "engine/os/files.hpp"

#include <string>
#include <system_error>

namespace orv::paths {

std::optional<std::filesystem::path> move_user_file_aside(const std::filesystem::path& file) {
  for (int n = 0; n < 10; ++n) {
    std::filesystem::path side = file;
    side += n == 0 ? std::string(".unreadable") : ".unreadable." + std::to_string(n);
    std::error_code ec;
    // symlink_status looks at the name itself, so even a dangling link counts as taken; rename
    // could otherwise replace what is there.
    if (std::filesystem::exists(std::filesystem::symlink_status(side, ec))) continue;
    std::filesystem::rename(file, side, ec);
    if (!ec) return side;
    return std::nullopt;
  }
  return std::nullopt;
}

UserFileRead read_user_file(const std::filesystem::path& file, std::size_t max_bytes) {
  UserFileRead out;
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return out;
  auto got = engine::os::read_text_file(file.string(), max_bytes);
  if (got) {
    out.text = std::move(*got);
    return out;
  }
  out.error = got.error;
  out.aside = move_user_file_aside(file);
  return out;
}

}  // namespace orv::paths
