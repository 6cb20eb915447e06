#pragma once
// The interface font: the install's own font file, else the system's Liberation Sans.
#include "paths/resolve.hpp"

#include <filesystem>
#include <span>
#include <string_view>

namespace orv::data {

// Folders searched for the system fallback, in order: the Fedora location first, then the
// Debian and Ubuntu ones (fonts-liberation2, fonts-liberation).
std::span<const std::filesystem::path> system_font_dirs();

// The bytes of `name` in `folder` (read overlay-first), else "LiberationSans-Bold.ttf" when the
// name contains "Bold" (exact case) or "LiberationSans-Regular.ttf" from the first system font
// folder that has it. The error is the last read's when none can be read.
paths::FileBytes font_file_path(const std::filesystem::path& folder, std::string_view name);
paths::FileBytes font_file_path_in(const std::filesystem::path& folder, std::string_view name,
                                   std::span<const std::filesystem::path> system_dirs);

}  // namespace orv::data
