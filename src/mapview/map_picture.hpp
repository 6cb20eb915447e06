#pragma once
// The full map's picture: the world's own "World{N}/mini_map.OZT", or one generated from the
// attribute grid (blocked ground clear, its edges light, the floor striped), turned by 45 degrees
// into a 2048 x 2048 image; and the NPC and gate marks of the world's marks file.
#include "engine/core/world.hpp"
#include "mapview/map_state.hpp"
#include "orv/bytes/chain_cipher.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace orv::mapview {

// A square RGBA source of side K (rows top down) turned into 2048 x 2048 RGBA: tile (0, 0) at the
// left corner, growing x to the lower right, growing y to the upper right.
std::vector<std::uint8_t> rotate_map_picture(std::span<const std::uint8_t> pixels, std::uint32_t width, std::uint32_t height);
// 512 x 512 RGBA, two pixels per tile, from a 256 x 256 attribute grid (missing tiles blocked).
std::vector<std::uint8_t> generated_map_source(std::span<const std::uint8_t> attributes);
// The 116-byte records of a marks file, each unscrambled with the data tables' key. Without the
// key the file is refused (no marks), as every other scrambled file is.
std::vector<MapMark> read_marks_file(std::span<const std::uint8_t> bytes, const std::optional<bmd::XorKey>& key);

// 512 x 512 RGBA of a 256 x 256 hunting-area mask: inside tiles faint, their outline strong.
std::vector<std::uint8_t> roam_overlay_source(std::span<const std::uint8_t> mask);

void make_map_picture(engine::World& world);
// The automatic helper's hunting area over the picture, drawn again when the area changes.
void draw_roam_overlay(engine::World& world);

}  // namespace orv::mapview
