#pragma once
// Round versions of the skill icons for the touch buttons: one picture per icon sheet,
// "round_<stem>.png" in the high-resolution Interface folder, with 160 x 160 cells laid out like
// the sheet's 60 x 84 cells. Each sheet's file is read once; a missing one is remembered too.
#include "engine/asset/assets.hpp"
#include "engine/asset/handle.hpp"
#include "engine/asset/image_asset.hpp"
#include "engine/ui/image_node.hpp"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orv::touch {

struct RoundIcons {
  std::map<std::string, std::optional<engine::Handle<engine::Image>>, std::less<>> sheets;
};

// The file's bytes, or nothing when it is not there or cannot be read.
using ReadFile = std::function<std::optional<std::vector<std::uint8_t>>(const std::filesystem::path&)>;

// The round picture file of an icon sheet ("newui_skill.OZJ" -> <folder>/Interface/round_newui_skill.png).
std::filesystem::path round_icon_path(const std::filesystem::path& hd_folder, std::string_view sheet);

// The round picture and the cell in it for the sheet cell whose top-left corner is (x, y).
std::optional<std::pair<engine::Handle<engine::Image>, engine::ImageRect>> make_round_icons(
    RoundIcons& icons, engine::Assets<engine::Image>& images, std::string_view sheet, int x, int y,
    const std::filesystem::path& hd_folder, const ReadFile& read);

}  // namespace orv::touch
