#pragma once
// The guild's shared pieces: the mark and its palette, the requests, the member order, the
// creation dialog's state and the checks of a new guild's name and mark.
#include "engine/asset/handle.hpp"
#include "engine/asset/image_asset.hpp"
#include "engine/core/world.hpp"
#include "engine/image/image.hpp"
#include "guild_core/guild.hpp"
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

// The buttons of the guild windows and boxes; the payload of Tab, Row, AllyRow and Appoint.
struct Btn {
  enum class Kind : std::uint8_t {
    Create, Back, Next, Tab, Row, Out, Position, Dissolve, Release, AllyRow, AllyKick, AllyLeave, Appoint,
    RankCancel, CodeOk, CodeCancel
  };
  Kind kind = Kind::Create;
  std::uint32_t value = 0;
  friend bool operator==(const Btn&, const Btn&) = default;
};
// The variant's name, with the payload in parentheses where it has one: Tab(2).
std::string btn_text(const Btn& b);

// A colour square of the mark editor: a mark cell, a palette colour, or the picked colour.
struct Swatch {
  enum class Kind : std::uint8_t { Cell, Palette, Current };
  Kind kind = Kind::Cell;
  std::uint8_t index = 0;  // the cell 0..63 or the palette colour 0..15
};

// The picture a colour-0 (transparent) square shows: a grey cross on black, 32 x 32.
struct EmptySwatch {
  engine::Handle<engine::Image> image;
};
engine::ImageData empty_swatch_pixels();

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};
const std::array<Rgb, 16>& mark_palette();

// 64 cells as 8x8 RGBA pixels; colour 0 is fully transparent.
engine::ImageData mark_pixels(std::span<const std::uint8_t> cells);
// Nearest sampling, clamped at the edges: the mark is pixel art drawn many times its size, and a
// linear filter would blur its cells into each other (and a repeat wrap the far edge in).
engine::ImageSampler pixel_art_sampler();
// The mark's pixels added to the image assets, sampled so.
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
// Our own guild's record, when we have a guild and its information has come.
const GuildRecord* own_guild_info(const Guild& guild);

// C1 0F E1 action rank name(10): 1 gives a rank to a plain member, 2 changes it, 3 takes it away.
std::vector<std::uint8_t> rank_packet(std::uint8_t action, std::uint8_t rank, std::string_view name);
// C1 07 E5 01 02 02 00: our guild (index 512) leaves its alliance.
std::vector<std::uint8_t> leave_alliance_packet();
// C1 size 53 name(10) code: the code as typed, its first 20 bytes when it is longer.
std::vector<std::uint8_t> security_code_packet(std::string_view name, std::string_view code);
// The name of the actor with this index, or "#" and the index.
std::string player_name_of(engine::World& world, std::uint16_t index);

// An image node showing a mark (or any picture) stretched over the rectangle.
engine::Entity mark_image_node(ui::Painter& p, const engine::Handle<engine::Image>& image, ui::Rect rect, std::int32_t z);

void send_guild_packet(engine::World& world, std::vector<std::uint8_t> packet);


}  // namespace orv::guild
