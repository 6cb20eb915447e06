/*
 * Turns held items into lights, once for each effect tick due. glow_held_items pairs items with
 * their parent characters, lights the ground, poses the character and hands a GlowItem to
 * light_held_item, which appends sprites to the shared Scene. The sprite count before each item is
 * noted in a BoneAnchor; once all items are lit, reanchor_held_glows uses these marks to tie the
 * tick's still glows to bones. The marks are plain indexes, so sprites must not be removed or
 * reordered in between. HeldGlowState outlives the frame and carries the log memory and the hop.
 */
#include "effects/items/held_glow.hpp"

#include "actors/actor.hpp"
#include "actors/looks/character_model.hpp"
#include "assets/models/animated.hpp"
#include "effects/log_target.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects_core/clock.hpp"
#include "engine/core/app.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/debug_form.hpp"
#include "engine/log/log.hpp"
#include "menu/menu_options.hpp"
#include "orv/models/posing.hpp"

#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <vector>

namespace orv::effects {
namespace {

constexpr glm::vec3 kHeliacalGround{0.8f, 0.64f, 0.4f};
constexpr glm::vec3 kDivineGround{0.64f, 0.4f, 0.24f};
constexpr float kGlowUnseen = 0.01f;  // below this opacity a character shows no glow

// Group and index must both match, as indexes repeat across groups: (5, 10) is in this set, while
// (0, 10) is an ordinary tip-lit sword.
bool is_divine_weapon(const Held& h) {
  return (h.group == 0 && h.index == 19) || (h.group == 2 && h.index == 13) || (h.group == 4 && h.index == 18) ||
         (h.group == 5 && h.index == 10);
}

// The ground under the heliacal sword and the divine weapons, before any skip rule.
void light_ground_under(HeldGlowTick& tick, const Held& held, const engine::Transform& place, float alpha) {
  // Opacity only switches the ground light on or off: at 0.5 the full colour is pushed, below 0.01
  // nothing is.
  if (alpha < kGlowUnseen) return;
  const float x = place.translation.x;
  const float y = place.translation.y;
  if (held.group == 0 && held.index == 12) {
    tick.scene.ground_lights.push_back({x, y, tick.scene.current_tick, kHeliacalGround, 3.0f});
    if (first_sight(tick.state.logged_items, held)) {
      ORV_LOG(info, kLog, "item_glow: heliacal tip light on bone {} (ground (0.8, 0.64, 0.4) over 3 tiles)",
              held.bone);
    }
  } else if (is_divine_weapon(held)) {
    tick.scene.ground_lights.push_back({x, y, tick.scene.current_tick, kDivineGround, 2.0f});
    if (!tick.state.divine_logged) {
      tick.state.divine_logged = true;
      const bool sparkles = tick.enhanced && held.group == 4 && held.index == 18;
      ORV_LOG(info, kLog, "effects: divine weapon {} lights the ground (0.64, 0.4, 0.24) over 2 tiles{}",
              engine::debug_form(ItemKey{held.group, held.index}), sparkles ? ", crossbow sparkles (enhanced)" : "");
    }
  }
}

struct HeldGlowAt {
  engine::Entity item;
  engine::Entity character;
};

// The pose of the character being looked at, kept between frames so posing reuses its memory.
struct HeldGlowPose {
  std::vector<glm::mat4> bones;
  std::vector<BoneAnchor> anchors;
};

}  // namespace

bool first_sight(std::set<ItemKey>& logged, const Held& held) {
  // The key leaves out level and bearer, so a second character with the same kind of item doesn't
  // log again.
  return logged.insert(ItemKey{held.group, held.index}).second;
}

void reanchor_held_glows(std::span<Sprite> sprites, std::span<const BoneAnchor> anchors) {
  for (std::size_t a = 0; a < anchors.size(); ++a) {
    const BoneAnchor& anchor = anchors[a];
    // Each range ends where the next begins: marks 10 and 14 in a list of 17 give sprites 10 to 13
    // and 14 to 16. An item that pushed nothing has an empty range.
    const std::size_t end = a + 1 < anchors.size() ? anchors[a + 1].first_sprite : sprites.size();
    for (std::size_t i = anchor.first_sprite; i < std::min(end, sprites.size()); ++i) {
      Sprite& s = sprites[i];
      const bool still = s.velocity == glm::vec3(0.0f) && s.drift == glm::vec3(0.0f) && s.rise == 0.0f &&
                         s.rise_accel == 0.0f;
      // Leaves alone what is already on a bone (push_bone_glow) and what must stay behind in the
      // world, such as the event bow's sparks with their life of 30.
      if (s.anchor.tag != Anchor::Tag::World || s.life != 1 || !still) continue;
      s.anchor = Anchor::of_bone(anchor.character, anchor.bone, glm::vec3(anchor.to_bone * glm::vec4(s.pos, 1.0f)));
      // The offset now lives in the anchor, in bone space, so the world position is cleared.
      s.pos = glm::vec3(0.0f);
    }
  }
}

void glow_held_items(engine::World& world) {
  const Clock* clock = world.get_resource<Clock>();
  if (clock == nullptr || clock->ticks_due == 0 || !world.has_resource<Scene>()) return;
  std::vector<HeldGlowAt> items;
  for (auto [entity, held, parent] : world.query<const Held, const engine::ChildOf>()) {
    items.push_back({entity, parent.parent});
  }
  if (items.empty()) return;

  const menu::MenuOptions* options = world.get_resource<menu::MenuOptions>();
  HeldGlowState& state = world.local<HeldGlowState>();
  HeldGlowPose& pose = world.local<HeldGlowPose>();
  HeldGlowTick tick{world.resource_mut<Scene>(), state, options != nullptr && options->enhanced_looks};
  Scene& scene = tick.scene;
  // Fixed for the whole frame: tick count 250 gives 10000. When several ticks are due they share
  // this time and the pose, and differ by their random draws.
  const float t_ms = static_cast<float>(clock->tick_count) * 40.0f;

  for (std::uint32_t n = 0; n < clock->ticks_due; ++n) {
    pose.anchors.clear();
    for (const HeldGlowAt& at : items) {
      const Held* held = world.get<Held>(at.item);
      const auto* place = world.get<engine::Transform>(at.character);
      const auto* model = world.get<assets::Animated>(at.character);
      if (held == nullptr || place == nullptr || model == nullptr) continue;
      const auto* fade = world.get<assets::Fade>(at.character);
      const float alpha = fade != nullptr ? fade->current : 1.0f;
      light_ground_under(tick, *held, *place, alpha);

      if (alpha < kGlowUnseen) continue;
      const auto* hide = world.get<actors::WeaponHide>(at.character);
      // Hiding affects the right hand alone; an item on another bone keeps its glow, and the
      // ground light above has already been added.
      if (hide != nullptr && hide->hidden && held->bone == actors::kRightHandBone) continue;

      if (!model->model) continue;
      bmd::bone_matrices_into(pose.bones, *model->model, model->action, model->frame);
      if (held->bone >= pose.bones.size()) continue;
      const glm::mat4& bone = pose.bones[held->bone];
      // Must come before light_held_item, since the current list size marks this item's first
      // sprite. The bone check above keeps the index valid.
      pose.anchors.push_back(
          {at.character, scene.sprites.size(), held->bone, glm::inverse(place->matrix() * bone)});
      GlowItem item;
      item.character = at.character;
      item.held = held;
      item.place = place;
      item.to_model = bone * held->placement;
      item.alpha = alpha;
      item.t_ms = t_ms;
      item.flicker = 0.35f + 0.145f * fx_rand_unit();
      light_held_item(tick, item, model->action);
    }
    reanchor_held_glows(scene.sprites, pose.anchors);
  }
}

void add_held_glow_systems(engine::App& app) {
  app.add_systems(engine::Update, glow_held_items).in_set(EffectSystems::Main);
}

}  // namespace orv::effects
