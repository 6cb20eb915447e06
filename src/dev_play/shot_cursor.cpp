/*
 * Drives interface hover and press states from the scripted pointer in off-screen runs. The hit
 * test picks one node at most, and the focus pass then gives None to the other nodes with an
 * Interaction. No state is kept here between frames: whether a press continues is read from the
 * node's current Interaction and the mouse button.
 */
#include "dev_play/shot_cursor.hpp"

#include "dev/input_records.hpp"
#include "dev/offscreen.hpp"
#include "engine/input/input.hpp"
#include "engine/render/scene/visibility.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/ui_plugin.hpp"

#include <optional>
#include <utility>
#include <vector>

namespace orv::dev {
namespace {

// The topmost node under the point that has an Interaction; a blocking node without one hides
// everything below it.
std::optional<engine::Entity> node_under(const engine::World& world, glm::vec2 logical) {
  const auto* stack = world.get_resource<engine::UiStack>();
  if (stack == nullptr) return std::nullopt;
  // Goes from the end of the stack, where the topmost nodes are, down to the first node that
  // settles the matter.
  for (auto it = stack->nodes.rbegin(); it != stack->nodes.rend(); ++it) {
    const engine::Entity e = *it;
    const auto* node = world.get<engine::ComputedNode>(e);
    if (node == nullptr) continue;
    if (const auto* seen = world.get<engine::InheritedVisibility>(e); seen != nullptr && !seen->visible) continue;
    // Converts the logical point to the node's physical pixels: an inverse factor of 0.8 gives
    // scale 1.25, so x 80 becomes 100.
    const float scale = node->inverse_scale_factor > 0.0f ? 1.0f / node->inverse_scale_factor : 1.0f;
    if (!node->contains(logical * scale)) continue;
    // Tested before the policy, so a blocking node with an Interaction is itself the hit.
    if (world.has<engine::Interaction>(e)) return e;
    const auto* policy = world.get<engine::FocusPolicy>(e);
    if (policy != nullptr && *policy == engine::FocusPolicy::Block) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

void focus_under_shot_cursor(engine::World& world) {
  const auto* cursor = world.get_resource<FakeCursor>();
  if (cursor == nullptr || !cursor->pos || world.get_resource<OffscreenImage>() == nullptr) return;
  const std::optional<engine::Entity> hovered = node_under(world, *cursor->pos);
  const auto* mouse = world.get_resource<engine::ButtonInput<engine::MouseButton>>();
  const bool just_pressed = mouse != nullptr && mouse->just_pressed(engine::MouseButton::Left);
  const bool held = mouse != nullptr && mouse->pressed(engine::MouseButton::Left);

  std::vector<std::pair<engine::Entity, engine::Interaction>> changes;
  for (auto [e, current] : world.query<const engine::Interaction>()) {
    engine::Interaction next = engine::Interaction::None;
    if (hovered && e == *hovered) {
      const bool stays_pressed = current == engine::Interaction::Pressed && held;
      // A fresh press wins even if the button is already up again in this frame; a release turns
      // Pressed into Hovered.
      next = just_pressed || stays_pressed ? engine::Interaction::Pressed : engine::Interaction::Hovered;
    }
    // Unchanged nodes are left out, so they are not opened for writing below.
    if (next != current) changes.emplace_back(e, next);
  }
  for (const auto& [e, next] : changes) *world.get_mut<engine::Interaction>(e) = next;
}

}  // namespace orv::dev
