#pragma once
// Small pictures drawn in code at start-up (the selection's page arrow) and the reader of one
// guild record.
#include "engine/asset/handle.hpp"
#include "engine/asset/image_asset.hpp"
#include "engine/core/world.hpp"
#include "engine/image/image.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace orv::login {

// The right-pointing chevron of the selection's page buttons, 20 x 34, sRGB.
engine::ImageData select_arrow_pixels();
struct SelectArrow {
  engine::Handle<engine::Image> image;
};
// Start-up: makes the picture and keeps it as SelectArrow.
void make_select_arrow(engine::World& world);

// Record `index` of a guild-list buffer (8-byte head, then 41-byte records): its first byte, the
// 64 mark cells (two 4-bit colour indices a byte, high nibble first) and the name (up to 8
// bytes, ended by the first zero, read as the server's other names are). Nothing when the record
// does not lie wholly in the buffer. The guild window reads its alliance list with it.
struct GuildRecord {
  std::uint8_t first = 0;
  std::array<std::uint8_t, 64> cells{};
  std::string name;
};
std::optional<GuildRecord> parse_guild_record(std::size_t index, std::span<const std::uint8_t> buffer);

}  // namespace orv::login
