// The arrow flight effects: the launch of each new arrow, the end of the celestial arrows, and
// the per-tick model pass before the arrow pass (arrow_trails.cpp).
#include "effects/skills/arrow_flight.hpp"

#include "actors/actor.hpp"
#include "assets/asset_context.hpp"
#include "assets/models/animated.hpp"
#include "assets/shading/model_lighting.hpp"
#include "audio_core/sfx.hpp"
#include "combat/arrows.hpp"
#include "effects/items/bone_points.hpp"
#include "effects/log_target.hpp"
#include "effects/machinery/context.hpp"
#include "effects/machinery/fx.hpp"
#include "effects/machinery/models.hpp"
#include "effects/machinery/records.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects/skills/arrow_trails.hpp"
#include "effects_core/clock.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/app.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "menu/menu_options.hpp"
#include "player_core/hero_control.hpp"
#include "world/terrain/terrain_map.hpp"

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace orv::effects {
namespace {

// Gives each newly added arrow its visible parts and then keeps them moving. A launch pass runs on
// every call and picks scale, roll and ribbons by the model name; the celestial arrow instead gets
// an entry in ArrowFlightMemory and no model. After that, each due effect tick updates the arrow
// models first and then hands a snapshot of the flying arrows to run_arrow_trail. An arrow is tied
// to its ribbons by the joint ids in Trail and Core, or in its celestial entry, while Scene holds
// the joints themselves.
struct ArrowLook {
  float roll = 0.0f;
  float scale = 0.8f;
  bool turned = false;
};

// Matches the whole path exactly, so a model not listed flies at scale 0.8 without roll. A
// negative roll, as for kcross, is no angle but a request for a new random turn on every tick;
// `turned` gives the model a start angle taken from its arrow's entity bits.
ArrowLook arrow_look_for(std::string_view model) {
  if (model == "Skill/Carow.bmd") return {30.0f, 1.0f, false};
  if (model == "Skill/kcross.bmd") return {-1.0f, 1.0f, false};
  if (model == "Skill/LaceArrow.bmd") return {60.0f, 0.8f, true};
  if (model == "Skill/ArrowWing01.bmd") return {0.0f, 1.8f, false};
  if (model == "Skill/ArrowBomb01.bmd") return {0.0f, 1.0f, false};
  if (model == "Skill/Arrow_Spark.bmd") return {35.0f, 1.0f, false};
  if (model == "Skill/CW_Bow_Skill.bmd") return {0.0f, 1.0f, true};
  if (model == "Skill/ArrowDouble01.bmd") return {30.0f, 1.0f, false};
  if (model == "Skill/ArrowNature01.bmd") return {30.0f, 0.8f, false};
  return {};
}

glm::quat arrow_turn_about_y(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)); }

// A driven ribbon that an arrow keeps moving: alive while moved, gone two ticks after.
Joint arrow_ribbon(std::string_view texture, std::uint64_t max_points, float width, glm::vec3 colour, glm::vec3 head,
                   glm::vec3 direction) {
  Joint j;
  j.anchor = Anchor::world();
  j.kind = JointKind::Driven;
  j.texture = texture;
  j.head_texture = "Effect/flare01.OZJ";
  j.max_points = max_points;
  j.fade = false;
  j.head_mode = 2;
  j.width = width;
  j.colour = colour;
  j.life = 2;
  j.head = head;
  j.direction = direction;
  return j;
}

Joint band_ribbon(glm::vec3 head, bool enhanced) {
  Joint j = arrow_ribbon("Effect/JointLaser01.OZJ", 10, 100.0f, glm::vec3(1.0f), head, {0.0f, 1.0f, 0.0f});
  j.tail_fade = enhanced ? 1 : 0;
  return j;
}

// The ribbon ids go into memory rather than a Trail component, so run_arrow_trail recognises this
// arrow by its entity and gives it to celestial_tick. The entry stays until arrow_flight_effects
// sees the Arrow component removed.
void launch_celestial(FxContext& ctx, ArrowFlightMemory& memory, engine::Entity arrow, glm::vec3 at) {
  CelestialArrow celestial;
  celestial.launch_point = at;
  for (int i = 0; i < 4; ++i) {
    const std::uint32_t id = push_joint(
        ctx.scene, arrow_ribbon("Effect/Flare.OZJ", 15, 30.0f, {0.2f, 0.2f, 1.0f}, at, {0.0f, 0.0f, 1.0f}));
    // The seed sets the ribbon's place on the orbit and, by its parity, the way round:
    // celestial_tick adds the turn for an odd seed such as 7 and subtracts it for an even one such
    // as 8.
    const auto seed = static_cast<std::uint32_t>(3000.0f * fx_rand_unit());
    celestial.ribbons.emplace_back(id, seed);
  }
  memory.celestial_arrows[arrow] = std::move(celestial);
  ctx.world.write(audio::SfxAt{"Sound/eMeteorite.wav", at});
  ORV_LOG(info, kLog, "effects: celestial arrow flies");
}

// The high reign crossbow sparks off the hero's or a dressed actor's bow, once per shooter a run.
void spark_off_bow(FxContext& ctx, const combat::Arrow& arrow, const ArrowFlight& flight,
                   std::vector<engine::Entity>& sparked) {
  const engine::Entity shooter = arrow.shooter;
  if (std::ranges::find(sparked, shooter) != sparked.end()) return;
  if (shooter.is_null() || !ctx.world.alive(shooter) || ctx.world.has<Roll>(shooter)) return;
  const auto* place = ctx.world.get<engine::Transform>(shooter);
  const auto* model = ctx.world.get<assets::Animated>(shooter);
  if (place == nullptr || model == nullptr) return;
  const auto* actor = ctx.world.get<actors::Actor>(shooter);
  const bool hero = ctx.world.has<player::Player>(shooter);
  if (!hero && (actor == nullptr || !actors::look_present(actor->look))) return;
  // The list is joined only after the checks above have passed, so a shooter that fails one is
  // looked at again for its next arrow in the same pass.
  sparked.push_back(shooter);
  const glm::vec3 point = bone_world_point(*model, *place, 33, {0.0f, 10.0f, -130.0f});
  spawn_spark_burst(ctx, point, flight.direction);
  ORV_LOG(info, kLog, "effects: high reign crossbow sparks off the bow");
}

std::optional<engine::Entity> build_arrow_model(FxContext& ctx, const ArrowFlight& flight,
                                                const engine::Transform& transform) {
  const std::string_view model = flight.model;
  // All three names are 21 characters long, so the length test rejects names of another length
  // without comparing text. These three go through the animated spawn, the others through the one
  // that takes a ModelLook.
  if (model.size() == 21 && (model == "Skill/ArrowWing01.bmd" || model == "Skill/ArrowBomb01.bmd" ||
                             model == "Skill/Arrow_Spark.bmd")) {
    return spawn_effect_model_animated(ctx, model, transform, flight.byte_a, flight.byte_b, 1.0f, 1.0f,
                                       glm::vec3(0.0f), 1);
  }
  ModelLook look;
  look.glow = flight.byte_a;
  look.glow_mesh = flight.byte_b;
  look.alpha = 1.0f;
  if (model == "Skill/CW_Bow_Skill.bmd") look.colour_offset = {0.0f, 1.0f, 0.1f};
  if (model == "Skill/ArrowNature01.bmd") look.light = LightOption::fixed(glm::vec3(1.0f));
  // Starts unseen because the launch pass adds a Ramp to this model alone, and arrow_model_tick
  // raises the alpha from there.
  if (model == "Skill/kcross.bmd") look.alpha = 0.0f;
  return spawn_effect_model(ctx, model, transform, look);
}

// Pushes the ribbons for this model and records their joint ids on the arrow, where the query of
// each tick finds them. ArrowWing01, ArrowBomb01 and unlisted models get none, so both components
// stay absent and run_arrow_trail skips the ribbon steps.
void link_ribbons(FxContext& ctx, engine::Entity arrow, std::string_view model, glm::vec3 at, bool enhanced) {
  const glm::vec3 up{0.0f, 1.0f, 0.0f};
  std::optional<std::uint32_t> trail;
  std::optional<std::uint32_t> core;
  if (model == "Skill/Carow.bmd") {
    ORV_LOG(info, kLog, "effects: high reign bolt: sub 13 smoke, band on the bolt{}",
            enhanced ? ", ends soft (enhanced)" : "");
    trail = push_joint(ctx.scene, band_ribbon(at, enhanced));
  } else if (model == "Skill/LaceArrow.bmd") {
    Joint j = arrow_ribbon("Effect/Flare02.OZJ", 16, 40.0f, {0.6f, 0.2f, 0.8f}, at, up);
    j.colour_mode = 3;
    trail = push_joint(ctx.scene, std::move(j));
  } else if (model == "Skill/ArrowNature01.bmd") {
    ORV_LOG(info, kLog, "effects: zaldrin nature arrow: 4 flowers a tick, ribbon{}",
            enhanced ? ", bloom head, core ribbon, twinkling sparkles (enhanced)" : "");
    Joint outer = enhanced ? arrow_ribbon("Effect/Flare02.OZJ", 16, 40.0f, {0.55f, 0.8f, 0.3f}, at, up)
                           : arrow_ribbon("Effect/Flare02.OZJ", 16, 30.0f, {0.6f, 0.75f, 0.3f}, at, up);
    outer.tail_fade = 1;
    trail = push_joint(ctx.scene, std::move(outer));
    if (enhanced) {
      Joint inner = arrow_ribbon("Effect/Flare02.OZJ", 16, 12.0f, {0.9f, 1.0f, 0.7f}, at, up);
      inner.tail_fade = 1;
      core = push_joint(ctx.scene, std::move(inner));
    }
  } else if (model == "Skill/CW_Bow_Skill.bmd") {
    trail = push_joint(ctx.scene, arrow_ribbon("Effect/Flare02.OZJ", 16, 50.0f, {0.4f, 0.9f, 0.5f}, at, up));
  } else if (model == "Skill/Arrow_Spark.bmd") {
    trail = push_joint(ctx.scene, arrow_ribbon("Effect/Flare02.OZJ", 16, 50.0f, {1.0f, 1.0f, 0.2f}, at, up));
  } else if (model == "Skill/kcross.bmd" || model == "Skill/ArrowDouble01.bmd") {
    trail = push_joint(ctx.scene, band_ribbon(at, enhanced));
  }
  if (trail) ctx.commands.entity(arrow).insert(Trail{*trail});
  if (core) ctx.commands.entity(arrow).insert(Core{*core});
}

void arrow_launch_pass(FxContext& ctx, ArrowFlightMemory& memory, bool enhanced) {
  std::vector<engine::Entity> sparked;
  // New arrows are gathered first because the second loop spawns models and inserts components,
  // which is kept out of the walk over the query.
  std::vector<engine::Entity> fresh;
  for (auto [e, t, arrow] : ctx.world.query<const engine::Transform, const combat::Arrow>()) {
    if (ctx.world.is_added<combat::Arrow>(e)) fresh.push_back(e);
  }
  for (const engine::Entity e : fresh) {
    const combat::Arrow& arrow = *ctx.world.get<combat::Arrow>(e);
    const glm::vec3 at = ctx.world.get<engine::Transform>(e)->translation;
    const ArrowFlight flight = arrow_flight_of(arrow);
    if (flight.model == kCelestialArrow) {
      launch_celestial(ctx, memory, e, at);
      continue;
    }
    if (flight.model == combat::kCarowArrow) spark_off_bow(ctx, arrow, flight, sparked);

    const ArrowLook look = arrow_look_for(flight.model);
    // Entity bits 725 give 725 % 360 = 5 degrees. cross_bow_trail works out the same angle from
    // the same entity, so its sparks are turned as the model was at launch.
    const glm::quat start = look.turned ? arrow_turn_about_y(static_cast<float>(e.bits() % 360u)) : glm::quat(1, 0, 0, 0);
    const auto model = build_arrow_model(ctx, flight, engine::Transform{at, start, glm::vec3(look.scale)});
    if (model) {
      // The model was built at the arrow's world position; as a child it needs a place relative to
      // the arrow, so the translation becomes zero here. Roll is what makes arrow_flight_effects
      // pick the model up on each tick.
      ctx.commands.entity(*model).insert(engine::ChildOf{e},
                                         engine::Transform{glm::vec3(0.0f), start, glm::vec3(look.scale)},
                                         Roll{look.roll});
      if (flight.model == "Skill/kcross.bmd") ctx.commands.entity(*model).insert(Ramp{0});
    } else {
      ORV_LOG(warn, kLog, "effects: arrow {} did not load, it flies unseen", flight.model);
    }
    ORV_LOG(info, kLog, "effects: arrow {} flies", flight.model);
    link_ribbons(ctx, e, flight.model, at, enhanced);
  }
}

std::string arrow_light_text(glm::vec3 c) { return fmt::format("[{:.2f}, {:.2f}, {:.2f}]", c.r, c.g, c.b); }

// Only the upper end is limited, channel by channel: (1.5, 0.6, 0.2) becomes (1.0, 0.6, 0.2).
// Alpha passes through as given.
engine::Color arrow_capped_colour(glm::vec3 c, float alpha) {
  return engine::Color::linear_rgba(std::min(c.r, 1.0f), std::min(c.g, 1.0f), std::min(c.b, 1.0f), alpha);
}

void paint_arrow_materials(engine::World& world, const std::vector<engine::Handle<engine::StandardMaterial>>& list,
                     engine::Color colour) {
  auto* store = world.get_resource_mut<engine::Assets<engine::StandardMaterial>>();
  if (store == nullptr) return;
  for (const auto& handle : list) {
    if (engine::StandardMaterial* material = store->get_mut(handle)) material->base_color = colour;
  }
}

// One tick of one arrow model: its roll, the ground's light on it, its fade-in and its colours.
void arrow_model_tick(engine::World& world, ArrowFlightMemory& memory, engine::Entity model) {
  const Roll roll = *world.get<Roll>(model);
  // A roll of -1 gives 30 plus up to 59 degrees, fresh each tick; a fixed 30 comes round in 12
  // ticks. Multiplying on the right turns the model about its own axis, not the world's.
  const float degrees = roll.degrees < 0.0f ? 30.0f + 59.0f * fx_rand_unit() : roll.degrees;
  if (auto* t = world.get_mut<engine::Transform>(model)) t->rotation = t->rotation * arrow_turn_about_y(degrees);

  Still* still = world.get_mut<Still>(model);
  const auto* parent = world.get<engine::ChildOf>(model);
  const auto* parent_place = parent != nullptr && world.alive(parent->parent)
                                 ? world.get<engine::Transform>(parent->parent)
                                 : nullptr;
  if (parent_place != nullptr) {
    const auto* map = world.get_resource<world::TerrainMap>();
    const glm::vec3 light = map != nullptr ? world::terrain_light_at(*map, parent_place->translation.x,
                                                                      parent_place->translation.y)
                                           : glm::vec3(1.0f);
    if (still != nullptr && still->follows_light == 1) {
      // Offset plus light can pass 1: light 0.5 and a green offset of 1.0 store 1.5. The stored
      // colour stays uncapped and the cap is applied when painting, as the bright materials scale
      // it by alpha first.
      still->colour = still->colour_offset + light;
      paint_arrow_materials(world, still->plain, arrow_capped_colour(still->colour, 1.0f));
    }
    if (auto* ground = world.get_mut<assets::GroundLight>(model)) {
      ground->colour = {std::min(light.r, 1.0f), std::min(light.g, 1.0f), std::min(light.b, 1.0f)};
    }
    // The first tick stores the light under the model. Once a channel differs by more than 0.05,
    // say 0.40 against 0.46, the change is logged and the value emptied; while the key stays, the
    // model is neither stored nor logged again.
    auto found = memory.launch_lights.find(model);
    if (found == memory.launch_lights.end()) {
      memory.launch_lights.emplace(model, light);
    } else if (found->second) {
      const glm::vec3 d = glm::abs(light - *found->second);
      if (std::max({d.r, d.g, d.b}) > 0.05f) {
        ORV_LOG(info, kLog, "effects: arrow light follows its flight, {} at launch, {} now", arrow_light_text(*found->second),
                arrow_light_text(light));
        found->second.reset();
      }
    }
  }

  if (Ramp* ramp = world.get_mut<Ramp>(model)) {
    ramp->ticks += 1;
    // Ticks 1 to 4 give alpha 0.025, 0.05, 0.075 and 0.1; from tick 5 on it is 1.
    if (still != nullptr) still->alpha = ramp->ticks <= 4 ? static_cast<float>(ramp->ticks) / 40.0f : 1.0f;
    if (ramp->ticks == 8) {
      const std::string colour =
          still != nullptr ? fmt::format("Some(Vec3({:.2f}, {:.2f}, {:.2f}))", still->colour.r, still->colour.g,
                                         still->colour.b)
                           : std::string("None");
      ORV_LOG(info, kLog, "effects: divine bolt lit {} by the ground under it (its own light included)", colour);
    }
  }

  if (still != nullptr) {
    // Runs last so that it sees this tick's colour and alpha. Materials that are not dark fade by
    // darkening their colour, 0.8 at alpha 0.05 being painted as 0.04; dark ones stay white and
    // fade through the alpha channel instead.
    const float o = std::max(still->alpha, 0.0f);
    const engine::Color colour = still->dark ? engine::Color::linear_rgba(1.0f, 1.0f, 1.0f, std::min(o, 1.0f))
                                             : arrow_capped_colour(still->colour * o, 1.0f);
    paint_arrow_materials(world, still->bright, colour);
  }
}

}  // namespace

ArrowFlight arrow_flight_of(const combat::Arrow& arrow) {
  ArrowFlight f;
  f.model = arrow.model;
  glm::vec3 d(arrow.direction, arrow.slope);
  const float length = glm::length(d);
  // Direction and slope form one vector: (3, 0) with slope 4 has length 5 and gives (0.6, 0, 0.8).
  // A zero, infinite or NaN length falls back to -Y, so the trails can rely on a finite unit
  // vector.
  f.direction = length > 1e-6f && std::isfinite(length) ? d / length : glm::vec3(0.0f, -1.0f, 0.0f);
  f.progress = arrow.ticks;
  f.length = arrow.life;
  f.byte_a = arrow.model_bytes[0];
  f.byte_b = arrow.model_bytes[1];
  f.flame = arrow.model_bytes[2] == 1;
  return f;
}

void arrow_flight_effects(engine::World& world) {
  if (!world.has_resource<Scene>()) return;
  ArrowFlightMemory& memory = world.local<ArrowFlightMemory>();
  const auto* options = world.get_resource<menu::MenuOptions>();
  const bool enhanced = options != nullptr && options->enhanced_looks;
  std::optional<assets::AssetContext> assets = assets::asset_context(world, "arrow_flight_effects");
  FxContext ctx = fx_context(world, assets ? &*assets : nullptr);

  // Launches and removals come before the tick check, so an arrow added in a frame with no tick
  // due still gets its visible parts at once.
  arrow_launch_pass(ctx, memory, enhanced);

  for (const engine::Removed<combat::Arrow>& gone : world.removed<combat::Arrow>()) {
    memory.celestial_arrows.erase(gone.entity);
  }

  const Clock* clock = world.get_resource<Clock>();
  if (clock == nullptr || clock->ticks_due == 0) return;
  const std::uint32_t tick = clock->tick_count;
  for (std::uint32_t pass = 1; pass <= clock->ticks_due; ++pass) {
    // Gives each catch-up pass its own tick number: with tick_count 100 and three ticks due, the
    // passes run as 98, 99 and 100. Ground lights are stamped with it.
    ctx.scene.current_tick = clock->tick_count - clock->ticks_due + pass;
    std::vector<engine::Entity> models;
    for (auto [e, roll] : world.query<const Roll>()) models.push_back(e);
    for (const engine::Entity model : models) arrow_model_tick(world, memory, model);
    // Entries are not removed with their models, so the map is emptied once it passes 512; a model
    // still flying then stores its light anew on its next tick.
    if (memory.launch_lights.size() >= 513) memory.launch_lights.clear();

    // Arrows are copied out first, since the trails spawn effects and insert components on the
    // arrows themselves.
    std::vector<ArrowInFlight> arrows;
    for (auto [e, t, arrow, trail, core] :
         world.query<const engine::Transform, const combat::Arrow, engine::Maybe<const Trail>,
                     engine::Maybe<const Core>>()) {
      ArrowInFlight a;
      a.entity = e;
      a.at = t.translation;
      a.rotation = t.rotation;
      a.flight = arrow_flight_of(arrow);
      if (trail != nullptr) a.trail = trail->joint;
      if (core != nullptr) a.core = core->joint;
      arrows.push_back(a);
    }
    for (const ArrowInFlight& a : arrows) run_arrow_trail(ctx, memory, a, tick, enhanced);
  }
}

void add_arrow_systems(engine::App& app) {
  // Registers the message that launch_celestial writes for its sound.
  app.add_message<audio::SfxAt>();
  app.add_systems(engine::Update, arrow_flight_effects).in_set(EffectSystems::Main);
}

}  // namespace orv::effects
