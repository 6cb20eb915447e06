/*
 * Converts a guild mark between its forms and holds the helpers that the guild systems share. A
 * mark is 64 cells in rows of eight, each cell a palette index, and it travels as 32 bytes with
 * two cells to a byte. unpack_mark and pack_mark cross between those forms, while mark_pixels and
 * draw_mark turn cells into colours through mark_palette. For a new guild, creation_refusal runs
 * first and create_guild_packet then builds the bytes that send_guild_packet passes on.
 */
#include "guild_play/guild_core.hpp"

#include "actors/actor.hpp"
#include "assets/textures.hpp"
#include "engine/asset/assets.hpp"
#include "net/server.hpp"
#include "net/wire.hpp"

#include <algorithm>

namespace orv::guild {

// Entries 0 and 1 are both black: index 0 stands for a clear cell and is never shown in its
// colour, so index 1 is the opaque black.
const std::array<Rgb, 16>& mark_palette() {
  static const std::array<Rgb, 16> kPalette{{{0, 0, 0},       {0, 0, 0},     {128, 128, 128}, {255, 255, 255},
                                             {255, 0, 0},     {255, 128, 0}, {255, 255, 0},   {128, 255, 0},
                                             {0, 255, 0},     {0, 255, 128}, {0, 255, 255},   {0, 128, 255},
                                             {0, 0, 255},     {128, 0, 255}, {255, 0, 255},   {255, 0, 128}}};
  return kPalette;
}

engine::ImageData mark_pixels(std::span<const std::uint8_t> cells) {
  engine::ImageData image = engine::make_image(8, 8, engine::ImageFormat::rgba8);
  for (std::size_t k = 0; k < 64; ++k) {
    // The modulo keeps the palette index in range, and a list shorter than 64 leaves the remaining
    // pixels clear.
    const std::uint8_t v = k < cells.size() ? cells[k] % 16 : 0;
    const Rgb c = mark_palette()[v];
    image.pixels[4 * k] = c.r;
    image.pixels[4 * k + 1] = c.g;
    image.pixels[4 * k + 2] = c.b;
    image.pixels[4 * k + 3] = v == 0 ? 0 : 255;
  }
  return image;
}

engine::Handle<engine::Image> mark_image(engine::World& world, std::span<const std::uint8_t> cells) {
  auto& images = world.init_resource<engine::Assets<engine::Image>>();
  return images.add(assets::texture_image(mark_pixels(cells), assets::game_sampler(true)));
}

// Cells missing from a short input stay 0. The byte 0x1B gives the cells 1 and 11.
std::vector<std::uint8_t> unpack_mark(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> cells(64, 0);
  for (std::size_t i = 0; i < 32 && i < bytes.size(); ++i) {
    cells[2 * i] = bytes[i] >> 4;
    cells[2 * i + 1] = bytes[i] & 0x0F;
  }
  return cells;
}

// Cells above 15 lose their high bits here, since a cell has just four bits on the wire.
std::array<std::uint8_t, 32> pack_mark(std::span<const std::uint8_t, 64> cells) {
  std::array<std::uint8_t, 32> bytes{};
  for (std::size_t i = 0; i < 32; ++i)
    bytes[i] = static_cast<std::uint8_t>(((cells[2 * i] & 0x0F) << 4) | (cells[2 * i + 1] & 0x0F));
  return bytes;
}

std::vector<std::uint8_t> guild_info_request(std::uint32_t number) {
  std::vector<std::uint8_t> p{0xC1, 0x08, 0x66, 0x00};
  // The number goes out lowest byte first: 258 becomes 02 01 00 00. These four bytes bring the
  // packet to the 8 that its second byte states.
  for (int i = 0; i < 4; ++i) p.push_back(static_cast<std::uint8_t>(number >> (8 * i)));
  return p;
}

std::vector<std::uint8_t> create_guild_packet(std::string_view name, std::span<const std::uint8_t, 64> cells) {
  // 0x2C is 44, the sum of 4 header bytes, 8 for the name and 32 for the mark. A change to any of
  // these widths must change this byte too.
  std::vector<std::uint8_t> p{0xC1, 0x2C, 0x55, 0x00};
  const std::vector<std::uint8_t> padded = net::zero_padded(name, 8);
  p.insert(p.end(), padded.begin(), padded.end());
  const auto mark = pack_mark(cells);
  p.insert(p.end(), mark.begin(), mark.end());
  return p;
}

// The first failed check decides the text. An empty name passes the character test, as there is no
// character to fail it, and is then refused with 390 for its length.
std::uint32_t creation_refusal(std::string_view name, std::span<const std::uint8_t, 64> cells) {
  const bool plain = std::ranges::all_of(name, [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  });
  if (!plain) return 391;
  if (name.size() < 4) return 390;
  if (std::ranges::all_of(cells, [](std::uint8_t c) { return c == 0; })) return 426;
  return 0;
}

void rank_order(std::vector<RosterMember>& members) {
  const auto rank = [](std::uint8_t role) {
    switch (role) {
      case kGuildMaster: return 0;
      case kOfficerHigh: return 1;
      case kOfficerLow: return 2;
      default: return 3;
    }
  };
  // The sort must be stable, because members of equal rank keep the order they came in.
  std::ranges::stable_sort(members, {}, [&](const RosterMember& m) { return rank(m.role); });
}

// Clears what belongs to our own guild. The players in view, the guild records and the pending
// requests stay, since they concern other players too.
void forget_own_guild(Guild& g) {
  g.hero_in_guild = false;
  g.hero_guild_id = 0;
  g.hero_status = 0;
  g.rival.clear();
  g.roster.clear();
  g.score = 0;
  g.list_ok = false;
  g.alliance.clear();
  g.war.reset();
  g.hostile_name.reset();
  g.notices.clear();
}

std::string player_name_of(engine::World& world, std::uint16_t index) {
  if (const auto* actors = world.get_resource<actors::Actors>())
    if (const auto e = actors->find(index))
      if (const auto* a = world.get<actors::Actor>(*e)) return a->name;
  return "#" + std::to_string(index);
}

void draw_mark(ui::Painter& p, std::span<const std::uint8_t> cells, float x, float y, float size, std::int32_t z) {
  // At size 48 a cell is 6 wide, and cell 10 lands in column 2 of row 1.
  const float cell = size / 8.0f;
  for (std::size_t k = 0; k < 64 && k < cells.size(); ++k) {
    const std::uint8_t v = cells[k] % 16;
    if (v == 0) continue;
    const Rgb c = mark_palette()[v];
    p.fill({x + cell * static_cast<float>(k % 8), y + cell * static_cast<float>(k / 8), cell, cell},
           engine::Color::srgba_u8(c.r, c.g, c.b, 255), z);
  }
}

void send_guild_packet(engine::World& world, std::vector<std::uint8_t> packet) {
  // Without a server resource the packet is dropped silently.
  if (const auto* server = world.get_resource<net::Server>()) net::send_packet(*server, std::move(packet));
}

}  // namespace orv::guild
