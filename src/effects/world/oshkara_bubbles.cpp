// Under water on Oshkara (map 7) the characters breathe out bubbles in short bursts: for 25
// effect ticks of every 250 a bubble a tick leaves every head. The bursts follow the tick count,
// so all heads bubble together.
#include "actors/actor.hpp"
#include "assets/models/animated.hpp"
#include "effects/log_target.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects/world/fortress_bubbles.hpp"
#include "effects_core/clock.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "orv/models/posing.hpp"
#include "world/terrain/terrain_map.hpp"

#include <cmath>
#include <vector>

namespace orv::effects {
namespace {

constexpr std::uint16_t kOshkaraMap = 7;
constexpr std::uint32_t kOshkaraCycle = 250;
constexpr std::uint32_t kOshkaraBurstTicks = 25;
constexpr std::size_t kOshkaraHeadBone = 20;

// Where a head's bubbles leave: just beside the head bone, or the model's position when its
// skeleton has no head bone.
glm::vec3 oshkara_bubble_origin(const engine::Transform& t, const assets::Animated& animated,
                                std::vector<glm::mat4>& bones) {
  bones.clear();
  if (animated.model) bmd::bone_matrices_into(bones, *animated.model, animated.action, animated.frame);
  if (bones.size() <= kOshkaraHeadBone) return t.translation;
  const glm::vec3 local = glm::vec3(bones[kOshkaraHeadBone] * glm::vec4(0.0f, 20.0f, -10.0f, 1.0f));
  return t.translation + t.rotation * (t.scale * local);
}

}  // namespace

void push_oshkara_bubble(Scene& scene, glm::vec3 origin) {
  const float u1 = fx_rand_unit();
  const float u2 = fx_rand_unit();
  Sprite s;
  s.anchor = Anchor::world();
  s.texture = "Object8/drop01.OZJ";
  s.wobble = Wobble{25.0f, 2.5f};
  s.life = static_cast<std::int32_t>(10.0f * u2 + 30.0f);
  s.pos = origin;
  s.size = std::floor(6.0f * u1 + 4.0f) * 0.03f;
  push_sprite(scene, std::move(s));
}

void bubble_oshkara_heads(engine::World& world) {
  const world::TerrainMap* map = world.get_resource<world::TerrainMap>();
  const Clock* clock = world.get_resource<Clock>();
  if (map == nullptr || clock == nullptr || map->record.map != kOshkaraMap || clock->ticks_due == 0) return;
  if (!world.has_resource<Scene>()) return;
  const Clock now = *clock;

  // The heads that breathe: skipped are the faded-out models and actors drawn without a gear look
  // (monsters and NPCs).
  std::vector<glm::vec3> origins;
  std::size_t matched = 0;
  std::vector<glm::mat4> bones;
  bool posed = false;
  for (std::uint32_t i = 1; i <= now.ticks_due; ++i) {
    const std::uint32_t n = now.tick_count - now.ticks_due + i;
    const std::uint32_t k = n % kOshkaraCycle;
    if (k >= kOshkaraBurstTicks) continue;
    if (!posed) {
      posed = true;
      for (auto [e, t, animated] : world.query<const engine::Transform, const assets::Animated>()) {
        ++matched;
        const assets::Fade* fade = world.get<assets::Fade>(e);
        if (fade != nullptr && fade->current < 0.01f) continue;
        const actors::Actor* actor = world.get<actors::Actor>(e);
        if (actor != nullptr && !actors::look_present(actor->look)) continue;
        origins.push_back(oshkara_bubble_origin(t, animated, bones));
      }
    }
    if (k == 0) ORV_LOG(info, kLog, "effects: oshkara bubbles from {} heads", matched);
    Scene& scene = world.resource_mut<Scene>();
    for (const glm::vec3& origin : origins) push_oshkara_bubble(scene, origin);
  }
}

}  // namespace orv::effects
