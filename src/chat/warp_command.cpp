/*
 * Resolves the typed name to a land on the Move list, then runs a chain of checks in which the
 * first failure ends the command, so their order decides which notice the player sees. What the
 * hero wears, the level and the pelk are read from the world's resources, and a missing resource
 * counts as nothing worn, level 0 or no pelk. Only a request that passes every check sends the
 * land's entry number; the one exception is the coordinate form, which leaves as typed before any
 * check.
 */
#include "chat/warp_command.hpp"

#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "chat/log_target.hpp"
#include "effects_core/buffs.hpp"
#include "engine/log/log.hpp"
#include "i18n/text_table.hpp"
#include "inventory/inventory.hpp"
#include "item_info/game_text.hpp"
#include "net/server.hpp"
#include "player_core/hero_control.hpp"
#include "shell/text.hpp"
#include "shell/unicode.hpp"
#include "windows_core/records.hpp"
#include "world/maps/map_records.hpp"

#include <array>
#include <utility>

namespace orv::chat {
namespace {

bool worn_is(const std::optional<items::Item>& item, std::uint8_t group, std::uint16_t index) {
  return item && item->group == group && item->index == index;
}

}  // namespace

// Both sides of a comparison must go through this key. "Vhoskar_ruin1" and "vhoskar ruin1" both
// become "vhoskarruin1".
std::string move_land_key(std::string_view text) {
  std::string kept;
  for (char c : text)
    if (c != ' ' && c != '_') kept += c;
  return shell::unicode_lower(kept);
}

std::optional<menu::MoveLand> find_move_land(std::span<const menu::MoveLand> lands, std::string_view text) {
  // The passes run from strict to loose, so a full name beats a longer one that merely starts with
  // it. Empty text can match only a land whose own key is empty.
  const std::string k = move_land_key(text);
  for (const menu::MoveLand& land : lands)
    if (move_land_key(land.name) == k) return land;
  static constexpr std::array<std::pair<std::string_view, std::uint16_t>, 7> kFixed = {{{"Vhoskar_ruin1", 28},
                                                                                       {"Vhoskar_ruin2", 29},
                                                                                       {"Vhoskar_Remain", 30},
                                                                                       {"Ythrabel", 31},
                                                                                       {"Ythrabel2", 32},
                                                                                       {"Ythrabel3", 43},
                                                                                       {"Seravond", 53}}};
  // A fixed name helps when the list shows that land under another name: "Ythrabel2" finds entry
  // 32 whatever it is called. If the list lacks the entry, the search goes on to the prefix pass.
  for (const auto& [name, entry] : kFixed) {
    if (move_land_key(name) != k) continue;
    for (const menu::MoveLand& land : lands)
      if (land.entry == entry) return land;
  }
  // The length is in bytes of the key, after spaces and underscores are gone, so "a_b" counts as 2
  // and is not tried. Among several lands with the same beginning, list order decides.
  if (k.size() > 2)
    for (const menu::MoveLand& land : lands)
      if (move_land_key(land.name).starts_with(k)) return land;
  return std::nullopt;
}

bool hero_can_fly(const std::optional<items::Item>& wings, const std::optional<items::Item>& mount) {
  // Within group 12, indices 0 to 6, 36 to 43, 49 and 50 fly; index 7, for example, does not.
  // Items of group 13 are tested separately below.
  if (wings && wings->group == 12) {
    const std::uint16_t i = wings->index;
    if (i <= 6 || (i >= 36 && i <= 43) || i == 49 || i == 50) return true;
  }
  return worn_is(wings, 13, 30) || worn_is(mount, 13, 3) || worn_is(mount, 13, 37);
}

void warp_command(engine::World& world, std::string_view line, std::string_view argument) {
  const auto* stats = world.get_resource<canvas::Stats>();
  const auto* server = world.get_resource<net::Server>();
  const std::string hero_name = stats ? stats->name : std::string();
  const auto* buffs = world.get_resource<effects::Buffs>();
  // Both conditions are needed: with buff 28 but a single word, the command goes through the same
  // checks as anyone else's.
  if (buffs && buffs->has(effects::kHeroNumber, 28) && shell::words(argument).size() >= 2) {
    ORV_LOG(info, kLog, "chat: {}: a GM move, to the server", line);
    if (server) net::send_chat_line(*server, hero_name, line);
    return;
  }
  const auto* hero = world.get_resource<windows::Hero>();
  if (hero && hero->pk_level >= 5) {
    ORV_LOG(info, kLog, "chat: {}: refused, a murderer (PK state {})", line, hero->pk_level);
    post_notice(world.resource_mut<ChatLog>(), std::string(i18n::tr("menu.murderer_move")), kNoticeBlue);
    return;
  }
  const auto land = find_move_land(menu::move_land_list(), argument);
  if (!land) {
    ORV_LOG(info, kLog, "chat: {}: refused, not on the Move list (silent)", line);
    return;
  }
  // The range test comes first because the cast would otherwise wrap: map 65536 would be looked up
  // as map 0.
  if (land->map > 0xFFFF || !world::map_name(static_cast<std::uint16_t>(land->map))) {
    post_notice(world.resource_mut<ChatLog>(), i18n::fill_placeholders(i18n::tr("chat.args_isn_t_in_this"), {{"args", land->name}}),
                kNoticeOrange);
    return;
  }

  // The worn items are copied into optionals, so an empty slot and an absent inventory look the
  // same to the checks below.
  const auto* inventory = world.get_resource<inventory::Inventory>();
  const items::Item* worn_wings = inventory ? inventory::item_at(*inventory, item_info::slot::kWings) : nullptr;
  const items::Item* worn_mount = inventory ? inventory::item_at(*inventory, item_info::slot::kPet) : nullptr;
  const std::optional<items::Item> wings = worn_wings ? std::optional(*worn_wings) : std::nullopt;
  const std::optional<items::Item> mount = worn_mount ? std::optional(*worn_mount) : std::nullopt;
  const std::string lowered = shell::unicode_lower(argument);
  std::string refusal;
  // The land tests look in the typed argument, not in the name of the land found. Mount 13/2 is
  // refused for both lands, and for the second one even when the wings could fly.
  if (lowered.find("oshkara") != std::string::npos && (worn_is(mount, 13, 2) || worn_is(mount, 13, 3))) {
    refusal = item_info::game_text(261);
  } else if (lowered.find("velisse") != std::string::npos && (!hero_can_fly(wings, mount) || worn_is(mount, 13, 2))) {
    refusal = item_info::game_text(263);
  } else if (const std::uint16_t need = warp_level(land->min_level, stats ? stats->class_code : 0);
             (stats ? stats->level : 0) < need) {
    // The level needed depends on the hero's class as well as on the land, and is put into the
    // message. Reaching it exactly is enough, and so is holding exactly the cost in pelk.
    refusal = item_info::game_text_fmt(253, {need});
  } else if ((stats ? stats->pelk : 0) < land->cost) {
    refusal = item_info::game_text(423);
  } else {
    const auto* player = [&]() -> const player::Player* {
      for (auto [e, p] : world.query<const player::Player>()) return &p;
      return nullptr;
    }();
    // A dead hero gets no notice, only a log entry, and learns of any earlier refusal first.
    if (player && player->dead) {
      ORV_LOG(info, kLog, "chat: /move refused, dead");
      return;
    }
    ORV_LOG(info, kLog, "chat: {} -> C1 8E index {}", line, land->entry);
    if (server) net::send_warp(*server, land->entry);
    return;
  }
  // Only the refusal branches arrive here, since the passing branch returns on both of its paths;
  // refusal has therefore been set.
  ORV_LOG(info, kLog, "chat: {}: refused ({})", line, refusal);
  post_notice(world.resource_mut<ChatLog>(), refusal, kNoticeBlue);
}

}  // namespace orv::chat
