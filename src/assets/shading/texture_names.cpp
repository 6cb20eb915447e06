/*
 * Reads the flags hidden in stored texture names and turns such names into paths. Folder parts are
 * cut off first, so only the file name counts, and letter case is ignored throughout. The work is
 * on strings alone: whether a file exists is not checked.
 */
#include "assets/shading/texture_names.hpp"

#include "paths/folders.hpp"
#include "shell/text.hpp"

namespace orv::assets {

namespace {

std::string_view file_part(std::string_view name) {
  // Both kinds of slash separate folders, whatever the platform.
  const auto slash = name.find_last_of("/\\");
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

std::string_view stem_of(std::string_view file) {
  const auto dot = file.rfind('.');
  return dot == std::string_view::npos ? file : file.substr(0, dot);
}

}  // namespace

TexNameFlags texture_name_flags(std::string_view stored_name) {
  const std::string_view file = file_part(stored_name);
  const std::string_view stem = stem_of(file);
  TexNameFlags flags;
  flags.special_prefix =
      shell::starts_with_ascii_ignoring_case(file, "ski") || shell::starts_with_ascii_ignoring_case(file, "hair") ||
      shell::starts_with_ascii_ignoring_case(file, "level");
  // Returns before the suffix is read, so "hid_r" is hidden but doesn't get suffix_r.
  if (shell::starts_with_ascii_ignoring_case(stem, "hid")) {
    flags.hidden = true;
    return flags;
  }
  const auto underscore = stem.find('_');
  if (underscore == std::string_view::npos) return flags;
  // Counts from the first underscore: "a_b_r" yields "b_r", whose second character is no flag
  // letter, so nothing is set.
  const std::string_view suffix = stem.substr(underscore + 1);
  if (suffix.empty() || suffix.size() > 4) return flags;
  // All letters are checked before one is applied: "x_rn" sets two flags, "x_rz" none. The letter
  // s is accepted but sets nothing.
  for (char c : suffix) {
    const char l = shell::ascii_lower_char(c);
    if (l != 'h' && l != 'n' && l != 'r' && l != 's') return flags;
  }
  for (char c : suffix) {
    switch (shell::ascii_lower_char(c)) {
      case 'r': flags.suffix_r = true; break;
      case 'h': flags.hidden = true; break;
      case 'n': flags.suffix_n = true; break;
      default: break;
    }
  }
  return flags;
}

std::filesystem::path texture_path_for_model(const std::filesystem::path& folder, std::string_view stored_name) {
  const std::string_view file = file_part(stored_name);
  const auto dot = file.rfind('.');
  const std::string_view stem = dot == std::string_view::npos ? file : file.substr(0, dot);
  const std::string_view ext = dot == std::string_view::npos ? std::string_view() : file.substr(dot + 1);
  // The length test makes this an exact match. "sword.tga" becomes "sword.OZT"; other extensions,
  // or none, become ".OZJ".
  const bool tga = ext.size() == 3 && shell::starts_with_ascii_ignoring_case(ext, "tga");
  std::string name(stem);
  name += tga ? ".OZT" : ".OZJ";
  return folder / name;
}

bool ends_with_tga(std::string_view name) {
  // The size has to be tested first, as the subtraction would wrap around for shorter names.
  return name.size() >= 4 && shell::starts_with_ascii_ignoring_case(name.substr(name.size() - 4), ".tga");
}

std::filesystem::path effect_texture_path(std::string_view file_name) {
  return effect_texture_path(paths::data_dir(), file_name);
}

std::filesystem::path effect_texture_path(const std::filesystem::path& data_folder, std::string_view file_name) {
  return data_folder / "Effect" / std::string(file_name);
}

}  // namespace orv::assets
