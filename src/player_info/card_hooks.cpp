/*
 * Drives the card from environment switches and opens it for look-up picks in the world.
 * card_hooks is a step machine whose HookState lives in the world between calls: it finds the
 * player, waits for the answer, waits out a delay, presses one button and then hands over to
 * kudos_picks. No step leads back, so one run opens one card. Both ways of opening end in
 * open_card_of, and presses go through card_button_pressed and pick_pressed instead of touching
 * the card directly.
 */
#include "player_info/card_hooks.hpp"

#include "actors/actor.hpp"
#include "actors/names/guild_lines.hpp"
#include "canvas/canvas.hpp"
#include "combat_core/hovered.hpp"
#include "dev_core/acts_here.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/camera.hpp"
#include "guild_core/guild.hpp"
#include "item_info/game_text.hpp"
#include "player_info/card.hpp"
#include "player_info/card_actions.hpp"
#include "player_info/card_window.hpp"
#include "player_info/kudos.hpp"
#include "player_info/log_target.hpp"
#include "shell/switches.hpp"
#include "shell/text.hpp"
#include "ui/window_env.hpp"
#include "web/lookup.hpp"
#include "windows_core/pointer_over_ui.hpp"
#include "wiki/look_up.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace orv::player_info {
namespace {

struct HookState {
  float screen_time = 0.0f;
  std::uint8_t step = 0;  // 0 find the player, 1 wait for the answer, 2 wait to press, 3 kudos picks
  // The time from which step 2 may press.
  float due = 0.0f;
  // How many words of the kudos list are done; it is not reset, so the list is gone through once.
  std::size_t picks = 0;
  // When the next kudos word is due; 0 means that no wait has begun.
  float next_pick = 0.0f;
};

// Keeps empty pieces: "a,,b" gives three strings and an empty text gives one empty string, so the
// result has at least one entry.
std::vector<std::string> split_commas(std::string_view text) {
  std::vector<std::string> out;
  while (true) {
    const std::size_t comma = text.find(',');
    out.emplace_back(text.substr(0, comma));
    // Must come before remove_prefix, since npos + 1 wraps to 0 and the loop would never end.
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return out;
}

bool same_name(std::string_view a, std::string_view b) { return shell::ascii_lower(a) == shell::ascii_lower(b); }

// Empty while there are no Stats yet, and then no named actor passes for our own.
std::string hero_name(const engine::World& world) {
  const auto* stats = world.get_resource<canvas::Stats>();
  return stats ? stats->name : std::string();
}

// Opens the card of a character actor as the look-up does.
void open_card_of(engine::World& world, const actors::Actor& actor) {
  // Used when the world has no guild resource; it is declared first so that the reference below
  // stays valid to the end of the function.
  const guild::Guild none;
  const guild::Guild& g = world.get_resource<guild::Guild>() ? world.resource<guild::Guild>() : none;
  const auto guild_name = actors::guild_name_of_index(g, actor.index);
  open_player_card(world, static_cast<std::int16_t>(actor.index), actor.name,
                   item_info::class_name(static_cast<std::uint8_t>(actor.body)),
                   guild_name ? std::optional<std::string>(*guild_name) : std::nullopt, same_name(actor.name, hero_name(world)));
}

void report_screen_positions(engine::World& world, std::string_view names, float now, HookState& s) {
  if (now - s.screen_time < 2.0f) return;
  // Set before the camera is looked for, so the "no camera" line is also held to one in 2 s.
  s.screen_time = now;
  const std::optional<engine::ActiveCamera3d> camera = engine::sole_active_camera_3d(world);
  if (!camera) {
    ORV_LOG(info, kLog, "player_info: ORV_SCREEN_OF: no camera");
    return;
  }
  const ui::CanvasPlacement fit = ui::primary_canvas_fit(world);
  // The floor keeps the divisions below away from zero.
  const float scale = std::max(fit.scale, 0.01f);
  const std::vector<std::string> wanted = split_commas(names);
  for (auto [e, actor, at] : world.query<const actors::Actor, const engine::GlobalTransform>()) {
    const std::string& shown = actor.name;
    if (std::ranges::none_of(wanted, [&](const std::string& n) { return same_name(n, shown); })) continue;
    const auto point = engine::world_to_viewport(camera->computed, camera->transform, at.translation() + glm::vec3(0, 60, 0));
    if (!point) {
      ORV_LOG(info, kLog, "player_info: {} not on screen ({})", actor.name, "behind the camera or outside the view");
      continue;
    }
    // Turns a viewport point into canvas units by taking off the canvas offset and dividing by its
    // scale: x 740 with offset 100 and scale 2 is logged as 320.
    ORV_LOG(info, kLog, "player_info: {} on screen at {:.0f},{:.0f}", actor.name, (point->x - fit.x) / scale,
            (point->y - fit.y) / scale);
  }
}

// Words must match exactly, in lower case. A command word becomes a Cmd button holding the kind's
// number, the same form card_button_rows builds; an unknown or empty word gives nothing.
std::optional<CardButton> button_of_word(std::string_view word) {
  static constexpr std::pair<std::string_view, cmdwin::CommandKind> kCommands[] = {
      {"trade", cmdwin::CommandKind::Trade},   {"party", cmdwin::CommandKind::Party},   {"whisper", cmdwin::CommandKind::Whisper},
      {"guild", cmdwin::CommandKind::Guild},   {"friend", cmdwin::CommandKind::Friend}, {"follow", cmdwin::CommandKind::Follow},
      {"duel", cmdwin::CommandKind::Duel},     {"join", cmdwin::CommandKind::Join}};
  for (const auto& [w, kind] : kCommands)
    if (w == word) return CardButton{CardButton::Kind::Cmd, static_cast<std::uint32_t>(kind)};
  if (word == "gear") return CardButton{CardButton::Kind::Gear};
  if (word == "profile") return CardButton{CardButton::Kind::Profile};
  if (word == "commend") return CardButton{CardButton::Kind::Commend};
  if (word == "report") return CardButton{CardButton::Kind::Report};
  return std::nullopt;
}

// Presses a button only if the card has it now. Profile is on every card; commands are sought in
// card_commands because card_button_list is built without them. A refused command still counts as
// there, since only its kind is compared.
void press_hooked_button(engine::World& world, std::string_view word) {
  const std::optional<CardButton> button = button_of_word(word);
  if (!button) return;
  const Card& card = world.resource<Card>();
  bool there = button->kind == CardButton::Kind::Profile;
  if (button->kind == CardButton::Kind::Cmd) {
    const std::vector<CardCommand> commands = card_commands(world);
    there = std::ranges::any_of(commands, [&](const CardCommand& c) { return static_cast<std::uint32_t>(c.first) == button->value; });
  } else if (!there) {
    const std::vector<CardButton> list = card_button_list(card.ours, card.public_profile);
    there = std::ranges::find(list, *button) != list.end();
  }
  if (!there) {
    ORV_LOG(info, kLog, "player_info: ORV_PLAYER_CARD: no {} button on {}", card_button_text(*button), card.name);
    return;
  }
  ORV_LOG(info, kLog, "player_info: ORV_PLAYER_CARD presses {}", card_button_text(*button));
  card_button_pressed(world, *button);
}

void kudos_picks(engine::World& world, float now, HookState& s) {
  const Card& card = world.resource<Card>();
  // Goes on only with the commend menu chosen (pick 0), its counts loaded and no answer
  // outstanding.
  if (card.pick != 0 || !card.kudos.loaded || card.kudos.asking) return;
  const std::optional<std::string> kinds = shell::env_text("ORV_PLAYER_KUDOS");
  if (!kinds || !dev::acts_here(world, "ORV_PLAYER_KUDOS")) return;
  const std::vector<std::string> list = split_commas(*kinds);
  if (s.picks >= list.size()) return;
  // The first call that finds the menu ready only starts the wait. Ready at 10 s, the pick falls
  // at 14 s; if its answer comes at 15 s, the next pick falls at 19 s.
  if (s.next_pick == 0.0f) {
    s.next_pick = now + 4.0f;
    return;
  }
  if (now < s.next_pick) return;
  const std::string& kind = list[s.picks];
  if (std::ranges::find(kKudosWords, kind) != std::end(kKudosWords)) {
    ORV_LOG(info, kLog, "player_info: ORV_PLAYER_KUDOS picks {}", kind);
    pick_pressed(world, kind);
  } else {
    ORV_LOG(info, kLog, "player_info: ORV_PLAYER_KUDOS: no Kudos {}", kind);
  }
  // An unknown word is counted too, so it cannot hold up the rest of the list.
  ++s.picks;
  s.next_pick = 0.0f;
}

}  // namespace

void card_hooks(engine::World& world) {
  HookState& s = world.local<HookState>();
  const float now = world.get_resource<engine::Time>() ? world.resource<engine::Time>().elapsed_secs : 0.0f;
  if (const auto names = shell::env_text("ORV_SCREEN_OF")) report_screen_positions(world, *names, now, s);
  const std::optional<std::string> value = shell::env_text("ORV_PLAYER_CARD");
  if (!value || !dev::acts_here(world, "ORV_PLAYER_CARD")) return;
  // Splits at the first comma: "Ann,gear" gives "Ann" and "gear". Without a comma the whole value
  // is the name, and the empty word later presses nothing.
  const std::size_t comma = value->find(',');
  const std::string name = value->substr(0, comma);
  const std::string word = comma == std::string::npos ? std::string() : value->substr(comma + 1);
  switch (s.step) {
    case 0: {
      // Holds a copy, so the card is opened after the query has ended and without a reference into
      // the world's storage.
      std::optional<actors::Actor> found;
      for (auto [e, actor] : world.query<const actors::Actor>())
        if (!found && actor.kind == actors::ActorKind::Player && same_name(actor.name, name)) found = actor;
      // The step stays 0, so the search is repeated on each call until the player appears.
      if (!found) return;
      ORV_LOG(info, kLog, "player_info: ORV_PLAYER_CARD opens {}", found->name);
      open_card_of(world, *found);
      s.step = 1;
      break;
    }
    case 1:
      if (!world.resource<Card>().answered) return;
      s.step = 2;
      // A missing or unreadable delay counts as 0 s; the press still waits for the next call,
      // because each call does one step.
      s.due = now + [] {
        const auto at = shell::env_text("ORV_PLAYER_CARD_AT");
        const auto seconds = at ? shell::parse_float(*at) : std::nullopt;
        return seconds.value_or(0.0f);
      }();
      break;
    case 2:
      if (now < s.due) return;
      // Moved on before the press, so a button that is not there is tried once and not again.
      s.step = 3;
      press_hooked_button(world, word);
      break;
    default: kudos_picks(world, now, s); break;
  }
}

void wiki_lookup_pick(engine::World& world) {
  // The indices are collected first because opening a card changes the world while the messages
  // would still be being read.
  std::vector<std::uint16_t> wanted;
  for (const wiki::OpenPlayerCard& m : world.read<wiki::OpenPlayerCard>()) wanted.push_back(m.index);
  for (std::uint16_t index : wanted) {
    const auto* shown = world.get_resource<actors::Actors>();
    const auto entity = shown ? shown->find(index) : std::nullopt;
    const auto* actor = entity ? world.get<actors::Actor>(*entity) : nullptr;
    if (!actor) continue;  // gone from view since the click: nothing opens
    ORV_LOG(info, "orv_client::wiki", "wiki: player card of {}", actor->name);
    // Copied because open_card_of gets the world to change, and the pointer into it might not
    // outlast that.
    const actors::Actor picked = *actor;
    open_card_of(world, picked);
  }
}

}  // namespace orv::player_info
