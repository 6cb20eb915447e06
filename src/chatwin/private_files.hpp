#pragma once
// The window's files hold private talk: folders readable by the owner only (0700), files 0600,
// every file replaced in one step (a temporary file renamed over it), so a crash never leaves a
// half-written file behind.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orv::chatwin {

// Files larger than this are not read (the biggest history, 4,900 lines, is far below it).
inline constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

// Makes the file's folder (and missing parents) and replaces the file; the error text on failure.
std::optional<std::string> write_private_file(const std::filesystem::path& path, std::string_view bytes);
// The whole file; none when it is missing (quietly) or cannot be read (one log line naming `what`).
std::optional<std::string> read_small_text(const std::filesystem::path& path, std::string_view what);

}  // namespace orv::chatwin
