// Ground-item names and hover: which item lies under the pointer, when the name boxes show and
// where they stand, and the highlight of the hovered item's model.
#include "actors/actor.hpp"
#include "assets/assets_plugin.hpp"
#include "canvas/canvas.hpp"
#include "canvas/world_text.hpp"
#include "combat_core/hovered.hpp"
#include "drops/drop_systems.hpp"
#include "drops/ground_rules.hpp"
#include "drops/pointer.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/visibility.hpp"
#include "engine/core/world.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/ui/node.hpp"
#include "engine/window/window.hpp"
#include "siege_war/siege_war.hpp"
#include "ui/window_env.hpp"
#include "windows_core/pointer_over_ui.hpp"

#include <vector>

namespace orv::drops {
namespace {

// The one active 3D camera, as the HUD places world labels with it, once its matrices are known.
std::optional<engine::ActiveCamera3d> world_camera(engine::World& world) {
  std::optional<engine::ActiveCamera3d> found = engine::sole_active_camera_3d(world);
  // A camera whose matrices are not computed yet cannot project anything, so it counts as no
  // camera.
  if (!found || !found->computed.valid) return std::nullopt;
  return found;
}

struct Pointer {
  glm::vec2 at{0.0f};  // logical pixels
  glm::vec2 size{0.0f};
};

// The pointer inside the primary window, or nothing.
std::optional<Pointer> pointer_in_window(engine::World& world) {
  for (auto [e, window] : world.query<const engine::Window>(engine::With<engine::PrimaryWindow>{})) {
    if (!window.cursor_position) return std::nullopt;
    const glm::vec2 at = *window.cursor_position;
    const glm::vec2 size{window.resolution.width(), window.resolution.height()};
    // The right and bottom edges are outside: in a window 1280 wide, x runs from 0 to just under
    // 1280.
    if (at.x < 0.0f || at.y < 0.0f || at.x >= size.x || at.y >= size.y) return std::nullopt;
    return Pointer{at, size};
  }
  return std::nullopt;
}

bool alt_held(engine::World& world) {
  const auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>();
  return keys && keys->any_pressed({engine::KeyCode::AltLeft, engine::KeyCode::AltRight});
}

// Must match the anchor spawn_drop gives the box, because the hover test projects this point to
// find the name on screen.
glm::vec3 anchor_of(const Drop& d) { return {d.world_x, d.rest_height + 30.0f, -d.world_y}; }

// Marks or unmarks all descendants of root, but not root itself. It calls itself for each child,
// and a root without children does nothing.
void highlight(engine::World& world, engine::Entity root, bool on) {
  const auto* children = world.get<engine::Children>(root);
  if (!children) return;
  // A copy, because inserting or removing components can move the storage that children points
  // into.
  const std::vector<engine::Entity> list = children->entities;
  for (engine::Entity child : list) {
    if (on) world.insert(child, assets::Picked{});
    else world.remove<assets::Picked>(child);
    highlight(world, child, on);
  }
}

}  // namespace

// Passes on whatever HoveredDrop holds at that moment, so it has to run after hover_ground_item to
// report the current frame.
void share_hovered_drop(engine::World& world) {
  const auto* hovered = world.get_resource<HoveredDrop>();
  world.init_resource<combat::DropUnderPointer>().present = hovered != nullptr && hovered->item.has_value();
}

// Looks for a shown name under the pointer first and tries the items' boxes only if none is hit.
// The old result is cleared at the start, so each early return leaves nothing hovered.
void hover_ground_item(engine::World& world) {
  HoveredDrop& hovered = world.init_resource<HoveredDrop>();
  const std::optional<HoveredDrop::Item> previous = std::exchange(hovered.item, std::nullopt);

  if (const auto* over = world.get_resource<windows::PointerOverUi>(); over && over->value) return;
  const std::optional<Pointer> pointer = pointer_in_window(world);
  if (!pointer) return;
  const std::optional<engine::ActiveCamera3d> camera = world_camera(world);
  if (!camera) return;
  const engine::ComputedCamera& cam = camera->computed;
  // The viewport position is in physical pixels and the pointer in logical ones: at a scale factor
  // of 2, a viewport starting at 200 starts at 100 here. A factor that is not positive counts as
  // 1.
  const float inv = cam.target_scale_factor > 0.0f ? 1.0f / cam.target_scale_factor : 1.0f;
  const glm::vec2 view_origin = glm::vec2(cam.viewport_position) * inv;
  const bool alt = alt_held(world);
  const auto* names = world.get_resource<ShowNames>();

  const Drop* found = nullptr;
  const char* source = "name";
  // Hidden names cannot be hit, so this pass runs only while names are shown.
  if (alt || (names && names->on)) {
    for (auto [e, drop, laid] : world.query<const Drop, const engine::ComputedNode>()) {
      const std::optional<glm::vec2> at = engine::world_to_viewport(cam, camera->transform, anchor_of(drop));
      if (!at) continue;
      const glm::vec2 half = laid.logical_size() * 0.5f;
      // The name is centred on its projected anchor, so half its size is the reach: a box of 80 by
      // 16 is hit up to 40 across and 8 up or down.
      const glm::vec2 d = glm::abs(pointer->at - (*at + view_origin));
      // When names overlap the lowest index wins, so the choice does not depend on the order of
      // the query.
      if (d.x <= half.x && d.y <= half.y && (!found || drop.index < found->index)) found = &drop;
    }
  }
  if (!found) {
    source = "box";
    const std::optional<engine::Ray3d> ray = engine::viewport_to_world(cam, camera->transform, pointer->at - view_origin);
    if (!ray) return;
    // Turns the y-up ray into map axes, the reverse of anchor_of: (5, 30, -7) becomes (5, 7, 30).
    const MapRay map_ray{{ray->origin.x, -ray->origin.z, ray->origin.y}, {ray->direction.x, -ray->direction.z, ray->direction.y}};
    // An actor under the pointer takes precedence over an item's box, and nothing is hovered then.
    // Holding Alt skips this test, so items behind actors can be reached.
    if (!alt) {
      std::vector<ActorAt> actors;
      for (auto [e, actor, transform] : world.query<const actors::Actor, const engine::Transform>())
        actors.push_back({e, &actor, transform.translation});
      if (actor_under_pointer(map_ray, actors, siege_war::crown_open())) return;
    }
    for (auto [e, drop] : world.query<const Drop>()) {
      const glm::vec3 c{drop.world_x, drop.world_y, drop.rest_height};
      // The test box is a cube with sides of 60 around the rest position, whatever the model's
      // size. It stays there during a fall.
      if (ray_hits_box(map_ray, c - glm::vec3(30.0f), c + glm::vec3(30.0f)) && (!found || drop.index < found->index))
        found = &drop;
    }
    if (!found) return;
  }
  hovered.item = HoveredDrop::Item{found->index, found->tile_x, found->tile_y};
  // Logs only when the hovered item changes, not on every run the pointer rests on it.
  if (previous != hovered.item)
    ORV_LOG(info, kLog, "drops: {} at {} under the cursor (its {})", found->index,
            tile_text(found->tile_x, found->tile_y), source);
}

// Names show while Alt is held, and releasing Alt also toggles them for good. The hovered item's
// name shows in either case.
void show_ground_item_names(engine::World& world) {
  struct AltClick {
    bool clicked = false;
  };
  // Kept between runs, because the click and the release of Alt usually fall in different frames.
  AltClick& alt_click = world.local<AltClick>();
  ShowNames& names = world.init_resource<ShowNames>();
  const auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>();
  const auto* mouse = world.get_resource<engine::ButtonInput<engine::MouseButton>>();
  const bool alt = alt_held(world);
  // A left click with Alt held means Alt served the click, so the release that follows must not
  // toggle the names.
  if (alt && mouse && mouse->just_pressed(engine::MouseButton::Left)) alt_click.clicked = true;
  if (keys && (keys->just_released(engine::KeyCode::AltLeft) || keys->just_released(engine::KeyCode::AltRight))) {
    const auto* typing = world.get_resource<canvas::Typing>();
    const bool text_entry = typing && (typing->chat_typing || typing->in_field);
    if (!text_entry && !alt_click.clicked) names.on = !names.on;
    // Reset on each release, even when typing blocked the toggle, so an old click cannot affect
    // the next press.
    alt_click.clicked = false;
  }
  const bool shown = names.on || alt;
  const auto* hovered_res = world.get_resource<HoveredDrop>();
  const std::optional<HoveredDrop::Item> hovered = hovered_res ? hovered_res->item : std::nullopt;
  const std::optional<Pointer> pointer = pointer_in_window(world);
  const float s = ui::primary_canvas_fit(world).scale;

  std::vector<std::pair<engine::Entity, canvas::TextAnchor>> anchors;
  std::vector<std::pair<engine::Entity, engine::Visibility>> looks;
  // The layout is optional because a new box may not have been measured yet; its height then
  // counts as 0.
  for (auto [e, drop, vis, label, laid] :
       world.query<const Drop, const engine::Visibility, const canvas::WorldText, engine::Maybe<const engine::ComputedNode>>()) {
    const bool is_hovered = hovered && hovered->index == drop.index;
    const engine::Visibility want = shown || is_hovered ? engine::Visibility::Inherited : engine::Visibility::Hidden;
    // Only differences are collected, so unchanged boxes are not written to, and the writes wait
    // until the query has ended.
    if (vis != want) looks.emplace_back(e, want);
    canvas::TextAnchor anchor = canvas::WorldPoint{anchor_of(drop)};
    if (is_hovered && pointer) {
      const float height = laid ? laid->logical_size().y : 0.0f;
      // The hovered name follows the pointer: with a height of 16 and a scale of 1 its centre is
      // at 8 - 15 = -7, which is 7 pixels above the pointer.
      anchor = canvas::ScreenPoint{pointer->at + glm::vec2(0.0f, height * 0.5f - 15.0f * s)};
    }
    if (label.anchor != anchor) anchors.emplace_back(e, anchor);
  }
  for (const auto& [e, v] : looks) world.insert(e, v);
  for (const auto& [e, a] : anchors) world.get_mut<canvas::WorldText>(e)->anchor = a;
}

// Moves the highlight when the hovered model changes. It compares entities and not indexes, so a
// drop replaced under the same index is lit anew.
void highlight_hovered_drop(engine::World& world) {
  std::optional<engine::Entity>& lit = world.local<std::optional<engine::Entity>>();
  std::optional<engine::Entity> target;
  const auto* hovered = world.get_resource<HoveredDrop>();
  const auto* drops = world.get_resource<Drops>();
  if (hovered && hovered->item && drops) {
    const auto it = drops->by_index.find(hovered->item->index);
    if (it != drops->by_index.end()) target = it->second.second;
  }
  if (target == lit) return;
  // The model lit last time may have been despawned since, so it is touched only if still alive.
  if (lit && world.alive(*lit)) highlight(world, *lit, false);
  if (target && world.alive(*target)) highlight(world, *target, true);
  lit = target;
}

}  // namespace orv::drops
