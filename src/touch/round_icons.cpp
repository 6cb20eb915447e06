/*
 * Gives the image handle and the pixel rect of one round skill picture. A sheet's PNG is read and
 * decoded the first time it is asked for and kept in RoundIcons under the sheet's name; later
 * calls only work out the rect.
 */
#include "touch/round_icons.hpp"

#include "engine/image/codec.hpp"
#include "engine/log/log.hpp"

#include <cmath>

namespace orv::touch {

std::filesystem::path round_icon_path(const std::filesystem::path& hd_folder, std::string_view sheet) {
  // The stem ends at the first dot; a name without one is kept whole, as find then gives npos.
  const std::string_view stem = sheet.substr(0, sheet.find('.'));
  return hd_folder / "Interface" / ("round_" + std::string(stem) + ".png");
}

std::optional<std::pair<engine::Handle<engine::Image>, engine::ImageRect>> make_round_icons(
    RoundIcons& icons, engine::Assets<engine::Image>& images, std::string_view sheet, int x, int y,
    const std::filesystem::path& hd_folder, const ReadFile& read) {
  auto it = icons.sheets.find(sheet);
  if (it == icons.sheets.end()) {
    // Stays empty when reading or decoding fails, and is stored all the same, so a bad sheet is
    // not tried again.
    std::optional<engine::Handle<engine::Image>> entry;
    const std::filesystem::path path = round_icon_path(hd_folder, sheet);
    if (const auto bytes = read(path)) {
      if (engine::DecodeResult decoded = engine::decode_image(*bytes)) {
        entry = images.add(engine::image_from(std::move(*decoded.image), engine::TextureFormat::rgba8_srgb));
        ORV_LOG(info, "orv_client::touch_hud", "touch_hud: round skill pictures {}", path.string());
      }
    }
    it = icons.sheets.emplace(std::string(sheet), std::move(entry)).first;
  }
  if (!it->second) return std::nullopt;
  // Source cells are 60 by 84, round ones 160 square: x 120, y 84 is column 2, row 1, so the rect
  // runs from (320, 160) to (480, 320).
  const float col = std::round(static_cast<float>(x) / 60.0f), row = std::round(static_cast<float>(y) / 84.0f);
  return std::pair{*it->second, engine::ImageRect{{col * 160.0f, row * 160.0f}, {(col + 1.0f) * 160.0f, (row + 1.0f) * 160.0f}}};
}

}  // namespace orv::touch
