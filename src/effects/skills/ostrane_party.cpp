/*
 * On each frame with due effect ticks, show_ostrane_party_skill sorts the characters in view into
 * casters and party members, then spawns effects by where each caster's cast animation stands.
 * Nothing is remembered between frames: the animation frame alone picks the effects, so a window
 * that spans several ticks spawns again on each of them. Ribbons need the caster to be in the
 * party, while the two flashes do not.
 */
#include "effects/skills/ostrane_party.hpp"

#include "actors/actor.hpp"
#include "assets/asset_context.hpp"
#include "assets/models/animated.hpp"
#include "effects/machinery/context.hpp"
#include "effects/machinery/fx.hpp"
#include "effects/machinery/models.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects_core/clock.hpp"
#include "engine/core/world.hpp"
#include "orv/models/posing.hpp"
#include "party_core/party.hpp"
#include "player_core/hero_control.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace orv::effects {
namespace {

constexpr std::string_view kOstraneSkillModel = "Skill/OstRaneSkill.bmd";
// Indexing from zero, this needs a skeleton of at least 34 bones; ostrane_flash_point falls back
// for shorter ones.
constexpr std::size_t kOstraneFlashBone = 33;

// A snapshot for one call. The transform is copied, but `model` points into the world's component,
// so it must not be kept past the pass.
struct OstraneCaster {
  engine::Entity entity;
  engine::Transform place;
  const assets::Animated* model;
  std::optional<std::uint32_t> class_code;
};

// Casters who are in the party are listed here too, so the ribbon loop has to skip the caster
// itself.
struct OstraneMember {
  engine::Entity entity;
  glm::vec3 at;
};

// The shortest rotation that turns (0, -1, 0) onto the plane facing d.
glm::quat ostrane_face_rotation(glm::vec2 d) {
  // Both arguments must be unit length, so d must not be zero; plane_facing guarantees that.
  return glm::rotation(glm::vec3(0.0f, -1.0f, 0.0f), glm::normalize(glm::vec3(d, 0.0f)));
}

// The bone matrix takes the bone's origin into model space and the caster's matrix takes it on
// into the world. Without a model or enough bones, the flash sits at the caster's position.
glm::vec3 ostrane_flash_point(const OstraneCaster& c) {
  if (!c.model->model) return c.place.translation;
  const std::vector<glm::mat4> bones = bmd::bone_matrices(*c.model->model, c.model->action, c.model->frame);
  if (bones.size() <= kOstraneFlashBone) return c.place.translation;
  return glm::vec3(c.place.matrix() * bones[kOstraneFlashBone] * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
}

void ostrane_late_flash(FxContext& ctx, const OstraneCaster& c) {
  const glm::vec3 point = ostrane_flash_point(c);
  const glm::vec2 d = plane_facing(c.place);
  ModelLook look;
  look.glow = 1;
  look.glow_mesh = kEveryMesh;
  look.alpha = 1.0f;
  look.colour_offset = {0.8f, 0.5f, 1.0f};
  // With w at 0 this turns 180 degrees about an axis leaning 22.5 degrees from x (cos 22.5 =
  // 0.9239). It ignores the caster's facing; only the second model follows it.
  const glm::quat fixed(0.0f, 0.9238795f, 0.0f, -0.3826834f);  // w, x, y, z: a half turn
  for (const glm::quat rotation : {fixed, ostrane_face_rotation(d)}) {
    const engine::Transform placed{point, rotation, glm::vec3(0.2f)};
    const std::optional<engine::Entity> model = spawn_effect_model(ctx, kOstraneSkillModel, placed, look);
    KindPart part = KindPart::of(FxKind::SideGrowModel);
    part.set_f32(4, 0.0f).set_f32(8, 0.4f);
    queue_fx_spawn(ctx, part, 12, point, glm::vec3(d, 0.0f), std::nullopt, model);
  }
}

}  // namespace

// An empty class code never equals 5, so action 152 is refused without one.
bool casts_ostrane_party_skill(std::uint64_t action, std::optional<std::uint32_t> class_code) {
  return action == 85 || action == 95 || (action == 152 && class_code == 5u);
}

glm::vec2 plane_facing(const engine::Transform& transform) {
  const glm::vec3 v = transform.rotation * glm::vec3(0.0f, -1.0f, 0.0f);
  // A vertical facing divides by zero and gives infinity, which the next line catches along with
  // NaN.
  const float inverse = 1.0f / std::sqrt(v.x * v.x + v.y * v.y);
  if (!std::isfinite(inverse) || inverse <= 0.0f) return {0.0f, -1.0f};
  return {v.x * inverse, v.y * inverse};
}

Joint ostrane_party_ribbon(glm::vec3 member, engine::Entity caster) {
  const float u1 = fx_rand_unit();
  // Dropping this draw would shift the random sequence for u3 and everything drawn later.
  fx_rand_unit();  // the turn about z, which leaves the upward start unchanged
  const float u3 = fx_rand_unit();
  // Between -45 and 45 degrees: u3 = 0.5 gives 0, a start straight up.
  const float b = glm::radians(90.0f * u3 - 45.0f);
  Joint j;
  j.anchor = Anchor::world();
  j.kind = JointKind::Dive;
  j.params[3] = u1 < 0.5f ? 1.0f : -1.0f;
  j.target = caster;
  j.texture = "Effect/JointLaser01.OZJ";
  j.head_texture = "Effect/flare01.OZJ";
  j.max_points = 8;
  j.fade = false;
  j.head_mode = 2;
  j.width = 20.0f;
  j.colour = glm::vec3(1.0f);
  j.life = 120;
  j.head = member + glm::vec3(0.0f, 0.0f, 150.0f);
  j.direction = {0.0f, -std::sin(b), std::cos(b)};
  j.speed = 10.0f;
  j.acceleration = 0.0f;
  return j;
}

void show_ostrane_party_skill(engine::World& world) {
  const Clock* clock = world.get_resource<Clock>();
  if (clock == nullptr || clock->ticks_due == 0 || !world.has_resource<Scene>()) return;
  const party::Party* party = world.get_resource<party::Party>();
  const bool in_party = party != nullptr && !party->members.empty();
  // Dereferences `party` unchecked, so it may only be called once in_party is known to be true.
  const auto party_name = [party](const std::string& name) {
    return std::ranges::any_of(party->members, [&name](const party::PartyMember& m) { return m.name == name; });
  };

  std::vector<OstraneCaster> casters;
  std::vector<OstraneMember> members;
  for (auto [e, place, model, player, actor] :
       world.query<const engine::Transform, const assets::Animated, engine::Maybe<const player::Player>,
                   engine::Maybe<const actors::Actor>>()) {
    if (player == nullptr && actor == nullptr) continue;
    const bool geared = actor != nullptr && actors::look_present(actor->look);
    if (in_party && (player != nullptr || (geared && party_name(actor->name)))) members.push_back({e, place.translation});
    std::optional<std::uint32_t> class_code;
    if (player != nullptr) {
      class_code = player->class_code;
    } else if (geared) {
      class_code = static_cast<std::uint32_t>(actor->body);
    }
    if (casts_ostrane_party_skill(model.action, class_code)) casters.push_back({e, place, &model, class_code});
  }
  if (casters.empty()) return;

  std::optional<assets::AssetContext> assets = assets::asset_context(world, "show_ostrane_party_skill");
  FxContext ctx = fx_context(world, assets ? &*assets : nullptr);
  // The frame does not move between these ticks. At frame 1.5 with two due ticks and three other
  // members, one caster gets 3 x 2 x 2 = 12 ribbons and two hand flashes.
  for (std::uint32_t k = 0; k < clock->ticks_due; ++k) {
    for (const OstraneCaster& c : casters) {
      const float f = c.model->frame;
      const bool caster_in_party = std::ranges::any_of(members, [&c](const OstraneMember& m) { return m.entity == c.entity; });
      if (f < 2.0f && caster_in_party) {
        for (const OstraneMember& m : members) {
          if (m.entity == c.entity) continue;
          for (int r = 0; r < 2; ++r) push_joint(ctx.scene, ostrane_party_ribbon(m.at, c.entity));
        }
      }
      if (f >= 1.2f && f < 1.6f) {
        const glm::vec2 d = plane_facing(c.place);
        queue_fx_spawn(ctx, KindPart::of(FxKind::HandThunder), 20, c.place.translation, glm::vec3(d, 0.0f), c.entity,
                       std::nullopt);
      }
      if (f >= 7.0f && f < 8.0f) ostrane_late_flash(ctx, c);
    }
  }
}

}  // namespace orv::effects
