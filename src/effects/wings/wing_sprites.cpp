#include "effects/wings/wing_sprites.hpp"

#include "assets/asset_context.hpp"
#include "assets/models/animated.hpp"
#include "assets/models/pose_through.hpp"
#include "effects/log_target.hpp"
#include "effects/machinery/context.hpp"
#include "effects/machinery/fx.hpp"
#include "effects/machinery/models.hpp"
#include "effects/machinery/part_posing.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/schedule.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects/wings/wing_layouts.hpp"
#include "effects_core/clock.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/core/app.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "orv/models/posing.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

namespace orv::effects {
namespace {

constexpr std::string_view kWingSpriteFlare = "Effect/flare01.OZJ";

// Bones of the energy points, in the order they are lit; the first 6 are the smallest.
constexpr std::array<std::uint64_t, 38> kWingEnergyBones{7,  16, 25, 57, 48, 39, 11, 22, 31, 63, 54, 40, 10,
                                                         21, 30, 62, 53, 41, 9,  20, 29, 61, 52, 42, 8,  19,
                                                         28, 60, 51, 43, 18, 27, 59, 50, 17, 26, 58, 49};
constexpr std::array<std::uint64_t, 6> kWingBoltBones{11, 21, 29, 63, 81, 89};
constexpr std::array<std::uint64_t, 2> kWingSparkleBones{13, 31};

// A wing model's own pose at an action and frame. Wings run on the clock, so the wearers of one
// look mostly stand at one frame and share it: each is posed once a run.
struct WingOwnPose {
  const bmd::BmdModel* model = nullptr;
  std::size_t action = 0;
  float frame = 0.0f;
  std::vector<glm::mat4> bones;
};

struct WingSpriteState {
  std::unordered_set<std::string> announced;  // look ids already logged
  std::vector<glm::mat4> owner_bones;         // memory kept between frames
  WingGlowLayout layout;
  std::vector<WingOwnPose> own_poses;  // memory kept between frames; the first own_used hold
  std::size_t own_used = 0;

  const std::vector<glm::mat4>& own_pose(const bmd::BmdModel& model, std::size_t action, float frame) {
    for (std::size_t i = 0; i < own_used; ++i) {
      const WingOwnPose& p = own_poses[i];
      if (p.model == &model && p.action == action && p.frame == frame) return p.bones;
    }
    if (own_used == own_poses.size()) own_poses.emplace_back();
    WingOwnPose& p = own_poses[own_used++];
    p.model = &model;
    p.action = action;
    p.frame = frame;
    bmd::bone_matrices_into(p.bones, model, action, frame);
    return p.bones;
  }
};

// A worn wing's bones in its wearer's space, as part_bone_matrices_from gives them, with the
// wing's own pose shared between the wearers that stand at the same frame.
void worn_wing_bones(std::vector<glm::mat4>& out, const assets::ModelPart& part, const assets::Animated& wearer,
                     std::span<const glm::mat4> wearer_bones, float elapsed, WingSpriteState& state) {
  const assets::LinkKind kind = assets::link_kind(part);
  if (kind == assets::LinkKind::SharesBearer || !part.model) {
    part_bone_matrices_from(out, part, wearer, wearer_bones, elapsed);
    return;
  }
  const assets::PartFrame at = part_anim_frame(part, wearer, elapsed);
  const std::vector<glm::mat4>& own = state.own_pose(*part.model, at.action, at.frame);
  if (kind == assets::LinkKind::OwnSkeleton) {
    out.assign(own.begin(), own.end());
    return;
  }
  const glm::mat4 bone = part.link->bone < wearer_bones.size() ? wearer_bones[part.link->bone] : glm::mat4(1.0f);
  const glm::mat4 link = bone * part.link->offset;
  if (own.empty()) {
    out.assign(1, link);
    return;
  }
  out.resize(own.size());
  for (std::size_t i = 0; i < own.size(); ++i) out[i] = link * own[i];
}

// The look id of a part that is a worn wing here: an item of group 12 with a shine setting whose
// id is at least four characters long and begins with "wing".
std::optional<std::string_view> worn_wing_look(const assets::ModelPart& part) {
  const LookSpec& look = part.look;
  if (!part.model || !look.item || look.item->group != 12 || !look.rule || !look.rule->look_id) return std::nullopt;
  const std::string_view id = *look.rule->look_id;
  if (id.size() < 4 || !id.starts_with("wing")) return std::nullopt;
  return id;
}

// One wing of one model for this frame.
struct WingPass {
  engine::Entity owner{};
  engine::Transform place;
  float opacity = 1.0f;
  std::string_view look;
  std::vector<glm::mat4> bones;

  bool has(std::uint64_t bone) const { return bone < bones.size(); }
  // The bone's point in the owner's space, scaled and turned but not moved.
  glm::vec3 held(std::uint64_t bone) const { return place.rotation * (glm::vec3(bones[bone][3]) * place.scale); }
  glm::vec3 world(std::uint64_t bone) const { return held(bone) + place.translation; }
};

void push_wing_energy(Scene& scene, const WingPass& w) {
  const float v = w.opacity;
  for (std::size_t i = 0; i < kWingEnergyBones.size(); ++i) {
    const std::uint64_t bone = kWingEnergyBones[i];
    if (!w.has(bone)) continue;
    const float s = i < 6 ? 0.1f : i < 18 ? 0.3f : i < 30 ? 0.5f : 0.7f;
    Sprite sp;
    sp.texture = "Effect/energy02.OZJ";
    sp.sheet = Sheet{4, 1, 23, 6};
    sp.life = 8;
    sp.pos = w.world(bone);
    sp.size = s * (1.28f + 0.64f * fx_rand_unit());
    sp.angle = 360.0f * fx_rand_unit();
    sp.colour = glm::vec3(0.6f, 0.4f, 0.7f) * v;
    sp.grow = -0.04f;
    sp.spin = 5.0f;
    push_sprite(scene, sp);
  }
}

void throw_wing_bolts(FxContext& ctx, const WingPass& w) {
  constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
  const glm::vec3 tint = glm::vec3(0.6f, 0.6f, 0.9f) * w.opacity;
  for (const std::uint64_t bone : kWingBoltBones) {
    if (!w.has(bone) || fx_rand_unit() >= 0.025f) continue;
    const float u1 = fx_rand_unit();
    const float u2 = fx_rand_unit();
    const float u3 = fx_rand_unit();
    const glm::vec3 at = w.world(bone) + glm::vec3(40.0f * u1 - 20.0f, 40.0f * u2 - 20.0f, 40.0f * u3 - 20.0f);
    const float ax = kTau * fx_rand_unit();
    const float ay = kTau * fx_rand_unit();
    const float az = kTau * fx_rand_unit();
    const glm::quat turn = glm::angleAxis(ax, glm::vec3(1.0f, 0.0f, 0.0f)) *
                           glm::angleAxis(ay, glm::vec3(0.0f, 1.0f, 0.0f)) *
                           glm::angleAxis(az, glm::vec3(0.0f, 0.0f, 1.0f));
    const float scale = 0.3f + 0.2f * fx_rand_unit();
    ModelLook look;
    look.light = LightOption::fixed(tint);
    const std::optional<engine::Entity> model =
        spawn_effect_model(ctx, "Effect/lightning_type01.bmd", engine::Transform{at, turn, glm::vec3(scale)}, look);
    queue_fx_spawn(ctx, KindPart::of(FxKind::FlashModel), 12, at, glm::vec3(0.0f, -1.0f, 0.0f), std::nullopt, model);
    Sprite flash;
    flash.texture = kWingSpriteFlare;
    flash.life = 1;
    flash.pos = at;
    flash.size = 2.0f;
    flash.colour = tint;
    push_sprite(ctx.scene, flash);
  }
}

void drop_wing_sparkles(Scene& scene, const WingPass& w, float t) {
  const float p = (std::sin(t * 0.004f) + 1.0f) * 0.05f;
  const float v = w.opacity;
  for (const std::uint64_t bone : kWingSparkleBones) {
    if (fx_rand_unit() >= 0.5f || !w.has(bone)) continue;
    const float u1 = fx_rand_unit();
    const float u2 = fx_rand_unit();
    Sprite sp;
    sp.texture = "Effect/Shiny01.OZJ";
    sp.pos = w.world(bone) + glm::vec3(10.0f * u1 - 5.0f, 10.0f * u2 - 5.0f, 0.0f);
    sp.life = 10 + static_cast<std::int32_t>(std::floor(10.0f * fx_rand_unit()));
    sp.size = 0.5f + 0.18f * fx_rand_unit();
    sp.rise = -2.7f * fx_rand_unit();
    sp.colour = glm::vec3(p + 0.8f, p + 0.8f, p + 0.3f) * v;
    sp.grow = -0.01f;
    sp.spin = 10.0f;
    sp.dim = 0.98039216f;
    push_sprite(scene, sp);
  }
}

// The look's beams as one-tick ribbons held by the owner, from a tenth of the way along.
void push_wing_beams(Scene& scene, const WingPass& w, const WingGlowLayout& layout) {
  for (const WingRibbon& beam : layout.ribbons) {
    if (!w.has(beam.from_bone) || !w.has(beam.to_bone)) continue;
    const glm::vec3 a = w.world(beam.from_bone);
    const glm::vec3 d = w.world(beam.to_bone) - a;
    const float len = glm::length(d);
    Joint j;
    j.anchor = Anchor::of_entity(w.owner);
    j.kind = JointKind::Beam;
    j.params[0] = len / 10.0f;
    j.texture = beam.texture;
    j.head_texture = kWingSpriteFlare;
    j.max_points = 9;
    j.head_mode = 2;
    j.width = beam.width;
    j.colour = beam.colour * w.opacity;
    j.life = 0;
    j.head = a + d / 10.0f - w.place.translation;
    j.direction = len > 0.0f ? d / len : glm::vec3(0.0f, 0.0f, 1.0f);
    j.scroll = beam.scroll ? 1 : 0;
    push_joint(scene, std::move(j));
  }
}

// The look's glows on their bones for one tick, held by the owner.
void push_wing_lights(Scene& scene, const WingPass& w, const WingGlowLayout& layout) {
  for (const WingGlow& glow : layout.glows) {
    if (!w.has(glow.bone)) continue;
    Sprite sp = glow.sprite;
    sp.anchor = Anchor::of_entity(w.owner);
    sp.pos = w.held(glow.bone);
    sp.life = 1;
    sp.colour *= w.opacity;
    push_sprite(scene, sp);
    if (sp.texture == "Effect/Explotion01.OZJ") scene.blast_points.push_back(w.world(glow.bone));
  }
}

}  // namespace

void glow_worn_wing_sprites(engine::World& world) {
  const Clock* clock = world.get_resource<Clock>();
  if (clock == nullptr || clock->ticks_due == 0 || !world.has_resource<Scene>()) return;
  const engine::Time* time = world.get_resource<engine::Time>();
  const float elapsed = time != nullptr ? time->elapsed_secs : 0.0f;
  WingSpriteState& state = world.local<WingSpriteState>();

  state.own_used = 0;  // own poses hold for this run only
  std::vector<WingPass> wings;
  for (auto [e, model, place] : world.query<const assets::Animated, const engine::Transform>()) {
    const assets::Fade* fade = world.get<assets::Fade>(e);
    const float opacity = fade != nullptr ? fade->current : 1.0f;
    if (opacity < 0.01f) continue;
    // The wearer is posed once, and only as far as its wings need: a wing hung on bone b needs
    // bones 0..b (every parent of b); a wing that shares the wearer's skeleton needs them all.
    std::optional<std::size_t> last_needed;
    for (const assets::ModelPart& part : model.parts) {
      if (!worn_wing_look(part)) continue;
      const std::size_t need = part.link ? part.link->bone : std::numeric_limits<std::size_t>::max();
      last_needed = std::max(last_needed.value_or(0), need);
    }
    if (!last_needed) continue;
    if (*last_needed == std::numeric_limits<std::size_t>::max()) {
      animated_pose(state.owner_bones, model);
    } else {
      assets::pose_model_bones_through(state.owner_bones, model, *last_needed);
    }
    for (const assets::ModelPart& part : model.parts) {
      const std::optional<std::string_view> look = worn_wing_look(part);
      if (!look) continue;
      WingPass w{e, place, opacity, *look, {}};
      worn_wing_bones(w.bones, part, model, state.owner_bones, elapsed, state);
      if (state.announced.emplace(*look).second) {
        ORV_LOG(info, kLog, "effects: {} (12/{}) on {}: sprites on its {} bones", *look, part.look.item->index, e,
                w.bones.size());
      }
      wings.push_back(std::move(w));
    }
  }
  if (wings.empty()) return;

  std::optional<assets::AssetContext> assets = assets::asset_context(world, "glow_worn_wing_sprites");
  FxContext ctx = fx_context(world, assets ? &*assets : nullptr);
  for (const WingPass& w : wings) {
    for (std::uint32_t k = 1; k <= clock->ticks_due; ++k) {
      const float t = static_cast<float>(clock->tick_count - clock->ticks_due + k) * 40.0f;
      if (k == clock->ticks_due) {
        wing_glow_layout_into(state.layout, w.look, t);
        push_wing_beams(ctx.scene, w, state.layout);
      }
      if (w.look == kEnergyWingLook) push_wing_energy(ctx.scene, w);
      if (w.look == kBoltWingLook) throw_wing_bolts(ctx, w);
      if (w.look == kSparkleWingLook) drop_wing_sparkles(ctx.scene, w, t);
    }
    push_wing_lights(ctx.scene, w, state.layout);
  }
}

void add_wing_sprite_systems(engine::App& app) {
  app.add_systems(engine::Update, glow_worn_wing_sprites).in_set(EffectSystems::Main);
}

}  // namespace orv::effects
