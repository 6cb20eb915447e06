/*
 * Loads a font by trying the requested file first and then one Liberation Sans face in each system
 * folder in turn. font_file_path supplies the standard folders; font_file_path_in takes them from
 * its caller.
 */
#include "orv/images/font_file.hpp"

#include <array>
#include <system_error>

namespace orv::data {

std::span<const std::filesystem::path> system_font_dirs() {
  static const std::array<std::filesystem::path, 3> dirs = {
      "/usr/share/fonts/liberation", "/usr/share/fonts/truetype/liberation2", "/usr/share/fonts/truetype/liberation"};
  return dirs;
}

paths::FileBytes font_file_path_in(const std::filesystem::path& folder, std::string_view name,
                                   std::span<const std::filesystem::path> system_dirs) {
  paths::FileBytes own = paths::resolve_data_file(folder / name);
  if (own.ok()) return own;
  const char* fallback =
      name.find("Bold") != std::string_view::npos ? "LiberationSans-Bold.ttf" : "LiberationSans-Regular.ttf";
  // Preset so that an empty system_dirs still returns an error. Otherwise each failed read
  // replaces it, and the error of the requested file itself is not passed on.
  paths::FileBytes last;
  last.error = std::make_error_code(std::errc::no_such_file_or_directory);
  for (const std::filesystem::path& dir : system_dirs) {
    last = paths::read_whole_file(dir / fallback);
    if (last.ok()) return last;
  }
  return last;
}

paths::FileBytes font_file_path(const std::filesystem::path& folder, std::string_view name) {
  return font_file_path_in(folder, name, system_font_dirs());
}

}  // namespace orv::data
