/*
 * Tracks which monsters are immune and draws a glowing shell over each of them until the immunity
 * ends. Every call of xelvorn_shield_effects first drains the new notices into records, then
 * applies deaths and end packets, then timeouts; the ends gathered on the way become stone chips,
 * and last the shells are built, reshaped or removed. The records and the shared material live in
 * a ShieldState local to the world, so they last between calls. The order matters: a notice and
 * its end arriving together cancel out, and chips must be made before the final loop erases the
 * record they need.
 */
#include "effects/xelvorn/shield_shell.hpp"

#include "actors/actor.hpp"
#include "assets/asset_context.hpp"
#include "assets/models/animated.hpp"
#include "assets/models/model_mesh.hpp"
#include "assets/shading/materials.hpp"
#include "assets/shading/textures.hpp"
#include "audio_core/sfx.hpp"
#include "effects/machinery/models.hpp"
#include "effects/machinery/part_posing.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects/monsters/monster_attack.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/visibility.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "net/events.hpp"
#include "orv/models/skinning.hpp"
#include "paths/folders.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <tuple>

namespace orv::effects::xelvorn {
namespace {

constexpr const char* kShieldLog = "orv_client::effects::xelvorn";
// Upper bound on the chips of one break, counted after vertices at the same place have been
// merged.
constexpr std::size_t kMostChips = 160;

// One finished immunity. With broke false an end packet found a record with nothing running, and
// the entry is passed over without chips.
struct ShieldEnd {
  engine::Entity entity;
  bool broke = false;
  bool magic = false;
};

// A record is created by the first notice for an entity and erased once its immunities are over or
// the entity loses a needed component. All shells share the one chrome material.
struct ShieldState {
  std::map<engine::Entity, ShieldRecord> records;
  std::optional<engine::Handle<engine::StandardMaterial>> chrome;
};

const char* kind_name(bool magic) { return magic ? "magic" : "physical"; }

// Gives 0 for an entity without an actor or one that is not a monster; break_into_chips stops on
// that value.
std::uint16_t monster_of(engine::World& world, engine::Entity e) {
  const actors::Actor* actor = world.get<actors::Actor>(e);
  return actor != nullptr && actor->is_monster() ? actor->class_number : 0;
}

bool has_immunity(const ShieldRecord& r) { return r.magic_since.has_value() || r.physical_since.has_value(); }

void take_notices(engine::World& world, ShieldState& state, std::uint32_t now) {
  auto* notices = world.get_resource_mut<BossShields>();
  if (notices == nullptr) return;
  // The exchange leaves the resource's list empty, so no notice is taken twice.
  for (const BossShield& n : std::exchange(notices->list, {})) {
    ShieldRecord& r = state.records[n.owner];
    r.monster = monster_of(world, n.owner);
    std::optional<std::uint32_t>& since = n.magic != 0 ? r.magic_since : r.physical_since;
    if (!since) ORV_LOG(info, kShieldLog, "effects: Xelvorn {} immune to {}, outline on", r.monster, kind_name(n.magic != 0));
    // Set on repeats too, so each notice restarts the timeout, while the log line above appears
    // only when this immunity was not yet running.
    since = now;
  }
}

std::optional<engine::Entity> actor_entity(engine::World& world, std::uint16_t index) {
  const auto* actors = world.get_resource<actors::Actors>();
  return actors ? actors->find(index) : std::nullopt;
}

void read_ends(engine::World& world, ShieldState& state, std::vector<ShieldEnd>& ends) {
  for (const net::NetEvent& event : world.read<net::NetEvent>()) {
    if (const auto* killed = std::get_if<net::Killed>(&event)) {
      if (!killed->victim) continue;
      const auto e = actor_entity(world, *killed->victim);
      if (!e) continue;
      // Death clears both immunities without adding an end, so the shell vanishes in the final
      // loop but no chips fly.
      if (auto it = state.records.find(*e); it != state.records.end()) {
        it->second.magic_since.reset();
        it->second.physical_since.reset();
      }
      continue;
    }
    const auto* raw = std::get_if<net::Raw>(&event);
    if (raw == nullptr) continue;
    const auto& b = raw->bytes;
    // Seven bytes are the least that the reads up to b[6] need. Number and index are stored high
    // byte first: 00 C9 gives 201. The index drops the top bit of its first byte, so 81 05 gives
    // 0x0105, which is 261.
    if (b.size() < 7 || b[0] != 0xC1 || b[2] != 0x1B) continue;
    const std::uint16_t number = static_cast<std::uint16_t>((b[3] << 8) | b[4]);
    if (number != 201 && number != 202) continue;
    const auto index = static_cast<std::uint16_t>(((b[5] & 0x7F) << 8) | b[6]);
    const auto e = actor_entity(world, index);
    if (!e) continue;
    auto it = state.records.find(*e);
    if (it == state.records.end()) continue;
    ShieldRecord& r = it->second;
    ShieldEnd end{*e, false, false};
    // A running magic immunity is ended first, whatever the number, and the number then clears its
    // own kind as well. With both running, 201 clears both yet reports a single magic break, while
    // 202 leaves the physical one running.
    if (r.magic_since) {
      r.magic_since.reset();
      end = {*e, true, true};
    } else if (r.physical_since) {
      r.physical_since.reset();
      end = {*e, true, false};
    }
    if (number == 201) r.physical_since.reset();
    if (number == 202) r.magic_since.reset();
    ORV_LOG(info, kShieldLog, "effects: Xelvorn {} shield ends (C1 1B {})", r.monster, number);
    ends.push_back(end);
  }
}

void time_out(ShieldState& state, std::uint32_t now, std::vector<ShieldEnd>& ends) {
  for (auto& [e, r] : state.records) {
    for (const bool magic : {true, false}) {
      std::optional<std::uint32_t>& since = magic ? r.magic_since : r.physical_since;
      // Unsigned subtraction keeps the age right even if the tick counter wraps. Noticed at tick
      // 100, an immunity still holds at 375 (age 275) and ends at 376. The two kinds are timed
      // apart, so one record can yield two ends in a call.
      if (since && now - *since >= kShieldTimeout) {
        since.reset();
        ORV_LOG(info, kShieldLog, "effects: Xelvorn {} {} shield runs out (no end packet in 11 s)", r.monster,
                kind_name(magic));
        ends.push_back({e, true, magic});
      }
    }
  }
}

std::vector<glm::mat4> scaled(std::vector<glm::mat4> bones, float k) {
  const glm::mat4 s = glm::scale(glm::mat4(1.0f), glm::vec3(k));
  // With the scale on the right it acts before the bone does: the mesh swells around each bone's
  // own origin while the joints stay where they are.
  for (glm::mat4& b : bones) b = b * s;
  return bones;
}

// Throws stone chips from the vertices of the seventh mesh in its current pose, at plain size
// rather than the shell's. Missing components, another monster series or a model with fewer than
// seven meshes end it silently, before the sound.
void break_into_chips(FxContext& ctx, const ShieldEnd& end, const ShieldRecord& record) {
  engine::World& world = ctx.world;
  const auto* model = world.get<assets::Animated>(end.entity);
  const auto* place = world.get<engine::Transform>(end.entity);
  const std::uint16_t monster = monster_of(world, end.entity);
  if (model == nullptr || place == nullptr || monster == 0 || monster_series_rank(monster) != 7) return;
  if (model->parts.empty() || !model->parts.front().model || model->parts.front().model->meshes.size() < 7) return;
  const bmd::PosedMesh posed = bmd::pose_mesh_vertices(model->parts.front().model->meshes[6], animated_pose(*model));
  std::set<std::tuple<long, long, long>> seen;
  std::vector<glm::vec3> points;
  for (const glm::vec3& v : posed.positions) {
    if (points.size() >= kMostChips) break;
    // Vertices that round to the same whole units count once, since a mesh often repeats a
    // position; x values of 0.9 and 1.2 both become 1. This happens in model space, before the
    // owner's transform is applied.
    if (!seen.insert({std::lround(v.x), std::lround(v.y), std::lround(v.z)}).second) continue;
    points.push_back(glm::vec3(place->matrix() * glm::vec4(v, 1.0f)));
  }
  constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;
  for (const glm::vec3& p : points) {
    // Separate named draws keep the random sequence in a fixed order, which function arguments
    // would not guarantee.
    const float w1 = fx_rand_unit(), w2 = fx_rand_unit(), w3 = fx_rand_unit(), w4 = fx_rand_unit();
    engine::Transform chip = engine::Transform::from_translation(p + glm::vec3(0.0f, 0.0f, 50.0f));
    chip.rotation = glm::quat(glm::vec3(kTurn * w1, kTurn * w2, kTurn * w3));
    chip.scale = glm::vec3(0.8f + 0.3f * w4);
    const auto stone = spawn_effect_model(ctx, "Object12/StoneCoffin02.bmd", chip);
    const float phi = kTurn * fx_rand_unit();
    const float speed = 3.2f + 12.7f * fx_rand_unit();
    // The cast cuts the fraction off: a draw of 0.5 gives 39.5, so 39.
    const auto life = static_cast<std::int32_t>(32.0f + 15.0f * fx_rand_unit());
    const float lift = 2.0f + 5.0f * fx_rand_unit();
    Fx fx;
    fx.part = KindPart::of(FxKind::Particle);
    fx.second = stone;
    fx.life = life;
    fx.pos = chip.translation;
    fx.dir = {0.0f, -1.0f, 0.0f};
    fx.vel = {speed * -std::sin(phi), speed * std::cos(phi), 0.0f};
    fx.vz = lift;
    queue_fx(ctx, std::move(fx));
  }
  world.write(audio::SfxAt{"Sound/eHitCristal.wav", place->translation});
  ORV_LOG(info, kShieldLog, "effects: Xelvorn {} {} shield breaks into {} stone chips", record.monster,
          kind_name(end.magic), points.size());
}

// Made on first use and kept. If the texture fails to load, the material is stored without an
// image and later calls do not try again.
engine::Handle<engine::StandardMaterial> chrome(assets::AssetContext& assets, ShieldState& state) {
  if (!state.chrome) {
    const auto image = assets::load_texture(assets, paths::data_dir() / "Effect/Chrome01.OZJ", false);
    engine::StandardMaterial m =
        assets::unlit_material(image ? std::optional(image->image) : std::nullopt, engine::AlphaMode::Add);
    m.base_color = engine::Color::linear_rgba(1.0f, 1.0f, 1.0f, 1.0f);
    state.chrome = assets.materials.add(std::move(m));
  }
  return *state.chrome;
}

void build_shell(engine::World& world, assets::AssetContext& assets, engine::Commands& commands, ShieldState& state,
                 engine::Entity e, ShieldRecord& record, const assets::Animated& model) {
  const auto material = chrome(assets, state);
  const assets::ModelPart& part = model.parts.front();
  if (!part.model) return;
  const std::vector<glm::mat4> bones = animated_pose(model);
  // The shorter of the two lists is the limit, so both display[i] and meshes[i] stay in range.
  const std::size_t count = std::min(part.model->meshes.size(), part.display.size());
  for (std::size_t i = 0; i < count; ++i) {
    if (!part.display[i]) continue;
    // Posed without the inflation, because update_shell runs later in the same call and rewrites
    // positions, normals, colours and texture coordinates.
    const auto mesh = assets.meshes.add(assets::write_mesh_vertices(bmd::pose_mesh_vertices(part.model->meshes[i], bones)));
    const engine::Entity shell = commands
                                     .spawn(engine::Mesh3d{mesh}, engine::MeshMaterial3d<engine::StandardMaterial>{material},
                                            engine::Transform{}, engine::Visibility::Inherited, engine::ChildOf{e})
                                     .id();
    // The model's mesh number is kept because hidden meshes are skipped, so positions in shells
    // and in the model can differ.
    record.shells.push_back({mesh, i, shell});
  }
  ORV_LOG(info, kShieldLog, "effects: Xelvorn {} shield shell over {} meshes", record.monster, record.shells.size());
  (void)world;
}

void update_shell(engine::World& world, assets::AssetContext& assets, engine::Entity e, const ShieldRecord& record,
                  const assets::Animated& model, float t) {
  // Time is in milliseconds, so phase climbs from 0 to 1 every ten seconds; 2500 gives 0.25. At
  // the wrap u jumps by 1 and v by 2, whole texture widths that a repeating texture does not show.
  const float phase = std::fmod(t, 10000.0f) * 0.0001f;
  const float pulse = 0.5f + 0.2f * std::sin(t * 0.001f);
  float a = 1.0f;
  // The material is additive, so fading works by darkening the colour: at 0 the shell adds
  // nothing, though its alpha stays 1.
  if (const auto* fade = world.get<assets::Fade>(e)) a = fade->current < 0.01f ? 0.0f : fade->current;
  const bool magic = record.magic_since.has_value();
  // Magic decides the colour when both immunities run. At pulse 0.5 and no fade, physical gives
  // (0.05, 0.3, 0.15) and magic (0.05, 0.15, 0.3).
  const glm::vec4 colour{0.1f * pulse * a, (magic ? 0.3f : 0.6f) * pulse * a, (magic ? 0.6f : 0.3f) * pulse * a, 1.0f};
  // Read without a null check: the caller must have made sure that the entity has a Transform.
  const glm::quat turn = world.get<engine::Transform>(e)->rotation;
  const auto& bmd = model.parts.front().model;
  const std::vector<glm::mat4> bones = scaled(animated_pose(model), 1.3f);
  for (const ShellPart& part : record.shells) {
    if (part.index >= bmd->meshes.size()) continue;
    engine::Mesh* mesh = assets.meshes.get_mut(part.mesh);
    if (mesh == nullptr) continue;
    bmd::PosedMesh posed = bmd::pose_mesh_vertices(bmd->meshes[part.index], bones);
    mesh->colors.assign(posed.positions.size(), colour);
    mesh->uv0.resize(posed.normals.size());
    for (std::size_t v = 0; v < posed.normals.size(); ++v) {
      // Normals are turned by the owner's rotation first, so the sheen slides over the shell when
      // the monster turns.
      const glm::vec3 n = turn * posed.normals[v];
      mesh->uv0[v] = {0.5f * n.z + phase, 0.5f * n.y + 2.0f * phase};
    }
    mesh->positions = std::move(posed.positions);
    mesh->normals = std::move(posed.normals);
  }
}

// Clearing the list makes a second call harmless, which matters because an expired record passes
// through here twice.
void take_down(engine::Commands& commands, ShieldRecord& record) {
  for (const ShellPart& part : record.shells) commands.entity(part.entity).despawn();
  record.shells.clear();
  record.built = false;
}

}  // namespace

void xelvorn_shield_effects(engine::World& world) {
  if (!world.has_resource<Scene>()) return;
  ShieldState& state = world.local<ShieldState>();
  const std::uint32_t now = world.resource<Scene>().current_tick;
  take_notices(world, state, now);
  std::vector<ShieldEnd> ends;
  read_ends(world, state, ends);
  time_out(state, now, ends);
  if (state.records.empty()) return;

  std::optional<assets::AssetContext> assets = assets::asset_context(world, "xelvorn_shield_effects");
  FxContext ctx = fx_context(world, assets ? &*assets : nullptr);
  for (const ShieldEnd& end : ends) {
    if (!end.broke) continue;
    if (auto it = state.records.find(end.entity); it != state.records.end()) break_into_chips(ctx, end, it->second);
  }

  const float t = world.has_resource<engine::Time>() ? world.resource<engine::Time>().elapsed_secs * 1000.0f : 0.0f;
  // Erasing inside the loop would invalidate its iterator, so finished entities are collected and
  // removed afterwards.
  std::vector<engine::Entity> gone;
  for (auto& [e, record] : state.records) {
    const auto* model = world.get<assets::Animated>(e);
    const bool matches = model != nullptr && world.has<engine::Transform>(e) && world.has<actors::Actor>(e);
    if (!matches) {
      gone.push_back(e);
      continue;
    }
    if (!has_immunity(record)) {
      ORV_LOG(info, kShieldLog, "effects: Xelvorn {} immunity over, outline off", record.monster);
      take_down(ctx.commands, record);
      gone.push_back(e);
      continue;
    }
    // The record stays and is tried again on the next call, while its timeout keeps running.
    if (model->parts.empty() || !assets) continue;
    if (!record.built) {
      build_shell(world, *assets, ctx.commands, state, e, record, *model);
      // Set even when no mesh was shown, otherwise the build would be repeated on every call.
      record.built = true;
    }
    update_shell(world, *assets, e, record, *model, t);
  }
  for (const engine::Entity e : gone) {
    if (auto it = state.records.find(e); it != state.records.end()) {
      take_down(ctx.commands, it->second);
      state.records.erase(it);
    }
  }
}

}  // namespace orv::effects::xelvorn
