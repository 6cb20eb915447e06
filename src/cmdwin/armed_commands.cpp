// Commands on players: armed in the window or by the fan and completed by clicking a player,
// sent by a menu that knows the player (walking up first for a trade), and the walk's end.
#include "actors/actor.hpp"
#include "cmdwin/armed_commands.hpp"
#include "cmdwin/command_state.hpp"
#include "cmdwin/command_window.hpp"
#include "cmdwin/log_target.hpp"
#include "cmdwin/players.hpp"
#include "engine/core/world.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "i18n/text_table.hpp"
#include "player_core/hero_control.hpp"
#include "touch_core/touch.hpp"
#include "ui/ui_plugin.hpp"

#include <vector>

namespace orv::cmdwin {
namespace {

// Both limits are inclusive. At distance 2 a command goes out, from 3 to 10 a trade from the menu
// walks up first, and from 11 it is refused.
constexpr std::int32_t kReach = 2;
constexpr std::int32_t kWalkReach = 10;

Notice too_far_away() { return {std::string(i18n::tr("cmdwin.too_far_away")), kNoticeYellow}; }

// Sets the command cursor while armed and off the window, and otherwise clears the override only
// if it holds that same cursor, so a cursor set by another module is not wiped when nothing is
// armed.
void cursor_for_armed(engine::World& world, bool armed, bool over_window) {
  const auto* cursor = world.get_resource<ui::CursorOverride>();
  const bool ours = cursor && cursor->file && *cursor->file == kCommandCursor;
  if (armed && !over_window) {
    if (!ours) world.init_resource<ui::CursorOverride>().file = kCommandCursor;
  } else if (ours) {
    world.resource_mut<ui::CursorOverride>().file.reset();
  }
}

// Sets Walking and Following to the same target; finish_walk_first compares the two to tell
// whether the follow still serves this command. The follow starts out with the hero's present goal
// as the last one given.
void start_walk_first(engine::World& world, CommandKind command, std::uint16_t target, const actors::Actor& actor) {
  ORV_LOG(info, kLog, "cmdwin: {} from the menu: walking to {} first", command_name(command), actor.name);
  world.resource_mut<Walking>() = Walking{true, command, target};
  std::optional<Tile> goal;
  for (auto [e, hero] : world.query<const player::Player>()) goal = hero.goal;
  world.resource_mut<Following>() = Following{std::nullopt, goal, true, target, 0.0f};
}

// Ends the follow together with the walk, so the hero does not keep trailing a target whose
// command was dropped.
void cancel_walk(engine::World& world, const Walking& walk) {
  ORV_LOG(info, kLog, "cmdwin: {} cancelled, player {} too far", command_name(walk.command), walk.target);
  world.resource_mut<Walking>().active = false;
  stop_following(world.resource_mut<Following>());
  tell(world, too_far_away());
}

}  // namespace

// The messages are copied out before Armed is written. If several arrive in one run, the last one
// stays armed.
void arm_from_fan(engine::World& world) {
  std::vector<CommandKind> arms;
  for (const Arm& a : world.read<Arm>()) arms.push_back(a.command);
  for (CommandKind command : arms) {
    ORV_LOG(info, kLog, "cmdwin: {} armed from the fan", command_name(command));
    world.resource_mut<Armed>() = Armed{true, command, true};
  }
}

void complete_armed_command(engine::World& world) {
  const bool over_window = pointer_over_command_window(world);
  const Armed armed = world.resource<Armed>();
  // Comes before the early return, so the cursor is also taken back on the first run after
  // disarming.
  cursor_for_armed(world, armed.active, over_window);
  if (!armed.active) return;

  auto* mouse = world.get_resource<engine::ButtonInput<engine::MouseButton>>();
  if (!mouse) return;
  engine::MouseButton button = engine::MouseButton::Right;
  // On touch a left press also completes the command, but not over the window, where the same
  // press works the tabs and buttons.
  if (touch::touch_active() && !over_window && mouse->just_pressed(engine::MouseButton::Left))
    button = engine::MouseButton::Left;
  if (!mouse->just_pressed(button)) return;
  // Taken: the systems after this one see the button neither held, pressed nor released.
  world.resource_mut<engine::ButtonInput<engine::MouseButton>>().reset(button);
  // Disarmed before the target is checked, so a click on nobody, or on a player out of reach, uses
  // the command up.
  world.resource_mut<Armed>().active = false;

  const std::string_view name = command_name(armed.command);
  const actors::Actor* actor = actor_for_command(world);
  if (!actor) {
    ORV_LOG(info, kLog, "cmdwin: {} dropped, no player in reach ({})", name, "nobody");
    return;
  }
  const std::optional<Tile> hero = hero_tile(world);
  if (actor->kind != actors::ActorKind::Player || actor->dying || !hero || tile_distance(*hero, actor->tile) > kReach) {
    ORV_LOG(info, kLog, "cmdwin: {} dropped, no player in reach ({} at {})", name, actor->name, tile_text(actor->tile));
    return;
  }
  ORV_LOG(info, kLog, "command {} -> {}", name, actor->name);
  // Copied because resolve_and_send gets the whole world to change, while actor points into it.
  const std::string target_name = actor->name;
  resolve_and_send(world, armed.command, actor->index, target_name);
}

// Only Trade is measured here; other commands go out to any living player that is found. A trade
// without a hero tile counts as too far.
void run_menu_commands(engine::World& world) {
  std::vector<Command> commands;
  for (const Command& c : world.read<Command>()) commands.push_back(c);
  for (const Command& c : commands) {
    const std::string_view name = command_name(c.command);
    const actors::Actor* actor = living_player(world, c.target);
    bool send = false;
    if (actor) {
      if (c.command != CommandKind::Trade) {
        send = true;
      } else if (const std::optional<Tile> hero = hero_tile(world)) {
        const std::int32_t d = tile_distance(*hero, actor->tile);
        if (d <= kReach) {
          send = true;
        } else if (d <= kWalkReach) {
          start_walk_first(world, c.command, c.target, *actor);
          // Neither sent nor refused: finish_walk_first writes the command again once the hero is
          // near.
          continue;
        }
      }
    }
    if (!send) {
      ORV_LOG(info, kLog, "cmdwin: {} from the menu dropped, player {} too far or gone", name, c.target);
      tell(world, too_far_away());
      continue;
    }
    ORV_LOG(info, kLog, "command {} -> {} (menu)", name, actor->name);
    const std::string target_name = actor->name;
    resolve_and_send(world, c.command, c.target, target_name);
  }
}

// Watches a pending walk on each run and ends it in one of three ways: arrival, a cancel with a
// notice, or quietly when the follow was stopped or turned to someone else.
void finish_walk_first(engine::World& world) {
  const Walking walk = world.resource<Walking>();
  if (!walk.active) return;
  const actors::Actor* actor = living_player(world, walk.target);
  const Following& follow = world.resource<Following>();
  if (!follow.active) {
    if (!actor) return cancel_walk(world, walk);
    ORV_LOG(info, kLog, "cmdwin: walk to {} for {} ended", walk.target, command_name(walk.command));
    world.resource_mut<Walking>().active = false;
    return;
  }
  if (!actor) return cancel_walk(world, walk);
  // The follow now belongs to another target, so only the pending command is dropped and the
  // follow runs on.
  if (follow.target != walk.target) {
    ORV_LOG(info, kLog, "cmdwin: walk to {} for {} ended", walk.target, command_name(walk.command));
    world.resource_mut<Walking>().active = false;
    return;
  }
  const std::optional<Tile> hero = hero_tile(world);
  // Without a hero tile there is nothing to measure, so the walk stays pending for the next run.
  if (!hero) return;
  const std::int32_t d = tile_distance(*hero, actor->tile);
  if (d <= kReach) {
    ORV_LOG(info, kLog, "cmdwin: arrived by {}, {}", actor->name, command_name(walk.command));
    world.resource_mut<Walking>().active = false;
    stop_following(world.resource_mut<Following>());
    // run_menu_commands stands earlier in the chain, so it takes this up on its next run and
    // measures the distance afresh.
    world.write(Command{walk.command, walk.target});
  } else if (d > kWalkReach) {
    cancel_walk(world, walk);
  }
}

}  // namespace orv::cmdwin
