#pragma once
// The release number of an installed copy of the client.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace orv::shell {

// The release number on a manifest's first line: "release " then an unsigned decimal (the rest
// of the line trimmed, one leading "+" allowed). Nothing when the first line is not that.
std::optional<std::uint64_t> manifest_release(std::string_view manifest_text);

// The release installed in the folder, from its "Resources/manifest.txt" (read directly, not
// through the game-data resolution); 0 when the file is missing, unreadable, not UTF-8 text or
// not a manifest.
std::uint64_t installed_release(const std::filesystem::path& folder);

}  // namespace orv::shell
