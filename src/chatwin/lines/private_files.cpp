/*
 * Writes and reads whole files and hands failures back as error text. For a write an empty result
 * means success. For a read, FileText keeps missing and unreadable apart, while read_small_text
 * folds both into none, so code that must not overwrite an unreadable file has to start from
 * read_private_text.
 */
#include "chatwin/lines/private_files.hpp"

#include "chatwin/log_target.hpp"
#include "engine/log/log.hpp"
#include "engine/os/files.hpp"

#include <sys/stat.h>

#include <system_error>

namespace orv::chatwin {

std::optional<std::string> write_private_file(const std::filesystem::path& path, std::string_view bytes) {
  if (auto made = engine::os::create_dirs(path.parent_path().string(), 0700); !made.ok()) return made.error;
  if (auto written = engine::os::write_file_atomic(path.string(), bytes, 0600); !written.ok()) return written.error;
  return std::nullopt;
}

void make_folder_private(const std::filesystem::path& folder) { (void)::chmod(folder.c_str(), 0700); }

FileText read_private_text(const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  // Tested before `ec`, which a missing file can set as well; the other way round an absent file
  // would be reported as unreadable.
  if (status.type() == std::filesystem::file_type::not_found) return {};
  if (ec) return {std::nullopt, ec.message()};
  // A pipe would hold the read up for ever; a folder is no file either.
  if (status.type() != std::filesystem::file_type::regular) return {std::nullopt, "not a plain file"};
  auto text = engine::os::read_text_file(path.string(), kMaxFileBytes);
  if (!text.ok()) return {std::nullopt, text.error};
  return {std::move(*text.value), std::nullopt};
}

std::optional<std::string> read_small_text(const std::filesystem::path& path, std::string_view what) {
  FileText read = read_private_text(path);
  if (read.unreadable) ORV_LOG(warn, kLog, "chat: {} not read: {}", what, *read.unreadable);
  return std::move(read.text);
}

}  // namespace orv::chatwin
