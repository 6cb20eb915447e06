/*
 * Keeps the gold glow on quivers in step with a buff: a quiver is lit while its owner has the buff
 * kQuiverGlowByte and plain otherwise. A first pass over the models only reads, noting those whose
 * glow differs from what the buffs ask, and a second pass writes to those alone. The test and the
 * write share one quiver check, which keeps them in agreement.
 */
#include "actors/actor.hpp"
#include "assets/models/animated.hpp"
#include "effects/log_target.hpp"
#include "effects/world/altar_rings.hpp"
#include "effects_core/buffs.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"

#include <array>
#include <vector>

namespace orv::effects {
namespace {

constexpr std::uint8_t kQuiverGlowByte = 6;
// The one gold layer every lit quiver shows.
const std::array<assets::GlowLayer, 1> kQuiverGoldLayer{assets::GlowLayer{0, glm::vec3(1.0f, 0.8f, 0.2f)}};

bool is_quiver_part(const assets::ModelPart& part) {
  return part.look.item && part.look.item->group == 4 && (part.look.item->index == 7 || part.look.item->index == 15);
}

// The exact comparison works because set_quiver_glow writes exactly 1.0 or 0.0; any other strength
// counts as plain.
bool quiver_shows_lit(const assets::ModelPart& part) { return part.glow.on && part.glow.strength == 1.0f; }

}  // namespace

bool quiver_glow_differs(const assets::Animated& model, bool lit) {
  for (const assets::ModelPart& part : model.parts) {
    if (is_quiver_part(part) && quiver_shows_lit(part) != lit) return true;
  }
  return false;
}

bool set_quiver_glow(assets::Animated& model, bool lit) {
  if (!quiver_glow_differs(model, lit)) return false;
  for (assets::ModelPart& part : model.parts) {
    if (!is_quiver_part(part)) continue;
    // A span owns nothing; it stays valid on the part because the gold layer has static storage.
    part.glow.layers = lit ? std::span<const assets::GlowLayer>(kQuiverGoldLayer) : std::span<const assets::GlowLayer>();
    part.glow.on = true;
    part.glow.strength = lit ? 1.0f : 0.0f;
  }
  return true;
}

void glow_quivers(engine::World& world) {
  const Buffs* buffs = world.get_resource<Buffs>();
  struct QuiverChange {
    engine::Entity entity;
    std::uint32_t number;
    bool lit;
  };
  std::vector<QuiverChange> changes;
  for (auto [e, model, actor] : world.query<const assets::Animated, engine::Maybe<const actors::Actor>>()) {
    // A model with no actor is taken for the hero's; without a Buffs resource, lit is false for
    // all of them.
    const std::uint32_t n = actor != nullptr ? actor->index : kHeroNumber;
    const bool lit = buffs != nullptr && buffs->has(n, kQuiverGlowByte);
    if (quiver_glow_differs(model, lit)) changes.push_back({e, n, lit});
  }
  // Written through get_mut so only the models that changed are marked changed.
  for (const QuiverChange& change : changes) {
    assets::Animated* model = world.get_mut<assets::Animated>(change.entity);
    if (model == nullptr || !set_quiver_glow(*model, change.lit)) continue;
    ORV_LOG(info, kLog, "effects: {}'s quiver {}", change.number, change.lit ? "lit gold" : "plain again");
  }
}

}  // namespace orv::effects
