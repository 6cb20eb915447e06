/*
 * Lets the scripted pointer stand in for a real one in off-screen runs, both in the interface's
 * state and in the picture. Both entry points read FakeCursor's pos and return early without it or
 * without an OffscreenImage. One finds the node under that point and rewrites the Interaction
 * values that differ; the other keeps one image node there, made from the primary window's custom
 * cursor. That image node is spawned to be ignored by picking, so the hit test passes through it
 * to the controls beneath.
 */
#include "dev/shot_cursor.hpp"

#include "dev_core/input_records.hpp"
#include "dev_core/offscreen.hpp"
#include "engine/asset/assets.hpp"
#include "engine/input/input.hpp"
#include "engine/core/visibility.hpp"
#include "engine/render/scene/visibility.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/ui_plugin.hpp"
#include "engine/window/window.hpp"

#include <cstdint>
#include <limits>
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
  // The stack lists nodes from bottom to top, so the walk starts at its end and the first match is
  // the topmost.
  for (auto it = stack->nodes.rbegin(); it != stack->nodes.rend(); ++it) {
    const engine::Entity e = *it;
    const auto* node = world.get<engine::ComputedNode>(e);
    if (node == nullptr) continue;
    // A node without the component counts as visible.
    if (const auto* seen = world.get<engine::InheritedVisibility>(e); seen != nullptr && !seen->visible) continue;
    // The pointer is in logical pixels and the node is tested in physical ones: an inverse factor
    // of 0.5 gives scale 2, so (100, 50) is tested as (200, 100). A factor of zero or less falls
    // back to 1 and avoids the division.
    const float scale = node->inverse_scale_factor > 0.0f ? 1.0f / node->inverse_scale_factor : 1.0f;
    if (!node->contains(logical * scale)) continue;
    // A node that neither hovers nor blocks (a veil, this cursor's own picture) is looked through.
    const auto* pickable = world.get<engine::Pickable>(e);
    if (pickable != nullptr && !pickable->is_hoverable && !pickable->should_block_lower) continue;
    if (world.has<engine::Interaction>(e) && (pickable == nullptr || pickable->is_hoverable)) return e;
    const auto* policy = world.get<engine::FocusPolicy>(e);
    // Pickable can overrule the policy: a Block node whose should_block_lower is false lets the
    // walk go on.
    if (policy != nullptr && *policy == engine::FocusPolicy::Block && (pickable == nullptr || pickable->should_block_lower))
      return std::nullopt;
  }
  return std::nullopt;
}

// The cursor picture as an image, made again only when the window's cursor changes.
struct CursorPicture {
  std::optional<engine::CustomCursor> shown;
  engine::Handle<engine::Image> image;
};

// Returns the same handle as long as the cursor compares equal, which lets the caller tell an
// unchanged picture by its handle. The empty memo differs from any cursor, so the first call
// builds the image. The Assets resource must exist; the caller checks that beforehand.
engine::Handle<engine::Image> picture_of(engine::World& world, const engine::CustomCursor& custom) {
  CursorPicture& memo = world.local<CursorPicture>();
  if (memo.shown != custom) {
    engine::ImageData data{custom.width, custom.height, engine::ImageFormat::rgba8, custom.rgba};
    memo.image = world.resource_mut<engine::Assets<engine::Image>>().add(
        engine::image_from(std::move(data), engine::TextureFormat::rgba8_srgb));
    memo.shown = custom;
  }
  return memo.image;
}

// Writes only on a difference, so an unmoved cursor does not rewrite its node in each frame. A
// missing component counts as different; T needs operator==.
template <class T>
void set_if_changed(engine::World& world, engine::Entity e, const T& value) {
  if (const T* now = world.get<T>(e); now == nullptr || !(*now == value)) world.insert(e, value);
}

}  // namespace

void draw_shot_cursor(engine::World& world) {
  const auto* cursor = world.get_resource<FakeCursor>();
  if (cursor == nullptr || !cursor->pos || world.get_resource<OffscreenImage>() == nullptr) return;
  std::optional<engine::Entity> existing;
  for (auto [e, mark] : world.query<const ShotCursor>()) {
    existing = e;
    break;
  }
  const auto window = engine::primary_window(world);
  const auto* icon = window ? world.get<engine::CursorIcon>(*window) : nullptr;
  // Null covers a missing window, a missing icon and an icon without a custom picture; all three
  // end in the hiding branch below.
  const engine::CustomCursor* custom = icon != nullptr && icon->custom ? &*icon->custom : nullptr;
  // A picture whose bytes do not match its size cannot be shown; a system cursor stands in. Either
  // draws nothing: the picture of an earlier custom cursor must not stay in the shots.
  if (custom == nullptr || custom->width == 0 || custom->height == 0 ||
      custom->rgba.size() != std::size_t{custom->width} * custom->height * 4 ||
      world.get_resource<engine::Assets<engine::Image>>() == nullptr) {
    if (existing) world.set_if_neq(*existing, engine::Visibility::Hidden);
    return;
  }

  engine::Node node;
  node.position_type = engine::PositionType::Absolute;
  // The hot spot, not the corner, lands on the point: pos (100, 80) with hot spot (4, 2) puts the
  // corner at (96, 78).
  node.left = engine::Val::px(cursor->pos->x - float(custom->hotspot_x));
  node.top = engine::Val::px(cursor->pos->y - float(custom->hotspot_y));
  node.width = engine::Val::px(float(custom->width));
  node.height = engine::Val::px(float(custom->height));
  engine::ImageNode picture;
  picture.image = picture_of(world, *custom);

  if (!existing) {
    // The largest z index draws it over other nodes, while Pass and the ignoring Pickable keep it
    // from taking the hover from what it covers.
    world.spawn(ShotCursor{}, std::move(node), std::move(picture),
                engine::GlobalZIndex{std::numeric_limits<std::int32_t>::max()}, engine::FocusPolicy::Pass,
                engine::Pickable::ignore(), engine::Visibility::Inherited);
    return;
  }
  // Undoes the hiding done while no custom picture was available.
  world.set_if_neq(*existing, engine::Visibility::Inherited);
  set_if_changed(world, *existing, node);
  // Compares the handle alone, so a mere move of the pointer rewrites the Node and leaves the
  // ImageNode as it is.
  if (const auto* shown = world.get<engine::ImageNode>(*existing); shown == nullptr || !(shown->image == picture.image))
    world.insert(*existing, std::move(picture));
}

void focus_under_shot_cursor(engine::World& world) {
  const auto* cursor = world.get_resource<FakeCursor>();
  if (cursor == nullptr || !cursor->pos || world.get_resource<OffscreenImage>() == nullptr) return;
  const std::optional<engine::Entity> hovered = node_under(world, *cursor->pos);
  const auto* mouse = world.get_resource<engine::ButtonInput<engine::MouseButton>>();
  // Without a mouse resource nothing counts as pressed, and the node under the point is merely
  // hovered.
  const bool just_pressed = mouse != nullptr && mouse->just_pressed(engine::MouseButton::Left);
  const bool held = mouse != nullptr && mouse->pressed(engine::MouseButton::Left);

  // Changes are collected first and written after the query loop, so no component is modified
  // while it is being iterated.
  std::vector<std::pair<engine::Entity, engine::Interaction>> changes;
  for (auto [e, current] : world.query<const engine::Interaction>()) {
    engine::Interaction next = engine::Interaction::None;
    if (hovered && e == *hovered) {
      // Pressed begins only with a press on the node itself. Dragging off gives None, and coming
      // back with the button still held gives Hovered, because the current value is no longer
      // Pressed.
      const bool stays_pressed = current == engine::Interaction::Pressed && held;
      next = just_pressed || stays_pressed ? engine::Interaction::Pressed : engine::Interaction::Hovered;
    }
    if (next != current) changes.emplace_back(e, next);
  }
  for (const auto& [e, next] : changes) *world.get_mut<engine::Interaction>(e) = next;
}

}  // namespace orv::dev
