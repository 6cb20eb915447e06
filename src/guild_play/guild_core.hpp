#pragma once
// The guild's shared pieces: the mark and its palette, the requests, the member order, the
// creation dialog's state and the checks of a new guild's name and mark.
#include "engine/asset/handle.hpp"
#include "engine/asset/image_asset.hpp"
#include "engine/core/world.hpp"
#include "engine/image/image.hpp"
#include "guild/guild.hpp"
#include "ui/painter.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv::guild {

inline constexpr const char* kLog = "orv_client::guild";

// The creation dialog: the mark's cells, its picture, the page and the picked colour.
struct Maker {
  std::array<std::uint8_t, 64> cells{};
  std::optional<engine::Handle<engine::Image>> image;
  std::uint8_t step = 1;  // 1 introduction, 2 name and mark, 3 confirmation
  std::uint8_t colour = 1;
  bool demo = false;
  friend bool operator==(const Maker&, const Maker&) = default;
};

// A text field that takes the keyboard on the next frame.
struct FocusNext {
  std::optional<std::pair<std::string, std::string>> field;  // (pane, field)
};

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};
const std::array<Rgb, 16>& mark_palette();

// 64 cells as 8x8 RGBA pixels; colour 0 is fully transparent.
engine::ImageData mark_pixels(std::span<const std::uint8_t> cells);
// The same added to the image assets (nearest sampling: the mark is pixel art).
engine::Handle<engine::Image> mark_image(engine::World& world, std::span<const std::uint8_t> cells);
// The wire's 32 bytes (first cell in the high nibble) as 64 cells, and back.
std::vector<std::uint8_t> unpack_mark(std::span<const std::uint8_t> bytes);
std::array<std::uint8_t, 32> pack_mark(std::span<const std::uint8_t, 64> cells);

std::vector<std::uint8_t> guild_info_request(std::uint32_t number);
inline std::vector<std::uint8_t> members_request() { return {0xC1, 0x03, 0x52}; }
inline std::vector<std::uint8_t> alliance_request() { return {0xC1, 0x03, 0xE9}; }
// C1 2C 55 00, the name (8 bytes, NUL-padded), the mark (32 bytes).
std::vector<std::uint8_t> create_guild_packet(std::string_view name, std::span<const std::uint8_t, 64> cells);

// The game text that refuses a new guild's name or mark, or 0 when both are fine: 391 for a
// character other than an ASCII letter or digit, 390 below 4 bytes, 426 for an empty mark.
std::uint32_t creation_refusal(std::string_view name, std::span<const std::uint8_t, 64> cells);

// Sorted by rank: masters, then 64, then 32, then the rest, each in the server's order.
void rank_order(std::vector<RosterMember>& members);
void forget_own_guild(Guild& guild);
// The name of the actor with this index, or "#" and the index.
std::string player_name_of(engine::World& world, std::uint16_t index);

// Draws a mark of 64 cells as 8 x 8 squares filling (x, y, size, size); colour 0 stays clear.
void draw_mark(ui::Painter& p, std::span<const std::uint8_t> cells, float x, float y, float size, std::int32_t z);

void send_guild_packet(engine::World& world, std::vector<std::uint8_t> packet);


}  // namespace orv::guild
