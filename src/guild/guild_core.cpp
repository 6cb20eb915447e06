/*
 * Holds the parts the guild windows and marks share: pictures from mark cells, packet builders,
 * and small rules on names, ranks and the hero's own guild. A mark is 64 cells of 4 bits each;
 * unpack_mark and pack_mark convert it to and from its 32-byte form, and mark_image turns the
 * cells into a texture. The packet builders only return bytes, and send_guild_packet hands them to
 * the server.
 */
#include "guild/guild_core.hpp"

#include "actors/actor.hpp"
#include "assets/shading/textures.hpp"
#include "engine/asset/assets.hpp"
#include "net/server.hpp"
#include "net/wire.hpp"

#include <algorithm>
#include <cstdlib>

namespace orv::guild {

// Entries 0 and 1 are both black; what tells them apart is the alpha in mark_pixels, where only 0
// is see-through.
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
    // Cells that are missing count as empty, and larger values wrap into the palette: 20 % 16 = 4
    // gives opaque red.
    const std::uint8_t v = k < cells.size() ? cells[k] % 16 : 0;
    const Rgb c = mark_palette()[v];
    image.pixels[4 * k] = c.r;
    image.pixels[4 * k + 1] = c.g;
    image.pixels[4 * k + 2] = c.b;
    image.pixels[4 * k + 3] = v == 0 ? 0 : 255;
  }
  return image;
}

engine::ImageSampler pixel_art_sampler() {
  engine::ImageSampler s;
  s.mag_filter = s.min_filter = s.mipmap_filter = engine::ImageFilter::nearest;
  return s;  // clamped at the edges: a repeat would bleed the opposite edge's cells in
}

// Each call adds another image to the assets, so a caller should keep the handle instead of asking
// again for the same mark.
engine::Handle<engine::Image> mark_image(engine::World& world, std::span<const std::uint8_t> cells) {
  auto& images = world.init_resource<engine::Assets<engine::Image>>();
  return images.add(assets::texture_image(mark_pixels(cells), pixel_art_sampler()));
}

engine::ImageData empty_swatch_pixels() {
  engine::ImageData image = engine::make_image(32, 32, engine::ImageFormat::rgba8);
  for (int i = 0; i < 32; ++i)
    for (int j = 0; j < 32; ++j) {
      // Draws both diagonals as a grey cross about three pixels wide on opaque black. In row 0 the
      // grey columns are 0, 1, 30 and 31.
      const bool cross = std::abs(i - j) <= 1 || std::abs(i + j - 31) <= 1;
      const std::size_t at = 4 * (32 * static_cast<std::size_t>(i) + static_cast<std::size_t>(j));
      const std::uint8_t v = cross ? 128 : 0;
      image.pixels[at] = image.pixels[at + 1] = image.pixels[at + 2] = v;
      image.pixels[at + 3] = 255;
    }
  return image;
}

std::string btn_text(const Btn& b) {
  // Indexed by the value of the Kind, so the names must stand in the order of the enum, and a new
  // Kind needs its name at the same place.
  static constexpr std::array<std::string_view, 16> kNames{
      "Create", "Back",      "Next",     "Tab",      "Row",       "Out",        "Position", "Dissolve",
      "Release", "AllyRow", "AllyKick", "AllyLeave", "Appoint", "RankCancel", "CodeOk",   "CodeCancel"};
  const std::string_view name = kNames[static_cast<std::size_t>(b.kind)];
  switch (b.kind) {
    case Btn::Kind::Tab:
    case Btn::Kind::Row:
    case Btn::Kind::AllyRow:
    case Btn::Kind::Appoint: return std::string(name) + "(" + std::to_string(b.value) + ")";
    default: return std::string(name);
  }
}

// The high half of a byte is the first cell: 0x4F gives 4 and 15. Short input leaves the remaining
// cells at 0, and bytes past the 32nd are ignored.
std::vector<std::uint8_t> unpack_mark(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> cells(64, 0);
  for (std::size_t i = 0; i < 32 && i < bytes.size(); ++i) {
    cells[2 * i] = bytes[i] >> 4;
    cells[2 * i + 1] = bytes[i] & 0x0F;
  }
  return cells;
}

// The reverse of unpack_mark: 4 and 15 become 0x4F. Only the low four bits of a cell count, so a
// larger value cannot spill into its neighbour.
std::array<std::uint8_t, 32> pack_mark(std::span<const std::uint8_t, 64> cells) {
  std::array<std::uint8_t, 32> bytes{};
  for (std::size_t i = 0; i < 32; ++i)
    bytes[i] = static_cast<std::uint8_t>(((cells[2 * i] & 0x0F) << 4) | (cells[2 * i + 1] & 0x0F));
  return bytes;
}

std::vector<std::uint8_t> guild_info_request(std::uint32_t number) {
  std::vector<std::uint8_t> p{0xC1, 0x08, 0x66, 0x00};
  // The number goes low byte first, 0x01020304 as 04 03 02 01, unlike the player indices in the
  // other guild packets, which go high byte first.
  for (int i = 0; i < 4; ++i) p.push_back(static_cast<std::uint8_t>(number >> (8 * i)));
  return p;
}

std::vector<std::uint8_t> create_guild_packet(std::string_view name, std::span<const std::uint8_t, 64> cells) {
  // The length byte is fixed at 0x2C = 44, made up of 4 header bytes, 8 for the name and 32 for
  // the mark.
  std::vector<std::uint8_t> p{0xC1, 0x2C, 0x55, 0x00};
  const std::vector<std::uint8_t> padded = net::zero_padded(name, 8);
  p.insert(p.end(), padded.begin(), padded.end());
  const auto mark = pack_mark(cells);
  p.insert(p.end(), mark.begin(), mark.end());
  return p;
}

// Returns 0 when nothing speaks against the guild, otherwise the number of the first reason found.
// The order counts: "ab!" gives 391 for its character, not 390 for its length. An empty name
// passes the character test and gives 390.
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
  // The sort is stable, so members of equal rank keep the order they came in: roles 0, 32, 128, 0
  // become 128, 32, 0, 0.
  std::ranges::stable_sort(members, {}, [&](const RosterMember& m) { return rank(m.role); });
}

// Clears only what concerns the hero's own guild; the members in view and the guild records stay,
// since marks on other characters still need them.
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
  g.notices.clear();
}

// Null both without a guild and while its record is not there yet, so callers must check. The
// pointer leads into the guilds map and must not be kept beyond the erasing of that record.
const GuildRecord* own_guild_info(const Guild& g) {
  if (!g.hero_in_guild) return nullptr;
  const auto it = g.guilds.find(g.hero_guild_id);
  return it == g.guilds.end() ? nullptr : &it->second;
}

std::vector<std::uint8_t> rank_packet(std::uint8_t action, std::uint8_t rank, std::string_view name) {
  std::vector<std::uint8_t> p{0xC1, 0x0F, 0xE1, action, rank};
  std::vector<std::uint8_t> padded = net::zero_padded(name, 10);
  // Cuts a name longer than 10 bytes, which keeps the total at 5 + 10 = 15 = 0x0F.
  padded.resize(10);
  p.insert(p.end(), padded.begin(), padded.end());
  return p;
}

// The same layout as relationship_request with kind 1 and type 2, and with 02 00 in the place of
// the index.
std::vector<std::uint8_t> leave_alliance_packet() { return {0xC1, 0x07, 0xE5, 0x01, 0x02, 0x02, 0x00}; }

std::vector<std::uint8_t> security_code_packet(std::string_view name, std::string_view code) {
  std::vector<std::uint8_t> p{0xC1, 0x00, 0x53};
  std::vector<std::uint8_t> padded = net::zero_padded(name, 10);
  padded.resize(10);
  p.insert(p.end(), padded.begin(), padded.end());
  // The server compares the bytes it is given: a longer code goes as its first 20 bytes, as the
  // code was set, even where that cuts a character in two.
  const std::string_view cut = code.substr(0, std::min<std::size_t>(code.size(), 20));
  p.insert(p.end(), cut.begin(), cut.end());
  // Set last because the code's length varies: a code of 10 bytes gives 3 + 10 + 10 = 23. The
  // longest packet is 33 bytes, so one byte is enough.
  p[1] = static_cast<std::uint8_t>(p.size());
  return p;
}

// Falls back to the number when the player is not in view, for example "#300".
std::string player_name_of(engine::World& world, std::uint16_t index) {
  if (const auto* actors = world.get_resource<actors::Actors>())
    if (const auto e = actors->find(index))
      if (const auto* a = world.get<actors::Actor>(*e)) return a->name;
  return "#" + std::to_string(index);
}

engine::Entity mark_image_node(ui::Painter& p, const engine::Handle<engine::Image>& image, ui::Rect rect, std::int32_t z) {
  engine::ImageNode node;
  node.image = image;
  node.image_mode = engine::NodeImageMode::stretch();
  return p.spawn_node(canvas::Virt::from_rect(rect.x, rect.y, rect.w, rect.h), z).insert(std::move(node)).id();
}

// Without a server the packet is dropped silently, and the caller cannot tell.
void send_guild_packet(engine::World& world, std::vector<std::uint8_t> packet) {
  if (const auto* server = world.get_resource<net::Server>()) net::send_packet(*server, std::move(packet));
}

}  // namespace orv::guild
