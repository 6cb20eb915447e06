// Every reader of a game-data table or data file: the first byte picks the reader (mod the count
// of readers), the rest is the file. What a reader returns is used the way its callers use it
// (looked up, formatted, posed), so the values it lets through reach the code that follows them.
//   0 buff effects "Local/Eng/BuffEffect_eng.bmd"       7 map objects "World{N}/EncTerrain{N}.obj"
//   1 monster skills "Local/MonsterSkill.bmd"           8 a language file (key = text lines)
//   2 skill table and skill names "skill_eng.bmd"       9 "loader.txt"
//   3 game texts "Local/Eng/text_eng.bmd"              10 cash-shop catalogue lines
//   4 harmony options "JewelOfHarmonyOption_eng.bmd"   11 an item as JSON (web answers)
//   5 item set tables "ItemSetType.bmd" + option file  12 a picture (PNG, JPEG) as the boot and
//   6 an item record and the add-option table             texture readers decode it
//                                                      13 a sound file (WAV, Ogg Vorbis, MP3)
#include "engine/audio/decode.hpp"
#include "engine/image/codec.hpp"
#include "engine/log/log.hpp"
#include "i18n/text_table.hpp"
#include "item_info/buff_effects.hpp"
#include "item_info/game_text.hpp"
#include "item_info/set_options.hpp"
#include "item_info/skill_names.hpp"
#include "items/item_sets.hpp"
#include "items/item_wire.hpp"
#include "inventory/item_desc.hpp"
#include "orv/tables/data_tables.hpp"
#include "orv/terrain/terrain.hpp"
#include "orv/terrain/terrain_objects.hpp"
#include "shell/catalogue.hpp"
#include "showcase/showcase.hpp"
#include "skills/skill_table.hpp"
#include "web/item_json.hpp"
#include "world/objects/placement.hpp"

#include "fixtures/keys.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Bytes = std::span<const std::uint8_t>;

std::string_view text_of(Bytes b) { return {reinterpret_cast<const char*>(b.data()), b.size()}; }

void buff_effects(Bytes file, const orv::bmd::XorKey& key) {
  auto table = orv::tables::read_buff_effect_file(file, key);
  if (table.size() > orv::tables::buff_effect_record_count(file)) __builtin_trap();
  for (const auto& [number, entry] : table) {
    if (number > 255 || entry.description.empty()) __builtin_trap();
  }
  (void)orv::item_info::complete_buff_effects(table);  // the corrections and built-in rows over the file's
}

void monster_skills(Bytes file, const orv::bmd::XorKey& key) {
  orv::tables::MonsterSkillTable table;
  const std::size_t count = orv::tables::monster_skill_record_count(file);
  orv::tables::read_monster_skill_table(table, file, 0, count, key);
  // A second pass over a part, as a reader that resumes does.
  orv::tables::read_monster_skill_table(table, file, count / 2, count + 3, key);
}

void skill_table(Bytes file, const orv::bmd::XorKey& key, std::uint8_t gates) {
  auto records = orv::skills::parse_skill_table(file, key, [gates](std::uint8_t tier) { return (gates >> (tier & 7)) & 1; });
  if (records.size() > orv::skills::kMaxSkills) __builtin_trap();
  for (const auto& record : records) (void)orv::skills::energy_needed(record, gates % 7);
  auto names = orv::item_info::parse_skill_names(file, key);
  if (names.size() > orv::item_info::kMaxSkills) __builtin_trap();
  if (orv::item_info::parse_skill_name_table(file, key).size() != names.size()) __builtin_trap();
}

void game_texts(Bytes file, const orv::bmd::XorKey& key) {
  auto table = orv::item_info::parse_game_text_file(file, key);
  const orv::item_info::TextArg args[] = {7, "name", 4294967295u};
  for (const auto& [number, text] : table) {
    (void)orv::item_info::fill_game_text(text, args);
    (void)orv::item_info::title_case_words(text);
  }
}

void harmony(Bytes file, const orv::bmd::XorKey& key) {
  auto table = orv::item_info::parse_harmony_table(file, key);
  for (const auto& entry : table) {
    if (entry && entry->name.size() > orv::item_info::kHarmonyRecordSize) __builtin_trap();
  }
}

// The two set files one after the other: a u16 gives the type file's length; with the low bit of
// `pad` each file is filled with zeros to the part the reader uses, so short inputs reach it.
void item_sets(Bytes in, const orv::bmd::XorKey& key, std::uint8_t pad) {
  if (in.size() < 2) return;
  const std::size_t split = std::min<std::size_t>(in.size() - 2, in[0] | std::size_t{in[1]} << 8);
  std::vector<std::uint8_t> types(in.begin() + 2, in.begin() + 2 + split);
  std::vector<std::uint8_t> options(in.begin() + 2 + split, in.end());
  if (pad & 1) {
    types.resize(std::max(types.size(), orv::items::kSetTypeBytes));
    options.resize(std::max(options.size(), orv::items::kSetOptionBytes));
  }
  auto sets = orv::items::parse_item_set_tables(types, options, key);
  if (!sets) return;
  for (std::uint8_t tier = 1; tier <= 2; ++tier) {
    (void)orv::item_info::set_name_matches(0, 0, tier, "fixtureset", *sets);
    (void)orv::item_info::set_name_matches(15, 511, tier, "", *sets);
  }
  std::vector<orv::item_info::WornSet> worn;
  for (std::size_t s = 0; s < sets->sets.size() && s < 8; ++s) {
    worn.push_back({static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(s + 1)});
  }
  (void)orv::item_info::active_set_options(worn, *sets);
}

// An item record, then the rest as the add-option table looked up at the item's kind.
void item_record(Bytes in) {
  const auto length = orv::items::item_record_len(in);
  auto item = orv::items::parse_item(in);
  const std::size_t record = std::min<std::size_t>(in.size(), length.length.value_or(0));
  const Bytes table = in.subspan(record);
  if (item) {
    (void)orv::inventory::item_add_option(table, item->group, item->index);
    (void)orv::inventory::short_item_name(*item);
  }
  for (std::uint16_t index : {0, 1, 511, 512, 65535}) (void)orv::inventory::item_add_option(table, 15, index);
}

void map_objects(Bytes file) {
  static const auto cipher = orv::fixtures::test_chain_cipher();
  auto records = orv::terrain::read_terrain_objects_bytes(file, cipher);
  if (!records) return;
  auto placed = orv::world::placed_objects(*records);
  if (placed.size() != records->size()) __builtin_trap();
  for (const auto& object : placed) {
    (void)orv::world::placement_rotation(object.angles);
    (void)orv::terrain::tile_of(object.position.x);
  }
  const std::size_t before = placed.size();
  if (orv::world::drop_listed_objects(2, placed) + placed.size() != before) __builtin_trap();
}

void language_file(Bytes in) {
  orv::i18n::TextTable table;
  auto& text = *table.sources.emplace_back(std::make_unique<const std::string>(text_of(in)));
  orv::i18n::parse_table_text(text, table);
  const orv::i18n::Placeholder pairs[] = {{"n", 3}, {"name", "Hero"}};
  for (const auto& [key, value] : table.texts) {
    (void)orv::i18n::fill_placeholders(value, pairs);
    (void)orv::i18n::tr_plural_in(table, key, 1, pairs);
  }
}

void loader_config(Bytes in) {
  auto config = orv::showcase::parse_loader_config(text_of(in));
  if (config.zoom < 300.0f || config.zoom > 3000.0f || config.rise < 0.0f || config.rise > 1500.0f) __builtin_trap();
}

void catalogue(Bytes in) {
  std::string_view text = text_of(in);
  const orv::shell::KnownItemKind known = [](std::uint8_t group, std::uint16_t index) {
    return group < 16 && index < 512;
  };
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    if (auto row = orv::shell::read_catalogue_row(text.substr(0, end), known)) {
      if (row->kind != 0 && row->kind != 2) __builtin_trap();
    }
    text.remove_prefix(std::min(end + 1, text.size()));
  }
}

void item_json(Bytes in) { (void)orv::web::item_from_json_text(text_of(in)); }

void picture(Bytes in) {
  auto decoded = engine::decode_image(in);
  if (decoded.image && decoded.image->pixels.size() != std::size_t{decoded.image->width} * decoded.image->height * 4) {
    __builtin_trap();
  }
}

void sound(Bytes in) {
  auto decoded = engine::audio::decode_sound(in);
  if (decoded && (decoded.pcm->channels == 0 || decoded.pcm->channels > 2 ||
                  decoded.pcm->samples.size() > engine::audio::kMaxSoundSamples)) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The readers' log lines are made (their formatting is code under test too) but not printed,
  // unless ORV_FUZZ_LOG is set.
  engine::log::init({.filter = "info", .to_stderr = std::getenv("ORV_FUZZ_LOG") != nullptr});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const orv::bmd::XorKey key = orv::fixtures::test_data_xor_key();
  const Bytes file(data + 1, size - 1);
  switch (data[0] % 14) {
    case 0: buff_effects(file, key); break;
    case 1: monster_skills(file, key); break;
    case 2: skill_table(file, key, data[0]); break;
    case 3: game_texts(file, key); break;
    case 4: harmony(file, key); break;
    case 5: item_sets(file, key, data[0] >> 4); break;
    case 6: item_record(file); break;
    case 7: map_objects(file); break;
    case 8: language_file(file); break;
    case 9: loader_config(file); break;
    case 10: catalogue(file); break;
    case 11: item_json(file); break;
    case 12: picture(file); break;
    case 13: sound(file); break;
  }
  return 0;
}
