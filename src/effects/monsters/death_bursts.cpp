/*
 * Turns each Fell message into a burst of debris and a sound. burst_fallen_monsters collects the
 * fallen indices, finds each actor's entity and position, and then chooses: on a castle map it
 * queues one barrage effect, elsewhere burst_monster spawns the pieces that fit the monster's look
 * kind. The monster's scale sizes the debris, and an icy monster also lends its texture to the
 * rocks.
 */
#include "effects/monsters/death_bursts.hpp"

#include "actors/actor.hpp"
#include "actors/looks/monster_looks.hpp"
#include "assets/asset_context.hpp"
#include "audio_core/sfx.hpp"
#include "effects/log_target.hpp"
#include "effects/machinery/fx.hpp"
#include "effects/machinery/model_spawners.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects_core/clock.hpp"
#include "engine/core/app.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "monsters/monster_info.hpp"
#include "world/terrain/terrain_map.hpp"

#include <optional>
#include <string>
#include <vector>

namespace orv::effects {
namespace {

// The texture beside a monster's model ("Monster/X.bmd" -> "Monster/X.OZJ").
std::string burst_texture_beside(std::string_view model) {
  std::string out(model);
  // Replaces each ".bmd" in the path, resuming four characters on, just past the new ending. The
  // match is case-sensitive, and a path without it comes back unchanged.
  for (std::size_t at = out.find(".bmd"); at != std::string::npos; at = out.find(".bmd", at + 4)) {
    out.replace(at, 4, ".OZJ");
  }
  return out;
}

// A point scattered around the monster: s(128 u1 - 64), s(128 u2 - 64), s * height * u3.
glm::vec3 burst_scatter(glm::vec3 at, float s, float height) {
  const float u1 = fx_rand_unit();
  const float u2 = fx_rand_unit();
  const float u3 = fx_rand_unit();
  // The sideways spread is centred on the monster, but the height only goes up from its position.
  // At scale 2 a draw of 0.75 for u1 gives 2 * (96 - 64) = 64 units aside.
  return {at.x + s * (128.0f * u1 - 64.0f), at.y + s * (128.0f * u2 - 64.0f), at.z + s * height * u3};
}

void burst_cold_smoke(Scene& scene, glm::vec3 at, float s) {
  const float u1 = fx_rand_unit();
  const float u2 = fx_rand_unit();
  const float u3 = fx_rand_unit();
  const float u4 = fx_rand_unit();
  const float u5 = fx_rand_unit();
  const float u6 = fx_rand_unit();
  Sprite smoke;
  smoke.texture = "Effect/smoke01.OZJ";
  smoke.life = 40;
  // Puffs start between 20 and 150 units up, times the scale, so that larger monsters smoke
  // higher.
  smoke.pos = {at.x + s * (140.0f * u1 - 70.0f), at.y + s * (140.0f * u2 - 70.0f), at.z + s * (130.0f * u3 + 20.0f)};
  smoke.damping = 1.0f;
  smoke.rise = (u5 + 0.5f) * s;
  smoke.size = (0.5f * u4 + 0.9f) * s;
  smoke.grow = 0.03f * s;
  smoke.angle = 360.0f * u6;
  smoke.colour = {0.55f, 0.7f, 0.9f};
  smoke.fade_out = 25.0f;
  push_sprite(scene, smoke);
}

struct FallenActor {
  std::uint16_t index = 0;
  engine::Entity entity{};
  glm::vec3 at{0.0f};
};

}  // namespace

std::string_view break_kind_name(BreakKind kind) {
  switch (kind) {
    case BreakKind::Bones: return "Bones";
    case BreakKind::Stones: return "Stones";
    case BreakKind::Ice: return "Ice";
  }
  // Reached only by a value outside the enum, which is then named as bones.
  return "Bones";
}

std::optional<Retexture> break_retexture(BreakKind kind, std::uint16_t class_number) {
  if (kind != BreakKind::Ice) return std::nullopt;
  const auto info = monsters::monster_info(class_number);
  if (!info) return std::nullopt;
  // The path is built in a temporary string that ends with this statement, so it is interned
  // before it goes into the Retexture.
  return Retexture{intern_path(burst_texture_beside(info->model)), glm::vec3(0.95f, 1.0f, 1.1f)};
}

bool zaldrin_castle_map(std::uint16_t map) { return (map >= 18 && map <= 23) || map == 53; }

std::uint32_t burst_monster(FxContext& ctx, BreakKind kind, std::uint16_t class_number, glm::vec3 at) {
  const float s = monsters::monster_scale(class_number);
  const std::optional<Retexture> retexture = break_retexture(kind, class_number);
  // Counts bones or rocks only. Ice reports 16 like stones, leaving out its 10 shards and 14
  // puffs.
  std::uint32_t pieces = 0;
  if (kind == BreakKind::Bones) {
    // One piece starts 150 above the monster and ten at 100. These heights do not grow with the
    // scale, which is passed on for the pieces themselves.
    spawn_sprite_particle(ctx, "Skill/Bone01.bmd", at + glm::vec3(0.0f, 0.0f, 150.0f), 0, retexture, s);
    for (int i = 0; i < 10; ++i) {
      spawn_sprite_particle(ctx, "Skill/Bone02.bmd", at + glm::vec3(0.0f, 0.0f, 100.0f), 0, retexture, s);
    }
    pieces = 11;
  } else {
    // Stones and ice share these rocks; only ice can have a retexture, so plain stones keep their
    // own look.
    for (int i = 0; i < 8; ++i) spawn_sprite_particle(ctx, "Skill/BigStone01.bmd", burst_scatter(at, s, 180.0f), 0, retexture, s);
    for (int i = 0; i < 8; ++i) spawn_sprite_particle(ctx, "Skill/BigStone02.bmd", burst_scatter(at, s, 180.0f), 0, retexture, s);
    pieces = 16;
  }
  if (kind == BreakKind::Ice) {
    for (int i = 0; i < 10; ++i) spawn_ice_shard(ctx, burst_scatter(at, s, 120.0f), glm::vec3(0.0f, -1.0f, 0.0f), 0.7f * s);
    for (int i = 0; i < 14; ++i) burst_cold_smoke(ctx.scene, at, s);
  }
  ctx.world.write(audio::SfxAt{kind == BreakKind::Ice ? "Sound/eSuddenIce_2.wav" : "Sound/mBone2.wav", at});
  return pieces;
}

void burst_fallen_monsters(engine::World& world) {
  std::vector<std::uint16_t> fallen;
  // The indices are copied out first, so the later loop can write sound messages to the world
  // without still walking the Fell messages.
  for (const actors::Fell& f : world.read<actors::Fell>()) fallen.push_back(f.index);
  if (fallen.empty() || !world.has_resource<Scene>()) return;
  const auto* actors = world.get_resource<actors::Actors>();
  if (actors == nullptr) return;

  std::optional<assets::AssetContext> assets = assets::asset_context(world, "burst_fallen_monsters");
  FxContext ctx = fx_context(world, assets ? &*assets : nullptr);
  // Without a loaded map the number is 0, which is no castle map, so the ordinary bursts apply.
  const std::uint16_t map = ctx.map != nullptr ? ctx.map->record.map : 0;
  for (const std::uint16_t n : fallen) {
    const std::optional<engine::Entity> entity = actors->find(n);
    // An actor may already be gone when its message is read; it is then passed over without a
    // burst.
    if (!entity || !world.alive(*entity)) continue;
    const auto* place = world.get<engine::Transform>(*entity);
    if (place == nullptr) continue;
    const glm::vec3 at = place->translation;

    // Tested before the actor kind, so on castle maps a fallen player bursts too. Moving it below
    // the player check would end that.
    if (zaldrin_castle_map(map)) {
      queue_fx_spawn(ctx, KindPart::of(FxKind::ExplosionBarrage), 26, at, glm::vec3(0.0f, -1.0f, 0.0f), *entity,
                     std::nullopt);
      ORV_LOG(info, kLog, "effects: zaldrin castle death burst on {} as it falls", n);
      continue;
    }
    const auto* actor = world.get<actors::Actor>(*entity);
    if (actor == nullptr || actor->kind == actors::ActorKind::Player) continue;
    const std::uint8_t look = actors::monster_look_kind(*actor);
    // Must come before the cast, as BreakKind covers only 0 to 2. The value 255, for monsters that
    // do not break, stops here.
    if (look > 2) continue;
    const auto kind = static_cast<BreakKind>(look);
    const std::uint32_t pieces = burst_monster(ctx, kind, actor->class_number, at);
    ORV_LOG(info, kLog, "effects: {} (monster {}) breaks into {} pieces ({}, {:.1f}x)", n, actor->class_number, pieces,
            break_kind_name(kind), monsters::monster_scale(actor->class_number));
  }
}

void add_death_burst_systems(engine::App& app) {
  // Both message types are registered here because the system reads one and writes the other.
  app.add_message<actors::Fell>();
  app.add_message<audio::SfxAt>();
  app.add_systems(engine::Update, burst_fallen_monsters).in_set(EffectSystems::Main);
}

}  // namespace orv::effects
