/*
 * Writes and reads the chat window's small files through the engine's file calls, handing back a
 * write error as text and turning a failed read into no value.
 */
#include "chatwin/private_files.hpp"

#include "chatwin/log_target.hpp"
#include "engine/log/log.hpp"
#include "engine/os/files.hpp"

#include <system_error>

namespace orv::chatwin {

std::optional<std::string> write_private_file(const std::filesystem::path& path, std::string_view bytes) {
  if (auto made = engine::os::create_dirs(path.parent_path().string(), 0700); !made.ok()) return made.error;
  if (auto written = engine::os::write_file_atomic(path.string(), bytes, 0600); !written.ok()) return written.error;
  return std::nullopt;
}

std::optional<std::string> read_small_text(const std::filesystem::path& path, std::string_view what) {
  // With ec the check does not throw; a path that cannot be examined counts as missing.
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return std::nullopt;
  auto text = engine::os::read_text_file(path.string(), kMaxFileBytes);
  if (!text.ok()) {
    ORV_LOG(warn, kLog, "chat: {} not read: {}", what, text.error);
    return std::nullopt;
  }
  return std::move(*text.value);
}

}  // namespace orv::chatwin
