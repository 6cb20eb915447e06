// Following a character: the hero is handed a path to the target twice a second until the player
// takes over, the target goes, the hero dies or the map changes.
#include "actors/actor.hpp"
#include "cmdwin/armed_commands.hpp"
#include "cmdwin/command_state.hpp"
#include "cmdwin/log_target.hpp"
#include "cmdwin/players.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "i18n/text_table.hpp"
#include "player/hero_access.hpp"
#include "player_core/hero_control.hpp"
#include "player_core/path_search.hpp"
#include "ui/social.hpp"
#include "windows_core/pointer_over_ui.hpp"
#include "world/world_state.hpp"

#include <string>
#include <vector>

namespace orv::cmdwin {
namespace {

constexpr float kRepathSecs = 0.5f;

// Overwrites a follow that is already running, without its ending notice. With no actor in view,
// the index itself serves as the name, and follow_player then ends the follow in the same call.
// The zero as next path time lets the first path be searched at once.
void start_follow(engine::World& world, std::uint16_t index) {
  const actors::Actor* actor = actor_of_index(world, index);
  const std::string name = actor ? actor->name : std::to_string(index);
  const std::string text = i18n::fill_placeholders(i18n::tr("cmdwin.following"), {{"name", name}});
  ORV_LOG(info, kLog, "cmdwin: following {}: {}", index, text);
  tell(world, {text, kNoticeBlue});
  // A goal the hero already has is stored as the last one given, so a walk begun before the follow
  // does not count as the player taking over.
  std::optional<Tile> goal;
  for (auto [e, hero] : world.query<const player::Player>()) goal = hero.goal;
  world.resource_mut<Following>() = Following{name, goal, true, index, 0.0f};
}

// The notice has to come before stop_following, which clears the name it uses. The reason goes to
// the log only.
void end_follow(engine::World& world, std::string_view reason) {
  ORV_LOG(info, kLog, "cmdwin: follow ends ({})", reason);
  Following& following = world.resource_mut<Following>();
  if (following.name) {
    const std::string text = i18n::fill_placeholders(i18n::tr("cmdwin.stopped_following"), {{"name", *following.name}});
    ORV_LOG(info, kLog, "cmdwin: {}", text);
    tell(world, {text, kNoticeBlue});
  }
  stop_following(following);
}

// Busy with something the follow did not ask for: talking, picking up, using a seat.
bool hero_busy(const player::Player& hero) { return hero.talk_target || hero.pick || hero.operate; }

// A fresh left or right press counts unless the pointer is over the interface, so using a window
// does not end the follow.
bool clicked_in_world(engine::World& world) {
  const auto* mouse = world.get_resource<engine::ButtonInput<engine::MouseButton>>();
  if (!mouse || !(mouse->just_pressed(engine::MouseButton::Left) || mouse->just_pressed(engine::MouseButton::Right)))
    return false;
  const auto* over = world.get_resource<windows::PointerOverUi>();
  return !(over && over->value);
}

}  // namespace

void follow_player(engine::World& world) {
  std::vector<std::uint16_t> starts;
  for (const ui::Social& s : world.read<ui::Social>())
    if (s.action == ui::SocialAction::Follow) starts.push_back(s.index);
  bool map_switched = false;
  for (const world::MapSwitched& m : world.read<world::MapSwitched>()) {
    (void)m;
    map_switched = true;
  }
  // Starting comes before the checks below, so a follow asked for in the same run as a map change
  // is announced and then ended. Of several starts, the last one stays.
  for (std::uint16_t index : starts) start_follow(world, index);

  const Following& following = world.resource<Following>();
  if (!following.active) return;
  std::optional<engine::Entity> hero_entity;
  for (auto [e, hero] : world.query<const player::Player>()) hero_entity = e;
  if (!hero_entity) return;
  const player::Player& hero = *world.get<player::Player>(*hero_entity);

  const actors::Actor* target = actor_of_index(world, following.target);
  // A dying target is treated like one that is out of view.
  if (target && target->dying) target = nullptr;
  // A goal other than the last one given means the player chose a new destination. An empty goal
  // does not count, so a finished walk keeps the follow going.
  const bool moved = (hero.goal && hero.goal != following.last_given) || hero_busy(hero) || clicked_in_world(world);
  if (map_switched) return end_follow(world, "map change");
  if (moved || hero.attack_target) return end_follow(world, "the player moved");
  if (!target) return end_follow(world, hero.dead ? "we died" : "target gone or dead");
  if (hero.dead) return end_follow(world, "we died");

  const float now = world.resource<engine::Time>().elapsed_secs;
  if (now < following.next_path_at) return;
  // The next time is set before the distance check, so a hero already beside the target also
  // waits: a run at 10.0 seconds allows the next at 10.5.
  world.resource_mut<Following>().next_path_at = now + kRepathSecs;
  const Tile goal = target->tile;
  // A hero on [9, 9] stays put for a target on [10, 10], distance 1; from [8, 10] the distance is
  // 2 and a path is searched.
  if (tile_distance(hero.tile, goal) < 2) return;
  std::deque<Tile> path = player::find_path_for_command(player::path_hero(hero), player::walk_grid(world), goal.first, goal.second);
  // The hero stops beside the target, not on it.
  if (!path.empty() && path.back() == goal) path.pop_back();
  ORV_LOG(info, kLog, "cmdwin: follow walks from {} to {}, {} steps", tile_text(hero.tile), tile_text(goal), path.size());
  player::Player& walker = *world.get_mut<player::Player>(*hero_entity);
  walker.path = std::move(path);
  walker.goal = goal;
  // Must match the goal handed to the hero just above, or the next run would take the follow's own
  // walk for the player's and end it.
  world.resource_mut<Following>().last_given = goal;
}

}  // namespace orv::cmdwin
