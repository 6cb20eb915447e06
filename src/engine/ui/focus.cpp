// Picking: which nodes the pointer is over, and their Interaction.
#include "engine/input/input.hpp"
#include "engine/ui/detail/tree.hpp"
#include "engine/ui/ui_plugin.hpp"
#include "engine/window/window.hpp"

#include <algorithm>
#include <unordered_set>

namespace engine {

namespace {

using namespace ui_detail;

// Kept between runs. reset_next carries this frame's clicks over to the next run, while the
// visibility cache is emptied at the start of each run because its answers hold for one frame.
struct FocusState {
  std::vector<Entity> reset_next;  // pressed and released in one frame: back to None next frame
  VisibilityCache visibility;
};

struct PointerInput {
  std::optional<glm::vec2> logical;  // in the window
  std::optional<Entity> window;
  float scale_factor = 1.0f;
  bool pressed = false;
  bool released = false;
};

PointerInput read_pointer(World& world) {
  PointerInput in;
  if (std::optional<Entity> win = primary_window(world)) {
    if (const Window* w = world.get<Window>(*win)) {
      in.window = win;
      in.logical = w->cursor_position;
      in.scale_factor = w->resolution.effective_scale();
    }
  }
  if (const ButtonInput<MouseButton>* mouse = world.get_resource<ButtonInput<MouseButton>>()) {
    in.pressed = mouse->just_pressed(MouseButton::Left);
    in.released = mouse->just_released(MouseButton::Left);
  }
  // A touch takes the place of the mouse cursor. When the last finger lifts, the ended touch still
  // gives a position, so the release frame can be tested against nodes.
  if (const Touches* touches = world.get_resource<Touches>()) {
    if (!touches->active.empty()) {
      in.logical = touches->active.front().position;
    } else if (!touches->ended.empty()) {
      in.logical = touches->ended.front().position;
    }
    in.pressed = in.pressed || touches->any_just_pressed();
    // Touches count as released only when none is left active: with two fingers down, lifting one
    // gives no release, lifting the second does. A cancelled touch counts as lifted.
    in.released = in.released || ((!touches->ended.empty() || !touches->canceled.empty()) && touches->active.empty());
  }
  return in;
}

bool takes_part(const World& world, Entity e) {
  return world.has<Interaction>(e) || world.has<FocusPolicy>(e) || world.has<Pickable>(e);
}

}  // namespace

void ui_focus_system(World& world) {
  UiPointer* pointer = world.get_resource_mut<UiPointer>();
  const UiStack* stack = world.get_resource<UiStack>();
  const UiViewports* viewports = world.get_resource<UiViewports>();
  if (!pointer || !stack || !viewports) return;
  FocusState& st = world.local<FocusState>();
  st.visibility.clear();

  // Runs before the new input is applied, so a click within one frame shows as Pressed for one
  // frame and can turn Hovered again below. Nodes that lost Interaction or are no longer Pressed
  // are left alone.
  for (Entity e : st.reset_next) {
    const Interaction* current = world.get<Interaction>(e);
    if (current && *current == Interaction::Pressed) *world.get_mut<Interaction>(e) = Interaction::None;
  }
  st.reset_next.clear();

  const PointerInput in = read_pointer(world);
  pointer->position = in.logical;
  pointer->pressed = in.pressed;
  pointer->released = in.released;
  pointer->hovered.clear();
  pointer->blocked = false;

  // The pointer in each viewport's pixels (none where the viewport shows no window).
  auto pointer_in = [&](Entity camera) -> std::optional<glm::vec2> {
    if (!in.logical) return std::nullopt;
    const UiViewport* vp = viewports->find(camera);
    if (!vp) return std::nullopt;
    if (vp->window && in.window && *vp->window != *in.window) return std::nullopt;
    if (!vp->window && !camera.is_null()) return std::nullopt;  // an image target has no pointer
    // The target's own scale: an image standing in for the window has the window's logical size.
    return *in.logical * vp->scale_factor - vp->physical_origin;
  };

  bool blocked = false;
  // Reverse order goes from the top of the stack down. The loop runs on after a blocker, because
  // nodes below it may still need their RelativeCursorPosition refreshed.
  for (auto it = stack->nodes.rbegin(); it != stack->nodes.rend(); ++it) {
    const Entity e = *it;
    const bool interactive = takes_part(world, e);
    const bool wants_relative = world.has<RelativeCursorPosition>(e);
    if (!interactive && !wants_relative) continue;
    const ComputedNode* cn = world.get<ComputedNode>(e);
    if (!cn) continue;
    const std::optional<glm::vec2> p = pointer_in(cn->camera);
    const bool visible = st.visibility.visible(world, e);
    const bool inside = p && visible && cn->contains(*p);

    if (wants_relative) {
      RelativeCursorPosition next;
      // Dividing by a zero size is avoided by leaving normalized empty. With size 200x100 and a
      // local point of (-50, 25) the result is (0.25, 0.75); a pointer outside the node gives
      // values beyond 0..1.
      if (p && cn->size.x > 0.0f && cn->size.y > 0.0f) {
        next.normalized = (cn->to_local(*p) + cn->size * 0.5f) / cn->size;
      }
      // Reads blocked as the nodes above left it, so a node's own blocking does not count against
      // it.
      next.mouse_over = inside && !blocked;
      const RelativeCursorPosition* current = world.get<RelativeCursorPosition>(e);
      if (!(*current == next)) *world.get_mut<RelativeCursorPosition>(e) = next;
    }
    if (!interactive || blocked || !inside) continue;
    const Pickable pickable = world.get<Pickable>(e) ? *world.get<Pickable>(e) : Pickable{};
    if (!pickable.is_hoverable && !pickable.should_block_lower) continue;
    if (pickable.is_hoverable) pointer->hovered.push_back(e);
    // Without a policy of its own a node blocks only when it asked to be pickable.
    FocusPolicy policy = world.has<Pickable>(e) ? FocusPolicy::Block : FocusPolicy::Pass;
    if (const FocusPolicy* own = world.get<FocusPolicy>(e)) policy = *own;
    // Pickable has the last word: should_block_lower = false turns even an explicit Block into
    // Pass.
    if (!pickable.should_block_lower) policy = FocusPolicy::Pass;
    if (policy == FocusPolicy::Block) {
      blocked = true;
      pointer->blocked = true;
    }
  }

  // Interaction: written only on change.
  const std::unordered_set<Entity> hovered(pointer->hovered.begin(), pointer->hovered.end());
  // Changes are gathered first and written after the loop, so no Interaction is written while the
  // query is being walked.
  std::vector<std::pair<Entity, Interaction>> updates;
  for (auto [e, current] : world.query<const Interaction>()) {
    Interaction next = current;
    // Clearing Pressed first lets a node still under the pointer become Hovered below, while one
    // the pointer has left ends at None.
    if (in.released && next == Interaction::Pressed) next = Interaction::None;
    if (hovered.contains(e)) {
      if (in.pressed) {
        next = Interaction::Pressed;
        if (in.released) st.reset_next.push_back(e);
      } else if (next == Interaction::None) {
        next = Interaction::Hovered;
      }
    } else if (next == Interaction::Hovered || !in.logical) {
      // A Pressed node the pointer slid off stays Pressed until the release; only losing the
      // pointer position altogether ends it earlier.
      next = Interaction::None;
    }
    if (next != current) updates.emplace_back(e, next);
  }
  for (const auto& [e, next] : updates) *world.get_mut<Interaction>(e) = next;
}

}  // namespace engine
