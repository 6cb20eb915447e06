#include "touch_core/round_icons.hpp"

#include "engine/image/codec.hpp"
#include "engine/log/log.hpp"

#include <fmt/format.h>

#include <cmath>
#include <cstddef>
#include <span>
#include <string>

namespace orv::touch {
namespace {

// A round picture sheet holds a few rows of 160 px cells: a file or a picture far larger is not
// one, and is not decoded (its pixels could take gigabytes).
constexpr std::size_t kMaxFileBytes = 16u << 20;
constexpr std::uint32_t kMaxSide = 4096;

std::uint32_t big_endian(std::span<const std::uint8_t> b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

// Why the file is refused before decoding, or nothing.
std::string refusal(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > kMaxFileBytes) return fmt::format("{} bytes, more than {}", bytes.size(), kMaxFileBytes);
  // A PNG names its size in its first chunk (IHDR): width and height at bytes 16 and 20.
  if (engine::sniff_image(bytes) == engine::ImageFileType::png && bytes.size() >= 24) {
    const std::uint32_t w = big_endian(bytes, 16), h = big_endian(bytes, 20);
    if (w > kMaxSide || h > kMaxSide) return fmt::format("{}x{} pixels, more than {} on a side", w, h, kMaxSide);
  }
  return {};
}

}  // namespace

std::filesystem::path round_icon_path(const std::filesystem::path& hd_folder, std::string_view sheet) {
  const std::string_view stem = sheet.substr(0, sheet.find('.'));
  return hd_folder / "Interface" / ("round_" + std::string(stem) + ".png");
}

std::optional<std::pair<engine::Handle<engine::Image>, engine::ImageRect>> make_round_icons(
    RoundIcons& icons, engine::Assets<engine::Image>& images, std::string_view sheet, int x, int y,
    const std::filesystem::path& hd_folder, const ReadFile& read) {
  auto it = icons.sheets.find(sheet);
  if (it == icons.sheets.end()) {
    std::optional<engine::Handle<engine::Image>> entry;
    const std::filesystem::path path = round_icon_path(hd_folder, sheet);
    if (const auto bytes = read(path)) {
      if (const std::string refused = refusal(*bytes); !refused.empty()) {
        ORV_LOG(warn, "orv_client::touch_hud", "touch_hud: round skill pictures {} refused: {}", path.string(), refused);
      } else if (engine::DecodeResult decoded = engine::decode_image(*bytes)) {
        entry = images.add(engine::image_from(std::move(*decoded.image), engine::TextureFormat::rgba8_srgb));
        ORV_LOG(info, "orv_client::touch_hud", "touch_hud: round skill pictures {}", path.string());
      } else {
        ORV_LOG(warn, "orv_client::touch_hud", "touch_hud: round skill pictures {} don't decode: {}", path.string(), decoded.error);
      }
    }
    it = icons.sheets.emplace(std::string(sheet), std::move(entry)).first;
  }
  if (!it->second) return std::nullopt;
  const float col = std::round(static_cast<float>(x) / 60.0f), row = std::round(static_cast<float>(y) / 84.0f);
  return std::pair{*it->second, engine::ImageRect{{col * 160.0f, row * 160.0f}, {(col + 1.0f) * 160.0f, (row + 1.0f) * 160.0f}}};
}

}  // namespace orv::touch
