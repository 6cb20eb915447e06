#pragma once
// The window's files hold private talk: folders readable by the owner only (0700), files 0600,
// every file replaced in one step (a temporary file renamed over it), so a crash never leaves a
// half-written file behind. A file that is there but cannot be read is never written over.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orv::chatwin {

// Files larger than this are not read (the biggest history, 4,900 lines, is far below it).
inline constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

// Makes the file's folder (and missing parents) and replaces the file; the error text on failure.
std::optional<std::string> write_private_file(const std::filesystem::path& path, std::string_view bytes);

// A folder made by an older build may be open to others: owner-only again (a failure changes
// nothing).
void make_folder_private(const std::filesystem::path& folder);

// What reading a file found: its text; neither when there is no file; or why a file that is
// there could not be read (no permission, a read error, larger than kMaxFileBytes).
struct FileText {
  std::optional<std::string> text;
  std::optional<std::string> unreadable;
};
FileText read_private_text(const std::filesystem::path& path);
// The whole file; none when it is missing (quietly) or cannot be read (one log line naming `what`).
std::optional<std::string> read_small_text(const std::filesystem::path& path, std::string_view what);

}  // namespace orv::chatwin
