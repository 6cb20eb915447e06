#pragma once
// Game data holding the ancient set tables, for a test whose process reads them once (a death
// test's own process): the kinds of groups 7 to 11 at index 2 make set 3, of five pieces; its
// first tier gives option 0 (+5), its full set option 7 (+9). The hero wears four pieces, so a
// lit tier row would be blue; the game text of option 0 reads "Strength +%d".
#include "engine/core/world.hpp"
#include "engine/ui/text.hpp"
#include "fixtures/item_set_writer.hpp"
#include "inventory/inventory.hpp"
#include "item_info/desc_lines.hpp"
#include "item_info/game_text.hpp"
#include "items/item.hpp"
#include "orv/bytes/chain_cipher.hpp"
#include "shell/test_env.hpp"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace test_support {

inline constexpr std::string_view kSetTierRow = "Strength +5";

inline orv::items::Item set_piece(std::uint8_t group) {
  orv::items::Item it;
  it.group = group;
  it.index = 2;
  it.durability = 30;
  it.ancient_set = 1;
  return it;
}

// Writes the two set files under `data`, points the data and overlay folders at it and installs
// the set row's game text. False when the data key setting is unusable.
inline bool use_set_tables(const orv::test::TempDir& data, orv::test::ScopedEnv& env) {
  const std::optional<orv::bmd::XorKey> key = orv::bmd::data_xor_key_from_settings();
  if (!key) return false;
  std::map<std::uint32_t, std::pair<std::uint8_t, std::uint8_t>> kinds;
  for (std::uint32_t group = 7; group <= 11; ++group) kinds[group * 512 + 2] = {3, 0};
  orv::fixtures::FxItemSet set;
  set.number = 3;
  set.name = "Warden";
  set.tier_numbers[0] = 0;
  set.tier_values[0] = 5;
  set.full_numbers[0] = 7;
  set.full_values[0] = 9;
  const auto types = orv::fixtures::item_set_type_file(kinds, *key);
  const auto options = orv::fixtures::item_set_option_file(std::span(&set, 1), *key);
  data.write("Local/ItemSetType.bmd", std::string_view(reinterpret_cast<const char*>(types.data()), types.size()));
  data.write("Local/Eng/ItemSetOption_Eng.bmd", std::string_view(reinterpret_cast<const char*>(options.data()), options.size()));
  env.set("ORV_DATA", data.path().string()).set("ORV_OVERLAY", data.path().string()).unset("ORV_BUNDLE_DATA").unset("ORV_CONTENT");
  return orv::item_info::provide_game_text_table({{950, "Strength +%d"}});
}

// Runs `check` with the set tables in place (in the test's own process); true when it holds.
template <class Check>
bool with_set_tables(Check check) {
  orv::test::TempDir data;
  orv::test::ScopedEnv env;
  const bool ok = use_set_tables(data, env) && check();
  std::filesystem::remove_all(data.path());  // the process exits without destructors
  return ok;
}

// Four pieces worn: the helm, the armour, the pants and the gloves.
inline void wear_four_pieces(orv::inventory::Inventory& inventory) {
  for (std::uint8_t slot = 2; slot <= 5; ++slot) inventory.items[slot] = set_piece(static_cast<std::uint8_t>(slot + 5));
}

// Whether a drawn line reads the set's tier row, in the grey of an unlit set row (palette code 5).
inline bool set_row_drawn_grey(engine::World& world) {
  std::optional<engine::Color> colour;
  for (auto [e, line, drawn] : world.query<const engine::Text, const engine::TextColor>())
    if (line.text == kSetTierRow) colour = drawn.color;
  const orv::items::Rgb8 grey = orv::item_info::desc_line_colours(5).text;
  const bool ok = colour && *colour == engine::Color::linear_rgb(grey.r / 255.0f, grey.g / 255.0f, grey.b / 255.0f);
  if (!ok) std::fprintf(stderr, "the set row %s\n", colour ? "is lit" : "is not shown");
  return ok;
}

}  // namespace test_support
