#pragma once
// What a texture name stored in a model says: its game texture file, and the flags its file name
// carries (a glowing "_R" suffix, hidden meshes, "_N" for no shine, skin and hair prefixes).
#include <filesystem>
#include <string_view>

namespace orv::assets {

struct TexNameFlags {
  bool suffix_r = false;
  bool hidden = false;
  bool suffix_n = false;
  bool special_prefix = false;  // "ski", "hair" or "level": skin, hair and level-dependent meshes
  friend bool operator==(const TexNameFlags&, const TexNameFlags&) = default;
};

TexNameFlags texture_name_flags(std::string_view stored_name);

// The folder joined with the name's file part, its extension "OZT" for "tga" (any case) and
// "OZJ" for anything else.
std::filesystem::path texture_path_for_model(const std::filesystem::path& folder, std::string_view stored_name);

// Whether the name ends in ".tga", letters in any case.
bool ends_with_tga(std::string_view name);

// The game-data folder's "Effect" folder joined with the file name.
std::filesystem::path effect_texture_path(std::string_view file_name);
std::filesystem::path effect_texture_path(const std::filesystem::path& data_folder, std::string_view file_name);

}  // namespace orv::assets
