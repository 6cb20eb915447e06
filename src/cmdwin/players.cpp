/*
 * Finds the hero and other actors in the world, and carries a chosen command through to its
 * outcome. resolve_and_send hands the command with the player's stats, guild and party to
 * resolve_command, then either tells the refusal or writes a ui::Social message, which
 * follow_player reads for Follow. The lookups give null or an empty value when there is nothing to
 * find, so callers must check before use.
 */
#include "cmdwin/players.hpp"

#include "actors/actor.hpp"
#include "chat/chat_log.hpp"
#include "cmdwin/log_target.hpp"
#include "combat_core/hovered.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "player_core/hero_control.hpp"

#include <fmt/format.h>

#include <cstdlib>

namespace orv::cmdwin {

// Works in 64 bits so that far-apart tiles cannot overflow the subtraction, and clamps the result
// to 32. From [3, 4] to [5, 9] the differences are 2 and 5, giving 5; a diagonal step counts as 1.
std::int32_t tile_distance(Tile a, Tile b) {
  const std::int64_t dx = std::llabs(static_cast<std::int64_t>(a.first) - b.first);
  const std::int64_t dy = std::llabs(static_cast<std::int64_t>(a.second) - b.second);
  return static_cast<std::int32_t>(std::min<std::int64_t>(std::max(dx, dy), INT32_MAX));
}

std::string tile_text(Tile t) { return fmt::format("[{}, {}]", t.first, t.second); }

std::optional<Tile> hero_tile(engine::World& world) {
  for (auto [e, hero] : world.query<const player::Player>()) return hero.tile;
  return std::nullopt;
}

const actors::Actor* actor_of_index(engine::World& world, std::uint16_t index) {
  const auto* list = world.get_resource<actors::Actors>();
  if (!list) return nullptr;
  const std::optional<engine::Entity> e = list->find(index);
  // The list may still name an entity that is gone, so it is checked before its component is
  // fetched.
  if (!e || !world.alive(*e)) return nullptr;
  return world.get<actors::Actor>(*e);
}

const actors::Actor* living_player(engine::World& world, std::uint16_t index) {
  const actors::Actor* actor = actor_of_index(world, index);
  if (!actor || actor->kind != actors::ActorKind::Player || actor->dying) return nullptr;
  return actor;
}

// Does not filter by kind or by dying; tag_view checks both for itself.
const actors::Actor* actor_for_command(engine::World& world) {
  const auto* hovered = world.get_resource<combat::Hovered>();
  if (!hovered || !hovered->entity || !world.alive(*hovered->entity)) return nullptr;
  return world.get<actors::Actor>(*hovered->entity);
}

void tell(engine::World& world, const Notice& notice) {
  if (auto* log = world.get_resource_mut<chat::ChatLog>()) chat::post_notice(*log, notice.text, notice.colour);
}

void resolve_and_send(engine::World& world, CommandKind command, std::uint16_t target, const std::string& name) {
  // Empty defaults take the place of absent resources, because resolve_command is given
  // references.
  static const canvas::Stats kNoStats{};
  static const guild::Guild kNoGuild{};
  static const party::Party kNoParty{};
  const auto* stats = world.get_resource<canvas::Stats>();
  const auto* guild = world.get_resource<guild::Guild>();
  const auto* party = world.get_resource<party::Party>();
  std::variant<ui::Social, Notice> outcome =
      resolve_command(command, target, name, stats ? *stats : kNoStats, guild ? *guild : kNoGuild, party ? *party : kNoParty);
  if (const Notice* refused = std::get_if<Notice>(&outcome)) {
    ORV_LOG(info, kLog, "cmdwin: refused ({})", refused->text);
    tell(world, *refused);
    return;
  }
  ui::Social& social = std::get<ui::Social>(outcome);
  // Logged before the move below, after which the message's contents can no longer be relied on.
  ORV_LOG(info, kLog, "cmdwin: sent {}", social_text(social));
  world.write(std::move(social));
}

// Clearing the active flag is what makes follow_player return early. The other fields keep old
// values until start_follow replaces them all.
void stop_following(Following& following) {
  following.active = false;
  following.name.reset();
}

}  // namespace orv::cmdwin
