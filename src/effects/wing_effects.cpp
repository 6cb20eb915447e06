#include "effects/wing_effects.hpp"

#include "assets/animated.hpp"
#include "assets/asset_context.hpp"
#include "assets/model_inputs.hpp"
#include "assets/pose_through.hpp"
#include "orv/posing.hpp"
#include "effects/draw_batches.hpp"
#include "effects/log_target.hpp"
#include "effects/wing_meshes.hpp"
#include "effects_core/clock.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/material.hpp"
#include "engine/render/scene/visibility.hpp"
#include "player_core/orbit_cam.hpp"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_set>

namespace orv::effects {
namespace {

// The look id of a part that is a shining-wing candidate, or nothing.
std::optional<std::string_view> wing_look_of(const assets::ModelPart& part) {
  const LookSpec& look = part.look;
  if (!part.model || !look.item || look.item->group != 12 || !look.rule || !look.rule->look_id) return std::nullopt;
  const std::string_view id = *look.rule->look_id;
  if (!id.starts_with("wing")) return std::nullopt;
  return id;
}

// The rotation of a placed matrix (its scale taken out).
glm::quat wing_rotation_of(const glm::mat4& m) {
  glm::mat3 r(m);
  for (int c = 0; c < 3; ++c) {
    const float len = glm::length(r[c]);
    if (len > 0.0f) r[c] /= len;
  }
  return glm::normalize(glm::quat_cast(r));
}

// A placement matrix as a transform (its scale taken per axis).
engine::Transform wing_placement(const glm::mat4& m) {
  engine::Transform t;
  t.translation = glm::vec3(m[3]);
  t.rotation = wing_rotation_of(m);
  t.scale = glm::vec3(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2])));
  return t;
}

// Whether the model's wings are still the ones the component shows.
bool same_wings(const assets::Animated& model, const WornWingGlows& glows) {
  std::size_t seen = 0;
  for (std::size_t p = 0; p < model.parts.size(); ++p) {
    const auto id = wing_look_of(model.parts[p]);
    if (!id || !wing_look_shines(*id)) continue;
    if (seen >= glows.wings.size()) return false;
    const WornWing& w = glows.wings[seen++];
    if (w.part != p || w.wing.look_id != *id) return false;
  }
  return seen == glows.wings.size();
}

// The shining wings the model wears; each wing look is logged the first time it is worn.
WornWingGlows wings_worn_by(const assets::Animated& model, std::unordered_set<std::string>& announced) {
  WornWingGlows out;
  for (std::size_t p = 0; p < model.parts.size(); ++p) {
    const auto id = wing_look_of(model.parts[p]);
    if (!id || !wing_look_shines(*id)) continue;
    const std::size_t bones = model.parts[p].model->bones.size();
    if (announced.emplace(*id).second) ORV_LOG(info, kLog, "effects: {} worn, its glows on its {} bones", *id, bones);
    WornWing worn;
    worn.part = p;
    worn.wing.look_id = std::string(*id);
    out.wings.push_back(std::move(worn));
  }
  return out;
}

// A wing model's own pose at an action and frame, shared by every wearer of that model this run
// (wings loop on the frame clock, so wearers of one model mostly stand at one frame).
struct WingPose {
  const bmd::BmdModel* model = nullptr;
  std::size_t action = 0;
  float frame = 0.0f;
  std::vector<glm::mat4> bones;
};

struct WingScratch {
  std::vector<glm::mat4> bearer;
  std::vector<WingPose> poses;  // memory kept between runs
  std::size_t poses_used = 0;
  std::unordered_set<std::string> announced;  // wing looks already logged
  // One material per batch key for every wing's meshes, so wearers draw alike.
  std::unordered_map<WingBatchKey, engine::Handle<engine::StandardMaterial>, WingBatchKeyHash> materials;

  const std::vector<glm::mat4>& own_pose(const bmd::BmdModel& model, std::size_t action, float frame) {
    for (std::size_t i = 0; i < poses_used; ++i) {
      const WingPose& p = poses[i];
      if (p.model == &model && p.action == action && p.frame == frame) return p.bones;
    }
    if (poses_used == poses.size()) poses.emplace_back();
    WingPose& p = poses[poses_used++];
    p.model = &model;
    p.action = action;
    p.frame = frame;
    bmd::bone_matrices_into(p.bones, model, action, frame);
    return p.bones;
  }
};

}  // namespace

void show_worn_wing_glows(engine::World& world) {
  std::optional<assets::AssetContext> ctx = assets::asset_context(world, "show_worn_wing_glows");
  if (!ctx) return;
  glm::quat camera(1.0f, 0.0f, 0.0f, 0.0f);
  if (auto cam = world.single<const engine::GlobalTransform>(engine::With<player::OrbitCam>{})) {
    camera = wing_rotation_of(std::get<1>(*cam).matrix);
  }
  const float t = world.has_resource<Clock>() ? static_cast<float>(world.resource<Clock>().tick_count) * 40.0f : 0.0f;
  const engine::Time* time = world.get_resource<engine::Time>();
  const float elapsed = time ? time->elapsed_secs : 0.0f;
  const assets::PartFrames* frames = world.get_resource<assets::PartFrames>();
  WingScratch& scratch = world.local<WingScratch>();
  scratch.poses_used = 0;  // poses hold for this run only

  // Models whose wings changed (or that wear none any more) first, so the walk below only updates.
  std::vector<std::pair<engine::Entity, WornWingGlows>> changed;
  std::vector<engine::Entity> bare;
  for (auto [e, model] : world.query<const assets::Animated>()) {
    const WornWingGlows* glows = world.get<WornWingGlows>(e);
    if (glows != nullptr ? same_wings(model, *glows) : !std::any_of(model.parts.begin(), model.parts.end(), [](const auto& p) {
          return wing_look_of(p).has_value();
        }))
      continue;
    WornWingGlows made = wings_worn_by(model, scratch.announced);
    if (made.wings.empty()) {
      if (glows != nullptr) bare.push_back(e);
      continue;
    }
    changed.emplace_back(e, std::move(made));
  }
  auto cmd = world.commands();
  auto drop_shown = [&](const WornWingGlows& glows) {
    for (const WornWing& w : glows.wings)
      for (const auto& [key, shown] : w.shown) cmd.entity(shown).despawn();
  };
  for (engine::Entity e : bare) {
    drop_shown(*world.get<WornWingGlows>(e));
    world.remove<WornWingGlows>(e);
  }
  for (auto& [e, made] : changed) {
    if (const WornWingGlows* old = world.get<WornWingGlows>(e)) drop_shown(*old);
    world.insert(e, std::move(made));
  }

  for (auto [e, glows, model, place] :
       world.query<WornWingGlows, const assets::Animated, const engine::GlobalTransform>()) {
    const assets::Fade* fade = world.get<assets::Fade>(e);
    const bool hidden = fade != nullptr && fade->current < 0.01f;
    // The wearer is posed only as far as its wings need: through the bones they hang on, or
    // whole for a wing drawn on the wearer's own bones.
    bool needs_bearer = false;
    std::size_t last_needed = 0;
    for (const WornWing& w : glows.wings) {
      if (w.part >= model.parts.size()) continue;
      const assets::ModelPart& part = model.parts[w.part];
      switch (assets::link_kind(part)) {
        case assets::LinkKind::OwnSkeleton: break;
        case assets::LinkKind::Linked:
          needs_bearer = true;
          last_needed = std::max(last_needed, part.link->bone);
          break;
        case assets::LinkKind::SharesBearer:
          needs_bearer = true;
          last_needed = std::numeric_limits<std::size_t>::max();
          break;
      }
    }
    if (!hidden && needs_bearer) assets::pose_model_bones_through(scratch.bearer, model, last_needed);
    for (WornWing& w : glows.wings) {
      engine::Transform placed;  // where the wing's own space lies in the wearer's
      if (!hidden && w.part < model.parts.size()) {
        const assets::ModelPart& part = model.parts[w.part];
        const assets::LinkKind link = assets::link_kind(part);
        if (link == assets::LinkKind::SharesBearer) {
          w.wing.bones.assign(scratch.bearer.begin(), scratch.bearer.end());
        } else {
          const assets::PartFrame pf = assets::part_frame(frames, part, model, elapsed);
          const std::vector<glm::mat4>& own = scratch.own_pose(*part.model, pf.action, pf.frame);
          w.wing.bones.assign(own.begin(), own.end());
        }
        if (link == assets::LinkKind::Linked) {
          const std::size_t bone = part.link->bone;
          placed = wing_placement((bone < scratch.bearer.size() ? scratch.bearer[bone] : glm::mat4(1.0f)) *
                                  part.link->offset);
        }
        const glm::quat view = glm::inverse(wing_rotation_of(place.matrix * placed.matrix())) * camera;
        build_wing_glow_meshes(w.wing, *ctx, view, t);
      }
      for (const auto& [key, mesh] : w.wing.meshes) {
        auto shown = w.shown.find(key);
        if (shown == w.shown.end()) {
          auto material_at = scratch.materials.find(key);
          if (material_at == scratch.materials.end()) {
            material_at = scratch.materials.emplace(key, sprite_batch_material(*ctx, key.texture, key.mode)).first;
          }
          const auto& material = material_at->second;
          const engine::Entity made = cmd.spawn(engine::Mesh3d{mesh}, engine::MeshMaterial3d<engine::StandardMaterial>{material},
                                                placed, engine::Visibility::Inherited, engine::NoFrustumCulling{},
                                                WingGlowMesh{}, engine::ChildOf{e})
                                         .id();
          shown = w.shown.emplace(key, made).first;
          continue;
        }
        const engine::Visibility wanted = hidden ? engine::Visibility::Hidden : engine::Visibility::Inherited;
        const engine::Visibility* v = world.get<engine::Visibility>(shown->second);
        if (v != nullptr && *v != wanted) *world.get_mut<engine::Visibility>(shown->second) = wanted;
        const engine::Transform* at = world.get<engine::Transform>(shown->second);
        if (!hidden && at != nullptr && *at != placed) *world.get_mut<engine::Transform>(shown->second) = placed;
      }
    }
  }
}

}  // namespace orv::effects
