/*
 * Runs a display of game characters: it spawns a figure of a drawn class and look, turns it, makes
 * it attack or cast, darkens the screen around it and finally removes it all. The per-frame
 * functions share the Showcase resource, whose deadlines are in elapsed seconds.
 * showcase_next_figure fills in the figure, its look, its skills and its deadlines; showcase_turn,
 * showcase_act and showcase_veil work from them and do nothing to a figure that is not there yet.
 * Models, action rules and effects come through the function pointers of FigureModels, each tested
 * before its call, so the display also runs without them.
 */
#include "showcase/figure.hpp"
#include "showcase/camera.hpp"

#include "assets/models/model_builder.hpp"
#include "assets/shading/model_lighting.hpp"
#include "assets/models/shadow.hpp"
#include "audio_core/sfx.hpp"
#include "canvas/on_top.hpp"
#include "effects_core/clock.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/visibility.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/ui/gradient.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/window/window.hpp"
#include "items/item_def.hpp"
#include "orv/terrain/terrain.hpp"
#include "screen/screen.hpp"
#include "shell/switches.hpp"
#include "showcase/log_target.hpp"
#include "showcase/showcase_state.hpp"
#include "update/state.hpp"
#include "skills_core/swing_sound.hpp"
#include "world/terrain/terrain_map.hpp"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace orv::showcase {
namespace {

// The whole text must be a number that fits T. One leading "+" is dropped first because from_chars
// does not accept it. For a 16-bit T, "+7" gives 7, while "", "++7", "7x", "-7" and "70000" give
// nothing.
template <class T>
std::optional<T> unsigned_switch(std::optional<std::string_view> value) {
  if (!value) return std::nullopt;
  std::string_view s = *value;
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  T v{};
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc{} || ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

// The returned view points into `keep`, so `keep` must outlive it and stay unchanged while the
// view is in use.
std::optional<std::string_view> env_view(const char* name, std::string& keep) {
  auto text = shell::env_text(name);
  if (!text) return std::nullopt;
  keep = *text;
  return std::string_view(keep);
}

// The variable is read on the first call and the result kept for the rest of the process, so a
// later change to the environment has no effect.
std::optional<std::uint16_t> skill_override() {
  static const std::optional<std::uint16_t> value = [] {
    std::string keep;
    return parse_skill_override(env_view("ORV_SHOWCASE_SKILL", keep));
  }();
  return value;
}

std::optional<std::uint32_t> class_override() {
  static const std::optional<std::uint32_t> value = [] {
    std::string keep;
    return parse_class_override(env_view("ORV_SHOWCASE_CLASS", keep));
  }();
  return value;
}

bool holds(const LookSlot& slot, std::uint8_t group) { return !slot.empty() && slot.group == group; }

// The right hand must hold something, and neither hand may hold group 5. An item in the left hand
// alone does not qualify.
bool hand_weapon(const GearLook& look) {
  const LookSlot& right = look.slots[0];
  const LookSlot& left = look.slots[1];
  return !right.empty() && right.group != 5 && (left.empty() || left.group != 5);
}

// Appends without looking for duplicates. Two items that both carry skill 19 turn {41, 42, 43}
// into {41, 42, 43, 19, 19}, and choose_act then has two places out of five for it.
void weapon_skills(const GearLook& look, std::vector<std::uint16_t>& out) {
  for (int hand = 0; hand < 2; ++hand) {
    const LookSlot& slot = look.slots[hand];
    if (slot.empty()) continue;
    const auto def = items::item_def(slot.group, slot.index);
    if (def && ((def->skill >= 19 && def->skill <= 23) || def->skill == 56)) out.push_back(def->skill);
  }
}

std::string_view swing(bool attack_form, float r) {
  if (!attack_form) return "Sound/eSwingWeapon1.wav";
  return r < 0.5f ? "Sound/eSwingWeapon1.wav" : "Sound/eSwingWeapon2.wav";
}

// The handle is cleared even when the entity is already gone, so no stale handle stays in the
// Showcase.
void despawn(engine::World& world, std::optional<engine::Entity>& e) {
  if (e && world.alive(*e)) world.commands().entity(*e).despawn();
  e.reset();
}

}  // namespace

std::optional<std::uint16_t> parse_skill_override(std::optional<std::string_view> value) {
  return unsigned_switch<std::uint16_t>(value);
}

std::optional<std::uint32_t> parse_class_override(std::optional<std::string_view> value) {
  auto v = unsigned_switch<std::uint32_t>(value);
  if (v && *v >= 1 && *v <= 4) return v;
  return std::nullopt;
}

// An empty list is a normal result, for instance for class 3 without a group 4 item or for an
// unknown class: choose_act then picks plain attacks. The order of the entries has no meaning
// beyond mapping a draw to a skill.
std::vector<std::uint16_t> showcase_class_skills(std::uint32_t cls, const GearLook& look) {
  std::vector<std::uint16_t> out;
  const bool staff = holds(look.slots[0], 5) || holds(look.slots[1], 5);
  const bool bow = holds(look.slots[0], 4) || holds(look.slots[1], 4);
  switch (cls) {
    case 1: out = {14, 10, 39, 8, 12, 4, 5, 3, 13}; break;
    case 2:
      if (hand_weapon(look)) {
        out = {41, 42, 43};
        weapon_skills(look, out);
      }
      break;
    case 3:
      if (bow) out = {24, 52};
      break;
    case 4:
      if (staff) {
        out = {13, 8, 14, 10};
      } else if (hand_weapon(look)) {
        out = {55, 41};
        weapon_skills(look, out);
      }
      break;
    default: break;
  }
  return out;
}

std::string_view showcase_skill_sound(std::uint16_t s) { return skills::skill_sound_path(s); }

// The order of the tests decides. A group 4 item in the left hand wins over whatever the right
// hand holds, unless its index is 7; then the right hand is asked, and the left one again only
// when the right is empty. So a left 4/7 with an empty right hand, or a right 4/15, gets a swing
// sound.
std::string_view weapon_sound(const GearLook& look, bool attack_form, float r) {
  const LookSlot& right = look.slots[0];
  const LookSlot& left = look.slots[1];
  if (holds(left, 4) && left.index != 7) return "Sound/eBow.wav";
  if (!right.empty()) {
    if ((right.group == 0 && right.index == 10) || (right.group == 3 && right.index == 0)) {
      return "Sound/eSwingLightSword.wav";
    }
    if (right.group == 4 && right.index != 15) return "Sound/eCrossbow.wav";
    return swing(attack_form, r);
  }
  if (!left.empty()) return swing(attack_form, r);
  return {};
}

std::string_view figure_class_name(std::uint32_t cls) {
  static constexpr std::string_view kNames[] = {"Kaelith", "Sterrick", "Lunethe", "Halvander"};
  return cls >= 1 && cls <= 4 ? kNames[cls - 1] : std::string_view{};
}

std::string worn_text(const GearLook& look) {
  std::string out;
  for (const LookSlot& s : look.slots) {
    if (s.empty()) continue;
    if (!out.empty()) out += ' ';
    out += fmt::format("{}/{}+{}", s.group, s.index, s.level);
  }
  return out;
}

void turn_step(Showcase& s, const TurnInput& in) {
  if (in.cursor_x) {
    // The first frame of a drag only records the cursor, so the figure does not jump when the
    // button goes down. After that, moving from x 100 to 150 adds 50 * 0.012 = 0.6 radians.
    if (s.drag_x) s.yaw += (*in.cursor_x - *s.drag_x) * 0.012f;
    s.drag_x = in.cursor_x;
    s.last_drag_at = in.now;
    return;
  }
  s.drag_x.reset();
  // act_ends_at is 0 while no act runs. At 0.6 radians per second a full turn takes about 10.5 s,
  // and scaling by delta keeps that independent of the frame rate.
  if (in.now - s.last_drag_at > 1.5f && s.act_ends_at == 0.0f) s.yaw += in.delta * 0.6f;
}

Act choose_act(Showcase& s, std::optional<std::uint16_t> skill) {
  if (s.skills.empty()) return {};
  // A forced skill rules out the plain attack and also skips this draw, so the random sequence
  // then advances once per choice instead of twice.
  if (!skill && draw(s.random_state) < 0.25f) return {};
  const float r = draw(s.random_state);
  // With 4 skills and r = 0.6 the product is 2.4, which picks index 2. The clamp below covers a
  // product that reaches the size itself.
  const auto at = static_cast<std::size_t>(std::floor(static_cast<float>(s.skills.size()) * r));
  return {true, s.skills[std::min(at, s.skills.size() - 1)]};
}

void showcase_skip(engine::World& world) {
  Showcase& s = world.resource_mut<Showcase>();
  if (!s.timed) return;
  const auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>();
  if (!keys) return;
  if (keys->just_pressed(engine::KeyCode::Enter) || keys->just_pressed(engine::KeyCode::Space) ||
      keys->just_pressed(engine::KeyCode::Escape)) {
    // A deadline of zero has already passed at any time, so showcase_next_figure makes no more
    // figures either, unless a hold is on.
    s.end_at = 0.0f;
  }
}

void showcase_reload_config(engine::World& world) {
  const float now = world.resource<engine::Time>().elapsed_secs;
  const Showcase& seen = world.resource<Showcase>();
  // Limits the file to one read per second. The time is stored before the comparison, so an
  // unchanged file waits its second too.
  if (now - seen.config_read_at < 1.0f) return;
  Showcase& s = world.resource_mut<Showcase>();
  s.config_read_at = now;
  LoaderConfig fresh = read_loader_config();
  if (fresh == s.config) return;
  s.config = std::move(fresh);
  ORV_LOG(info, kLog, "showcase: loader.txt now {}", describe(s.config));
}

void showcase_next_figure(engine::World& world) {
  const float now = world.resource<engine::Time>().elapsed_secs;
  const Showcase& seen = world.resource<Showcase>();
  const bool is_held = held(current_hold());
  // Without a hold, figures appear only in a timed showcase whose deadline is still open or not
  // yet set. A hold overrides both conditions.
  if (!is_held && (!seen.timed || (seen.end_at && *seen.end_at <= now))) return;
  if (seen.figure && now < seen.next_figure_at) return;
  // The clock starts even while the home map is missing, so a timed showcase always ends.
  if (seen.timed && !seen.end_at) world.resource_mut<Showcase>().end_at = now + 5.0f;
  const world::TerrainMap* map = world.get_resource<world::TerrainMap>();
  if (!map) return;  // the home map is not built yet

  Showcase& s = world.resource_mut<Showcase>();
  despawn(world, s.figure);
  s.weapon = WeaponHiding{};  // each figure's weapon-hiding record starts at zero

  const std::optional<std::uint32_t> forced = class_override();
  const std::optional<std::uint16_t> skill = skill_override();
  std::uint32_t cls = 1;
  GearLook look;
  // Without a forced skill one try is enough. With one, class and look are drawn again until the
  // class can cast it in that look; if 200 tries fail, the last pair stays and the filter further
  // down leaves it no skills, so it makes plain attacks.
  for (int tries = 0; tries < (skill ? 200 : 1); ++tries) {
    const float r = draw(s.random_state);
    // r = 0.7 gives floor(2.8) = 2, so class 3; the cap at 3 keeps the result within 1 to 4. The
    // draw above is made even when the class is forced, so forcing it does not shift the random
    // sequence.
    cls = forced ? *forced : 1 + std::min(static_cast<std::uint32_t>(std::floor(4.0f * r)), 3u);
    look = showcase_pose(static_cast<std::uint8_t>(cls), s.random_state);
    if (skill) {
      const auto offered = showcase_class_skills(cls, look);
      if (std::find(offered.begin(), offered.end(), *skill) != offered.end()) break;
    }
  }

  // The counter runs on across figures and wraps around the list: with 3 spots, counter 4 gives
  // spot 1. The list must hold at least one spot, since its size is the divisor.
  const auto [x, y] = s.config.spots[s.spot_counter % s.config.spots.size()];
  s.spot_counter += 1;
  ORV_LOG(info, kLog, "showcase: on Quellmira's {},{}", x, y);

  engine::Commands cmd = world.commands();
  // The veil is spawned once and then kept for later figures. It starts without a gradient, which
  // showcase_veil adds, and it lets the pointer through.
  if (!s.veil && !shell::switch_present("ORV_SHOWCASE_BARE")) {
    engine::Node node;
    node.position_type = engine::PositionType::Absolute;
    node.width = engine::Val::percent(100.0f);
    node.height = engine::Val::percent(100.0f);
    s.veil = cmd.spawn(std::move(node), Veil{}, engine::GlobalZIndex{80}, canvas::OnTop{},
                       engine::FocusPolicy::Pass, engine::Pickable::ignore())
                 .id();
  }

  // Spots are terrain cells 100 units wide, and the half puts the figure in the middle of its
  // cell: x = 12 gives 1250.
  const float fx = (static_cast<float>(x) + 0.5f) * 100.0f;
  const float fy = (static_cast<float>(y) + 0.5f) * 100.0f;
  const float fz = terrain::terrain_height_at(map->terrain, fx, fy);
  assets::Shadow shadow;
  shadow.min_alpha = 0.3f;
  shadow.darkness = 0.55f;
  shadow.reach = 1.0f;
  shadow.enabled = true;
  // The figure is a child of the map root, so its transform is in map coordinates with z up. It
  // starts at the current yaw, so the turning carries on from one figure to the next.
  const engine::Entity figure =
      cmd.spawn(Figure{}, engine::Transform{{fx, fy, fz}, glm::angleAxis(s.yaw, glm::vec3(0, 0, 1)), glm::vec3(1.0f)},
                engine::Visibility::Inherited, assets::GroundLight{{1.2f, 1.2f, 1.2f}}, std::move(shadow),
                engine::ChildOf{map->root})
          .id();
  // These defaults stand when no model gets built. Such a figure has no Animated, and showcase_act
  // leaves it alone.
  s.idle_action = 0;
  s.idle_speed = assets::kBuiltModelSpeed;
  if (const FigureModels* makers = world.get_resource<FigureModels>(); makers && makers->build) {
    if (auto ctx = assets::asset_context(world, "showcase_next_figure")) {
      if (auto animated = makers->build(*ctx, cmd, figure, cls, look)) {
        // The standing action and its speed are noted before the state is moved into the entity;
        // showcase_act goes back to them after each act.
        s.idle_action = animated->action;
        s.idle_speed = animated->speed;
        cmd.entity(figure).insert(std::move(*animated));
      }
    }
  }
  ORV_LOG(info, kLog, "showcase: {} in {}", figure_class_name(cls), worn_text(look));

  s.figure = figure;
  s.class_number = cls;
  s.look = look;
  s.skills = showcase_class_skills(cls, look);
  // With a forced skill the list keeps just that skill, or becomes empty when the class cannot
  // cast it.
  if (skill) std::erase_if(s.skills, [&](std::uint16_t k) { return k != *skill; });
  s.arrow_pending = false;
  // The first act comes after 1 s and the next figure after 10 s. A zero act_ends_at means that no
  // act is running.
  s.next_figure_at = now + 10.0f;
  s.next_act_at = now + 1.0f;
  s.act_ends_at = 0.0f;
}

void showcase_turn(engine::World& world) {
  TurnInput in;
  in.now = world.resource<engine::Time>().elapsed_secs;
  in.delta = world.resource<engine::Time>().delta_secs;
  const auto* mouse = world.get_resource<engine::ButtonInput<engine::MouseButton>>();
  if (auto window = world.single<const engine::Window>(engine::With<engine::PrimaryWindow>{})) {
    const engine::Window& w = std::get<1>(*window);
    if (w.cursor_position && mouse && mouse->pressed(engine::MouseButton::Left)) {
      const glm::vec2 at = *w.cursor_position;
      // Leaving the window ends the drag even with the button still down: cursor_x stays empty,
      // and turn_step forgets the old position.
      if (at.x >= 0.0f && at.x < w.resolution.width() && at.y >= 0.0f && at.y < w.resolution.height()) {
        in.cursor_x = at.x;
      }
    }
  }
  Showcase& s = world.resource_mut<Showcase>();
  turn_step(s, in);
  if (s.figure) {
    if (engine::Transform* tf = world.get_mut<engine::Transform>(*s.figure)) {
      tf->rotation = glm::angleAxis(s.yaw, glm::vec3(0, 0, 1));
    }
  }
}

// The countdown is in effect clock ticks. While action 65 plays with `held` set, nothing new
// happens before frame 5; there `held` drops and the countdown starts at 15. The same call already
// subtracts its ticks, so with one tick per call it returns true at 14 and stays true down to 1.
// Action 66 hides the item through frame 4 whatever the countdown says.
bool weapon_hiding_step(WeaponHiding& h, std::uint64_t a, float f, std::uint32_t n) {
  // The countdown is unsigned, so it stops at zero instead of wrapping: 2 left and 3 ticks give 0.
  auto count_down = [&] { h.countdown = h.countdown > n ? h.countdown - n : 0; };
  if (a == 65 && h.held) {
    if (f >= 5.0f) {
      h.held = false;
      h.countdown = 15;
    }
    count_down();
    return h.countdown > 0;
  }
  count_down();
  return h.countdown > 0 || (a == 66 && f <= 4.0f);
}

namespace {

// The effect clock's ticks of this frame (none without the effects).
std::uint32_t effect_ticks(const engine::World& world) {
  const effects::Clock* clock = world.get_resource<effects::Clock>();
  return clock ? clock->ticks_due : 0;
}

// Starts an action once, blending from the one playing, with no pose held.
void start_once(assets::Animated& model, std::uint64_t action, float speed) {
  // The blend must be stored before action and frame are overwritten, since it records the pose
  // being left. Restarting the same action stores none.
  if (model.action != action) model.blend = assets::ActionBlend{model.action, model.frame};
  model.action = action;
  model.frame = 0.0f;
  model.speed = speed;
  model.looping = false;
  model.hold_frame = 0.0f;
}

// A model faces -y at yaw zero, and a quarter turn about +z makes that (1, 0). When the direction
// has almost no length on the ground plane, dividing would fail, so -y is returned.
glm::vec2 facing_of(const engine::Transform& tf) {
  const glm::vec3 d = tf.rotation * glm::vec3(0.0f, -1.0f, 0.0f);
  const glm::vec2 flat(d.x, d.y);
  const float l = glm::length(flat);
  return l > 1e-6f ? flat / l : glm::vec2(0.0f, -1.0f);
}

}  // namespace

// The steps run in a fixed order: hiding and the arrow look at the action still playing, then a
// finished act goes back to standing, and only then may a new one start. A figure without a model
// is skipped entirely.
void showcase_act(engine::World& world) {
  const float now = world.resource<engine::Time>().elapsed_secs;
  const Showcase& seen = world.resource<Showcase>();
  if (!seen.figure || !world.alive(*seen.figure)) return;
  const engine::Entity figure = *seen.figure;
  if (!world.get<assets::Animated>(figure)) return;
  const FigureModels* makers = world.get_resource<FigureModels>();
  const FigureRules rules = makers ? makers->rules : FigureRules{};
  const FigureEffects effects = makers ? makers->effects : FigureEffects{};
  const engine::Transform place = world.get<engine::Transform>(figure) ? *world.get<engine::Transform>(figure)
                                                                      : engine::Transform{};
  auto last_frame = [&](const assets::Animated& m) { return rules.at_last_frame && rules.at_last_frame(m); };

  // 1. The right-hand item hides for a moment in a few casts.
  {
    const assets::Animated& model = *world.get<assets::Animated>(figure);
    Showcase& s = world.resource_mut<Showcase>();
    const bool hidden = weapon_hiding_step(s.weapon, model.action, model.frame, effect_ticks(world));
    // The rule is called only when the state changes, not on every hidden frame.
    if (hidden != s.weapon.hidden) {
      s.weapon.hidden = hidden;
      ORV_LOG(info, kLog, "showcase: weapon[0] {} (action {} frame {:.1f})", hidden ? "hidden" : "shown",
              model.action, model.frame);
      if (rules.show_weapon) {
        const assets::Animated copy = model;  // the call sets the visibility of the model's meshes
        rules.show_weapon(world, copy, !hidden);
      }
    }
  }

  // 2. The arrow of a shooting attack leaves at frame 5 (or the action's end).
  if (world.resource<Showcase>().arrow_pending) {
    const assets::Animated& model = *world.get<assets::Animated>(figure);
    if (model.frame >= 5.0f || last_frame(model)) {
      const float frame = model.frame;
      // Cleared before the shot so that each attack sends one arrow. The frame is noted and the
      // look copied because `shoot` gets the whole world to change.
      world.resource_mut<Showcase>().arrow_pending = false;
      if (effects.shoot) {
        const GearLook look = world.resource<Showcase>().look;
        effects.shoot(world, figure, facing_of(place), look);
      }
      ORV_LOG(info, kLog, "showcase: its arrow goes at frame {:.1f}", frame);
    }
  }

  // 3. The act ends after 1.8 s or with its action.
  {
    assets::Animated& model = *world.get_mut<assets::Animated>(figure);
    Showcase& s = world.resource_mut<Showcase>();
    if (s.act_ends_at > 0.0f && (s.act_ends_at <= now || last_frame(model))) {
      // Blends back to standing from the pose the act ended in, so this has to come before action
      // and frame are reset.
      if (model.action != s.idle_action) model.blend = assets::ActionBlend{model.action, model.frame};
      model.action = s.idle_action;
      model.speed = s.idle_speed;
      model.looping = true;
      model.hold_frame = 0.0f;
      model.frame = 0.0f;
      s.act_ends_at = 0.0f;
      // An arrow that has not left when the 1.8 s run out is dropped, so it cannot leave from the
      // standing action.
      s.arrow_pending = false;
    }
    // Everything above runs each frame; the rest runs only when the next act is due.
    if (now < s.next_act_at) return;
  }

  std::uint16_t map = 0;
  if (const world::TerrainMap* shown = world.get_resource<world::TerrainMap>()) map = shown->record.map;
  Showcase& s = world.resource_mut<Showcase>();
  assets::Animated& model = *world.get_mut<assets::Animated>(figure);
  const Act act = choose_act(s, skill_override());
  std::optional<std::string_view> sound;
  if (act.cast) {
    if (rules.cast_action) {
      const auto [action, speed] = rules.cast_action(act.skill, s.class_number, s.look, map);
      start_once(model, action, speed);
      if (rules.cast_pose) rules.cast_pose(model, act.skill);
    }
    const std::uint16_t k = act.skill;
    // Skills 24 and 52 sound like the weapon in hand. Skills 40, 51, 55 and 77 play nothing here,
    // and the others use their own sound.
    if (k == 24 || k == 52) sound = weapon_sound(s.look, false, 0.0f);
    else if (k != 40 && k != 51 && k != 55 && k != 77) sound = showcase_skill_sound(k);
    // Skill 41 arms the hiding that weapon_hiding_step carries out once action 65 reaches frame 5.
    // Another cast disarms it; a plain attack leaves it as it is.
    s.weapon.held = k == 41;
    ORV_LOG(info, kLog, "showcase: casts {}", k);
  } else {
    if (rules.attack_action && rules.attack_speed) {
      // The counter goes in before it is raised below, so the first attack uses its starting value
      // and each later one the next.
      start_once(model, rules.attack_action(s.class_number, s.look, s.attack_counter),
                 rules.attack_speed(s.class_number, s.look));
    }
    sound = weapon_sound(s.look, true, draw(s.random_state));
    s.attack_counter += 1;
    // A group 4 item in either hand makes this a shot. The arrow itself leaves in a later frame,
    // through step 2.
    s.arrow_pending = holds(s.look.slots[0], 4) || holds(s.look.slots[1], 4);
    ORV_LOG(info, kLog, "showcase: a plain attack, action {}", model.action);
  }
  // The act ends at 1.8 s and the next one starts at 2 s plus the draw. With r = 0.5 that is 2.5
  // s, so the figure stands for 0.7 s in between.
  const float r = draw(s.random_state);
  s.act_ends_at = now + 1.8f;
  s.next_act_at = now + 2.0f + r;
  // Copied because the calls below receive the world and may change the Showcase while the look is
  // still in use.
  const GearLook look = s.look;
  if (sound && !sound->empty()) world.write(audio::SfxAt{std::string(*sound), place.translation});
  if (act.cast && effects.cast) effects.cast(world, act.skill, figure, look);
}

void showcase_veil(engine::World& world) {
  const Showcase& s = world.resource<Showcase>();
  if (!s.veil || !s.figure) return;
  const auto* figure = world.get<engine::GlobalTransform>(*s.figure);
  if (!figure) return;
  std::optional<glm::vec2> at;
  for (auto [e, camera, computed, transform] :
       world.query<const engine::Camera, const engine::ComputedCamera, const engine::GlobalTransform>(
           engine::With<engine::Camera3d>{})) {
    // The first active 3D camera that yields a screen point is used; one that yields none leaves
    // the search open for the next.
    if (!camera.is_active || at) continue;
    at = engine::world_to_viewport(computed, transform, figure->translation());
  }
  auto window = world.single<const engine::Window>(engine::With<engine::PrimaryWindow>{});
  if (!at || !window) return;
  const float h = std::get<1>(*window).resolution.height();
  const engine::Color dark = engine::Color::srgb_u8(11, 12, 14);
  engine::Color clear = dark;
  // The clear stop keeps the dark colour and drops only its alpha, so the fade brings in no other
  // tint.
  clear.a = 0.0f;
  engine::RadialGradient gradient;
  // The projected point is the figure's origin on the ground, so the centre is raised by 7% of the
  // window height, 70 px at a height of 1000, to lie on the body.
  gradient.position = engine::UiPosition::top_left(engine::Val::px(at->x), engine::Val::px(at->y - 0.07f * h));
  gradient.shape = engine::RadialGradientShape::ellipse(engine::Val::vh(s.config.fade[0]), engine::Val::vh(s.config.fade[1]));
  gradient.stops = {{clear, engine::Val::percent(s.config.fade[2]), 0.5f}, {dark, engine::Val::percent(100.0f), 0.5f}};
  engine::BackgroundGradient wanted{{gradient}};
  const auto* current = world.get<engine::BackgroundGradient>(*s.veil);
  // Without this test the gradient would be inserted again on each frame, even with figure and
  // camera at rest.
  if (current && *current == wanted) return;
  world.commands().entity(*s.veil).insert(std::move(wanted));
}

void showcase_end(engine::World& world) {
  Showcase& s = world.resource_mut<Showcase>();
  // Both handles are cleared here, so a later showcase spawns its own figure and veil.
  despawn(world, s.figure);
  despawn(world, s.veil);
  if (const std::optional<engine::Entity> camera = showcase_camera(world)) {
    // follow_figure sets a near-black clear colour on this camera, which would otherwise stay
    // after the showcase.
    world.get_mut<engine::Camera>(*camera)->clear_color = engine::ClearColorConfig::default_color();
  }
  s.active = false;
  // These three resources may be absent, so each flag is lowered only where its resource exists.
  if (auto* state = world.get_resource_mut<ShowcaseState>()) state->holding = false;
  if (auto* up = world.get_resource_mut<update::ShowcaseUp>()) up->on = false;
  if (auto* covered = world.get_resource_mut<screen::FrontCovered>()) covered->covered = false;
  ORV_LOG(info, kLog, "showcase: done, on to the login screen");
}

}  // namespace orv::showcase
