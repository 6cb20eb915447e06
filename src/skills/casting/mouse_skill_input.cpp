// The right button's skill input: each frame the pointer, the touch aim, the waiting cast and the
// automatic attack become at most one cast request for the cast system that runs next. Every
// check, refusal and packet of the cast itself is the cast system's.
#include "actors/actor.hpp"
#include "canvas/canvas.hpp"
#include "combat/combat_systems.hpp"
#include "combat_core/hovered.hpp"
#include "combat_core/pk_states.hpp"
#include "combat_core/targeting.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/window/window.hpp"
#include "helper_core/helper.hpp"
#include "menu/game_options.hpp"
#include "party_core/party.hpp"
#include "player/hero_access.hpp"
#include "player_core/hero_control.hpp"
#include "player_core/skill_kinds.hpp"
#include "siege_war/siege_war.hpp"
#include "skills/casting/cast_input.hpp"
#include "skills/casting/cast_rules.hpp"
#include "skills/casting/charge.hpp"
#include "skills/casting/cursor_targeting.hpp"
#include "skills/log_target.hpp"
#include "skills/skill_table.hpp"
#include "skills_core/skills.hpp"
#include "skills_core/target_rule.hpp"
#include "windows_core/pointer_over_ui.hpp"
#include "world/terrain/terrain_map.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace orv::skills {
namespace {

// In seconds on the engine's elapsed clock. The test is a strict less-than: a player picked at
// 100.0 still takes the buff at 107.9, but no longer at 108.0.
constexpr float kPickedPlayerLife = 8.0f;

using player::UseKind;

// Both ends of the range count. Only the wording of a log line depends on this, not the choice of
// target.
bool castle_map(std::uint16_t map) { return (map >= 18 && map <= 23) || map == 53; }

// What the aiming calls a monster: its monster flag, and no owner unless it is a winged 700/701.
bool aimable_monster(const TargetFacts& f) {
  // The two winged types stay aimable even with an owner marker: kind 1, type 700 with an owner
  // passes, while type 699 with an owner does not. The monster flag is still required of both.
  const bool winged = f.kind == 1 && (f.monster_type == 700 || f.monster_type == 701);
  return f.monster_flag && (!f.owner_marker || winged);
}

// The cast fields this system writes, copied out so that the resource is marked changed only in
// frames that change them.
struct CastState {
  std::optional<CastAim> request;
  // Names the skill when it is not the selected one, since a request holds only an aim.
  std::optional<PendingCast> pending;
  std::optional<ManaWait> mana_wait;
  std::optional<std::uint16_t> auto_attack;
  // Exact map x, y in world units, finer than the tile held in the request.
  std::optional<std::array<float, 2>> ground_point;
  // Set by a ground touch aim and cleared by issue(), so a mouse cast does not inherit an old
  // touch direction.
  std::optional<std::array<float, 2>> aim_dir;
};

// Two empty values are equal. After the first test both sides agree on having a value, so checking
// a alone is enough before reading either.
bool same_pending(const std::optional<PendingCast>& a, const std::optional<PendingCast>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || (a->skill == b->skill && a->aim == b->aim);
}

// The deadline may be compared exactly, because a wait this system leaves alone is a plain copy of
// the one in the resource.
bool same_wait(const std::optional<ManaWait>& a, const std::optional<ManaWait>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || (a->current_skill == b->current_skill && a->aim == b->aim && a->deadline == b->deadline &&
                a->skill == b->skill);
}

// One frame's input, gathered once so that the steps all judge the same state. It is filled by
// position in mouse_skill_input, so the order of the fields must match that initializer. The
// references point into the world and must not be kept past the frame.
struct InputFrame {
  engine::World& world;
  engine::Entity hero_entity;
  const player::Player& hero;
  double now = 0.0;
  bool over_ui = false;
  bool ctrl = false;
  bool left_press = false;  // anywhere, over the interface too
  bool left_click = false;  // in the world
  bool right_press = false;
  bool right_held = false;
  const combat::PkStates& pk;
  TargetGround ground;
  // The selected skill. issue() and right_button() read it without a test, so run() must check it
  // before calling them.
  std::optional<std::uint16_t> current;
};

void clear_attack_target(InputFrame& f) {
  // Looks through the const hero first, so mutable access to the component is taken only when
  // there is a target to drop.
  if (!f.hero.attack_target) return;
  if (auto* p = f.world.get_mut<player::Player>(f.hero_entity)) p->attack_target.reset();
}

// Null when no living actor has that index. The pointer refers to the actor's own record, not to
// the temporary search result.
const actors::Actor* living_actor(engine::World& world, std::uint16_t index) {
  const auto found = actor_by_index(world, index);
  return found ? found->actor : nullptr;
}

// The window and the world camera the cursor is aimed through; none without either.
struct CursorView {
  // Never null in a view returned by cursor_view, which gives up before building one without a
  // window.
  const engine::Window* window = nullptr;
  engine::ActiveCamera3d camera;
};
std::optional<CursorView> cursor_view(engine::World& world) {
  const auto window_entity = engine::primary_window(world);
  const auto* window = window_entity ? world.get<engine::Window>(*window_entity) : nullptr;
  if (!window) return std::nullopt;
  const auto camera = engine::sole_active_camera_3d(world);
  if (!camera) return std::nullopt;
  return CursorView{window, *camera};
}

// The function keeps a reference to the world, so it is only for use within the call it is passed
// to.
GroundHeight ground_of(engine::World& world) {
  return [&world](float x, float y) { return player::ground_height(world, x, y); };
}

std::optional<CastAim> ground_tile_under_cursor(engine::World& world) {
  const auto view = cursor_view(world);
  if (!view) return std::nullopt;
  return cursor_ground_tile(*view->window, view->camera, ground_of(world));
}

// False for a dead or vanished index, and also when the index now belongs to an actor that is not
// an aimable monster.
bool monster_in_view(engine::World& world, std::uint16_t index) {
  const actors::Actor* a = living_actor(world, index);
  return a && aimable_monster(combat::target_facts(*a));
}

// Null for a number past the end of the records or a record with an empty name. Skills::records is
// used only when there is no SkillTable at all; a table that lacks the skill does not fall back to
// it.
const SkillRecord* record_of(engine::World& world, std::uint16_t skill) {
  const std::vector<SkillRecord>* records = nullptr;
  if (const auto* table = world.get_resource<SkillTable>()) records = &table->records;
  else if (const auto* skills = world.get_resource<Skills>()) records = &skills->records;
  if (!records || skill >= records->size() || (*records)[skill].name.empty()) return nullptr;
  return &(*records)[skill];
}

bool attackable(const InputFrame& f, const actors::Actor& a) {
  return can_attack_target(combat::target_facts(a), f.ctrl, f.pk, f.ground, f.hero.tile.first, f.hero.tile.second);
}

// Step 3: the cast waiting for mana is dropped, or asked for again. True when the frame ends here.
bool waiting_cast(InputFrame& f, CastState& s) {
  if (!s.mana_wait) return false;
  const ManaWait wait = *s.mana_wait;
  // Dropping the wait returns false, so the click or other input that ended it is still handled by
  // the later steps of the same frame.
  if (const auto reason = mana_wait_drop_reason(wait, {f.left_click, f.hero.dead, f.current, f.now})) {
    ORV_LOG(info, kLog, "skills: the cast of {} waiting for mana dropped: {}", wait.skill, *reason);
    s.mana_wait.reset();
    return false;
  }
  // A standing request or a running cast hold keeps the wait for a later frame rather than
  // replacing what is already under way.
  if (s.request || f.hero.cast_hold > 0.0f) return false;
  const SkillRecord* record = record_of(f.world, wait.skill);
  // Without a record the cast flow counts the cost as 0, as here.
  const auto* stats = f.world.get_resource<canvas::Stats>();
  // Only the end of the wait depends on the mana; the request below is made either way. With a
  // cost of 40 and 30 mana the aim is requested and the wait stays, and at 40 mana the same
  // request goes out and the wait is cleared. Without Stats the wait also stays.
  if (stats && stats->mana >= (record ? record->mana : 0u)) {
    ORV_LOG(info, kLog, "skills: mana in ({}), casting {} at {}", stats->mana, wait.skill, aim_text(wait.aim));
    s.mana_wait.reset();
  }
  s.request = wait.aim;
  // The wait may be for a skill other than the selected one, which the aim alone could not tell.
  if (f.current != wait.skill) s.pending = PendingCast{wait.skill, wait.aim};
  clear_attack_target(f);
  return true;
}

// Step 4: the charge's death drop and its release by the mouse. True when the frame ends here.
bool charge(InputFrame& f) {
  // The death drop comes first, so that the release acts on what is left after it. Both work on
  // the world directly and not on CastState, which is why the write-back at the end goes field by
  // field.
  drop_charge_on_death(f.world);
  return release_charge_by_mouse(f.world, f.right_held);
}

// Step 5: the automatic attack ends with a click, a right click, death, the helper, or the loss of
// its monster.
void auto_attack_bookkeeping(InputFrame& f, CastState& s) {
  // Uses left_press, not left_click, so a press on the interface ends the automatic attack as
  // well.
  if (f.left_press || f.right_press || f.hero.dead) s.auto_attack.reset();
  const auto* helper = f.world.get_resource<helper::Helper>();
  if (helper && helper->on && s.auto_attack) {
    const std::uint16_t index = *s.auto_attack;
    // A request at this same monster with nothing pending may be the automatic attack's own, so it
    // is taken back too. One with a pending entry names its own skill and stays.
    if (s.request == CastAim{AimKind::Monster, index} && !s.pending) s.request.reset();
    ORV_LOG(info, kLog, "skills: auto attack on {} let go, the ORV Helper picks its own skills", index);
    s.auto_attack.reset();
  }
  if (s.auto_attack && !monster_in_view(f.world, *s.auto_attack)) s.auto_attack.reset();
}

// Whole tile of a map coordinate, 100 units to a tile, cut toward zero: 12345 gives 123 and -50
// gives 0. Infinities and NaN give none, and the clamp keeps huge values inside the integer's
// range, where the conversion would otherwise be undefined.
std::optional<std::int32_t> tile_of(float world_units) {
  if (!std::isfinite(world_units)) return std::nullopt;
  return static_cast<std::int32_t>(std::clamp(world_units / 100.0f, -1.0e6f, 1.0e6f));
}

// Step 7: the touch controls' aim.
void touch_aim(InputFrame& f, CastState& s, const TouchAim& aim) {
  // Stays empty for modes other than 0 and 1, and then nothing in the state changes.
  std::optional<CastAim> request;
  if (aim.mode == 1) {
    const bool duel = f.pk.duel != 0;
    std::vector<AimCandidate> candidates;
    for (auto [e, a] : f.world.query<const actors::Actor>()) {
      if (a.dying) continue;
      // The duel opponent is let in by index, because a player would not pass the monster test.
      const bool opponent = duel && a.index == f.pk.duel_opponent_index;
      if (opponent || aimable_monster(combat::target_facts(a))) candidates.push_back({a.index, a.tile.first, a.tile.second});
    }
    const auto picked = touch_aim_pick(candidates, f.hero.tile.first, f.hero.tile.second, aim.direction, aim.reach);
    // With nothing in reach, an earlier request, target and pending skill are left as they were.
    if (!picked) return;
    // The pick returns only an index, so whether it is the opponent is worked out again to choose
    // the kind of aim.
    const bool opponent = duel && *picked == f.pk.duel_opponent_index;
    ORV_LOG(info, kLog, "skills: touch aim picks {} {} toward {:.2f},{:.2f}", opponent ? "duel opponent" : "monster",
            *picked, aim.direction[0], aim.direction[1]);
    request = CastAim{opponent ? AimKind::Player : AimKind::Monster, *picked};
  } else if (aim.mode == 0) {
    const auto x = tile_of(aim.point[0]), y = tile_of(aim.point[1]);
    if (!x || !y) return;
    request = CastAim{AimKind::Ground, 0, *x, *y};
    s.ground_point = aim.point;
    s.aim_dir = aim.direction;
  }
  if (!request) return;
  s.request = request;
  // The touch aim carries its own skill, so it can cast one that is not selected. As it does not
  // go through issue(), it never starts an automatic attack.
  if (f.current != aim.skill) s.pending = PendingCast{aim.skill, *request};
  clear_attack_target(f);
}

// Common end of the mouse aims. f.current must be set. An automatic attack begins only on a
// monster aim that passes starts_auto_attack; other aims leave the present one untouched.
void issue(InputFrame& f, CastState& s, CastAim aim) {
  s.aim_dir.reset();
  s.request = aim;
  clear_attack_target(f);
  const auto* options = f.world.get_resource<menu::GameOptions>();
  const bool option_on = options && options->auto_attack_option == 1;
  if (aim.kind == AimKind::Monster && starts_auto_attack(option_on, f.ground.map, *f.current)) s.auto_attack = aim.index;
}

std::vector<SeenPlayer> players_in_view(engine::World& world) {
  std::vector<SeenPlayer> seen;
  for (auto [e, a] : world.query<const actors::Actor>()) {
    if (!a.dying && a.kind == actors::ActorKind::Player) seen.push_back({a.index, a.name});
  }
  return seen;
}

// Step 8a: a buff or ally skill with the pointer on a party card. True when the pointer is on one.
bool party_card(InputFrame& f, CastState& s, std::uint16_t skill, UseKind kind) {
  const auto* hover = f.world.get_resource<party::ListHover>();
  // False hands the button back to the ordinary aiming in right_button.
  if (!hover || !hover->card) return false;
  std::vector<std::string> names;
  if (const auto* party = f.world.get_resource<party::Party>()) {
    for (const party::PartyMember& m : party->members) names.push_back(m.name);
  }
  const std::vector<SeenPlayer> seen = players_in_view(f.world);
  const CardTarget target = party_card_target(hover->card, names, f.pk.hero_name, seen);
  const std::size_t card = *hover->card;
  switch (target.kind) {
    case CardTarget::Kind::NoCard:
      return false;
    case CardTarget::Kind::Member:
      ORV_LOG(info, kLog, "party: card {} targeted ({})", card, skill);
      issue(f, s, CastAim{AimKind::Player, target.index});
      return true;
    // A buff on the hero's own card is cast on the hero. An ally skill there casts nothing, yet
    // still uses up the button.
    case CardTarget::Kind::Own:
      if (kind == UseKind::Buff) {
        ORV_LOG(info, kLog, "party: card {} targeted ({})", card, skill);
        issue(f, s, CastAim{AimKind::Me});
        return true;
      }
      break;
    case CardTarget::Kind::OutOfSight:
      break;
  }
  ORV_LOG(info, kLog, "party: card {} out of sight, nothing cast ({})", card, skill);
  // True although nothing was cast, so the skill does not go on to some actor or tile behind the
  // card.
  return true;
}

// Step 8d: the player character whose box the cursor's ray meets.
std::optional<engine::Entity> player_under_cursor(engine::World& world) {
  const auto view = cursor_view(world);
  if (!view) return std::nullopt;
  const auto cursor = cursor_logical(*view->window);
  if (!cursor) return std::nullopt;
  const auto ray = cursor_ray(view->camera, *cursor);
  if (!ray) return std::nullopt;
  std::vector<PickCandidate> candidates;
  for (auto [e, a, t] : world.query<const actors::Actor, const engine::Transform>()) {
    // Actors of every kind are offered, and player_under_ray does the choosing. The pointers are
    // borrowed from the world for this one call.
    candidates.push_back({e, &a, t.translation});
  }
  return player_under_ray(candidates, *ray, siege_war::crown_open());
}

// Log suffix only. The castle is tested first, and the results are string literals, so the view
// never dangles.
std::string_view fight_ground(const InputFrame& f, const actors::Actor& a) {
  if (castle_map(f.ground.map)) return ", in Zaldrin Castle";
  const bool actor_safe = combat::safe_tile_at(f.ground.attributes, a.tile.first, a.tile.second);
  if (combat::arena_pen_rule(f.ground.map, f.hero.tile.first, f.hero.tile.second, a.tile.first, a.tile.second, actor_safe))
    return ", in the free Arena";
  return "";
}

// Step 8: the right button.
void right_button(InputFrame& f, CastState& s) {
  const std::uint16_t skill = *f.current;
  const UseKind kind = player::skill_use_kind(skill);
  const bool alive = !f.hero.dead;
  const bool buff_or_ally = kind == UseKind::Buff || kind == UseKind::Ally;

  // Must come before the interface test below, since a party card is itself part of the interface.
  if (buff_or_ally && alive && party_card(f, s, skill, kind)) return;

  if (kind == UseKind::Buff && alive) {
    // The pair holds the player's network index and the time of the pick. It takes precedence over
    // whatever is under the cursor, and works with the pointer over the interface too, but only
    // while that actor is alive.
    if (const auto& picked = f.world.resource<Skills>().picked_player;
        picked && f.now - picked->second < kPickedPlayerLife && living_actor(f.world, picked->first)) {
      ORV_LOG(info, kLog, "skills: {} at picked player {}", skill, picked->first);
      issue(f, s, CastAim{AimKind::Player, picked->first});
      return;
    }
  }

  if (f.over_ui || !alive) return;

  std::optional<engine::Entity> hovered;
  if (const auto* h = f.world.get_resource<combat::Hovered>()) hovered = h->entity;
  if (buff_or_ally) {
    // For buffs and ally skills, a player whose box the ray meets replaces the hovered entity, for
    // example a monster standing in front. With no such player the hovered one stands.
    if (const auto under = player_under_cursor(f.world); under && under != hovered) {
      const auto* a = f.world.get<actors::Actor>(*under);
      const auto* before = hovered ? f.world.get<actors::Actor>(*hovered) : nullptr;
      ORV_LOG(info, kLog, "skills: {} goes at player {} ({}) under the cursor, not {}", skill, a->index, a->name,
              before ? fmt::format("{}", before->index) : std::string("none"));
      hovered = under;
    }
  }
  const actors::Actor* a = hovered ? f.world.get<actors::Actor>(*hovered) : nullptr;
  // A dying actor counts as none, so a buff over it goes to the hero and an ally skill does
  // nothing.
  if (a && a->dying) a = nullptr;
  const bool player_character = a && combat::target_facts(*a).class_byte != 255;

  std::optional<CastAim> aim;
  bool ground_from_cursor = false;
  switch (kind) {
    case UseKind::Buff:
      aim = player_character ? CastAim{AimKind::Player, a->index} : CastAim{AimKind::Me};
      break;
    case UseKind::Own:
      aim = CastAim{AimKind::Me};
      break;
    case UseKind::Ally:
      // Unlike a buff, there is no falling back on the hero: without a player character no request
      // is made.
      if (player_character) aim = CastAim{AimKind::Player, a->index};
      break;
    case UseKind::Teleport:
      aim = ground_tile_under_cursor(f.world);
      break;
    case UseKind::Nova:
      // Starts only on the press itself, so holding the button does not start another charge. The
      // charge is kept outside CastState and no request is issued here.
      if (f.right_press) start_charge_by_mouse(f.world);
      return;
    case UseKind::Target:
    case UseKind::AroundUs:
    case UseKind::AtSpot: {
      const bool hero_safe = combat::safe_tile_at(f.ground.attributes, f.hero.tile.first, f.hero.tile.second);
      // Monsters come first and need no attack rule here. A player is aimed at only when the hero
      // is off a safe tile and the rule allows it. Otherwise AroundUs and AtSpot take the ground
      // tile, while Target gives up.
      if (a && aimable_monster(combat::target_facts(*a))) {
        aim = CastAim{AimKind::Monster, a->index};
      } else if (a && !hero_safe && attackable(f, *a)) {
        ORV_LOG(info, kLog, "skills: {} aimed at player {} ({}){}", skill, a->index, a->name, fight_ground(f, *a));
        aim = CastAim{AimKind::Player, a->index};
      } else if (kind != UseKind::Target) {
        aim = ground_tile_under_cursor(f.world);
        ground_from_cursor = aim.has_value();
      }
      break;
    }
  }
  if (!aim) return;
  if (ground_from_cursor) {
    // Cleared first, so that a ray which meets no ground does not leave the point of an earlier
    // cast beside the new tile.
    s.ground_point.reset();
    if (const auto view = cursor_view(f.world)) {
      if (const auto point = ray_ground_point(*view->window, view->camera, ground_of(f.world)))
        s.ground_point = std::array{point->x, point->y};
    }
  }
  issue(f, s, *aim);
}

void run(InputFrame& f, CastState& s) {
  // A pending skill only qualifies a request, so one left over without a request goes before this
  // frame can raise a new one.
  if (!s.request) s.pending.reset();
  if (f.left_click) s.request.reset();
  if (waiting_cast(f, s)) return;
  if (charge(f)) return;
  auto_attack_bookkeeping(f, s);

  // Asks again each time the last request is gone and the cast hold has run out. With a buff,
  // teleport or other such skill selected the attack stays remembered but idle, and the frame goes
  // on to the touch and right button steps.
  if (s.auto_attack && !s.request && f.hero.cast_hold <= 0.0f && f.current) {
    const UseKind kind = player::skill_use_kind(*f.current);
    if (kind == UseKind::Target || kind == UseKind::AroundUs || kind == UseKind::AtSpot) {
      s.request = CastAim{AimKind::Monster, *s.auto_attack};
      clear_attack_target(f);
      return;
    }
  }

  const TouchAim& touch = f.world.resource<Skills>().touch_aim;
  // Mode 2 is passed over. This runs before the right button, so a touch request made here also
  // keeps a merely held button from replacing it.
  if (touch.mode != 2 && !s.request && f.hero.cast_hold <= 0.0f && !f.hero.dead) touch_aim(f, s, touch);

  // A fresh press goes through even over a standing request or a cast hold. A held button repeats
  // only once both are gone.
  if (f.current && (f.right_press || (f.right_held && !s.request && f.hero.cast_hold <= 0.0f))) right_button(f, s);
}

}  // namespace

// Works on a copy of the cast fields, lets run() change the copy, then writes the differences
// back. Without Skills or a player entity it does nothing; other missing resources are replaced by
// neutral values, such as time 0 and no buttons down.
void mouse_skill_input(engine::World& world) {
  const Skills* skills = world.get_resource<Skills>();
  if (!skills) return;
  std::optional<engine::Entity> hero_entity;
  for (auto [e, p] : world.query<const player::Player>()) hero_entity = e;
  if (!hero_entity) return;
  const player::Player& hero = *world.get<player::Player>(*hero_entity);

  // Must be taken before run(), as it is the measure of what changed. Filled by position, in the
  // order of CastState's fields.
  const CastState before{skills->request,      skills->pending,      skills->mana_wait,
                         skills->auto_attack,  skills->ground_point, skills->aim_dir};
  CastState s = before;

  // Static because the frame holds a reference to it when the world has no PkStates.
  static const combat::PkStates kNoPk{};
  const auto* pk = world.get_resource<combat::PkStates>();
  const auto* map = world.get_resource<world::TerrainMap>();
  const auto* mouse = world.get_resource<engine::ButtonInput<engine::MouseButton>>();
  const auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>();
  const auto* over = world.get_resource<windows::PointerOverUi>();
  const auto* time = world.get_resource<engine::Time>();
  using engine::MouseButton;
  InputFrame f{world, *hero_entity, hero, time ? time->elapsed_secs_f64 : 0.0, over && over->value,
          keys && keys->any_pressed({engine::KeyCode::ControlLeft, engine::KeyCode::ControlRight}),
          mouse && mouse->just_pressed(MouseButton::Left), false,
          mouse && mouse->just_pressed(MouseButton::Right), mouse && mouse->pressed(MouseButton::Right),
          pk ? *pk : kNoPk,
          map ? TargetGround{map->record.map, map->terrain.attributes} : TargetGround{},
          skills->current_skill};
  // Set afterwards because it is made from two other fields; the initializer only holds its place
  // with false.
  f.left_click = f.left_press && !f.over_ui;

  run(f, s);

  // Write back only what changed, so an idle frame leaves the resource unmarked and the charge
  // functions' own writes stand.
  const bool changed = s.request != before.request || !same_pending(s.pending, before.pending) ||
                       !same_wait(s.mana_wait, before.mana_wait) || s.auto_attack != before.auto_attack ||
                       s.ground_point != before.ground_point || s.aim_dir != before.aim_dir;
  if (!changed) return;
  Skills& out = world.resource_mut<Skills>();
  // A value changed and then put back within the frame equals the old one and is not written.
  if (s.request != before.request) out.request = s.request;
  if (!same_pending(s.pending, before.pending)) out.pending = s.pending;
  if (!same_wait(s.mana_wait, before.mana_wait)) out.mana_wait = s.mana_wait;
  if (s.auto_attack != before.auto_attack) out.auto_attack = s.auto_attack;
  if (s.ground_point != before.ground_point) out.ground_point = s.ground_point;
  if (s.aim_dir != before.aim_dir) out.aim_dir = s.aim_dir;
}

}  // namespace orv::skills
