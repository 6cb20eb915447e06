/*
 * Reads the release number off the first line of a manifest; installed_release fetches the text
 * and turns each failure into 0, so a manifest that says 0 can't be told from a missing one.
 */
#include "shell/release.hpp"

#include "shell/text.hpp"

#include "engine/os/files.hpp"

#include <limits>

namespace orv::shell {

std::optional<std::uint64_t> manifest_release(std::string_view manifest_text) {
  // Without a line feed, find gives npos and the whole text counts as the line.
  std::string_view line = manifest_text.substr(0, manifest_text.find('\n'));
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  constexpr std::string_view kWord = "release ";
  if (line.size() < kWord.size() || line.substr(0, kWord.size()) != kWord) return std::nullopt;
  return parse_unsigned<std::uint64_t>(trim(line.substr(kWord.size())));
}

std::uint64_t installed_release(const std::filesystem::path& folder) {
  auto text = engine::os::read_text_file((folder / "Resources" / "manifest.txt").string(),
                                         std::numeric_limits<std::size_t>::max());
  if (!text || !is_utf8(*text)) return 0;
  return manifest_release(*text).value_or(0);
}

}  // namespace orv::shell
