// Pictures under a dragging finger: the stick's ring and knob while a finger steers the hero, and
// the pin above a finger dragged from the Ping button.
#include "engine/core/visibility.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/node.hpp"
#include "touch/buttons.hpp"
#include "touch/fingers.hpp"
#include "touch/pictures.hpp"
#include "touch/touch_hud.hpp"
#include "touch_play/touch_nodes.hpp"
#include "touch_play/touch_plugin.hpp"
#include "ui/window_env.hpp"

#include <glm/geometric.hpp>

#include <limits>

namespace orv::touch_play {
namespace {

constexpr std::int32_t kOnTopLayer = 60, kPinLayer = 63;
constexpr engine::Color kStickRim = engine::Color::linear_rgba(0.91f, 0.77f, 0.42f, 0.75f);

// A square box given by its top left corner, with a border of 2 px. The ping pin clears that
// border, while the stick's ring and knob colour it.
engine::Node square(glm::vec2 top_left, float side) {
  engine::Node n;
  n.position_type = engine::PositionType::Absolute;
  n.left = engine::Val::px(top_left.x);
  n.top = engine::Val::px(top_left.y);
  n.width = n.height = engine::Val::px(side);
  n.border = engine::UiRect::all(engine::Val::px(2.0f));
  return n;
}

}  // namespace

// Spawns the ring and knob when a stick drag begins, moves them while it lasts and removes them
// when it ends. The StickPart entities themselves tell whether a drag is already being shown.
void show_stick(engine::World& world) {
  const auto* f = world.get_resource<touch::Fingers>();
  std::vector<std::pair<engine::Entity, bool>> parts;
  for (auto [e, p] : world.query<const StickPart>()) parts.emplace_back(e, p.knob);
  auto commands = world.commands();
  const auto m = ui::primary_window_metrics(world);
  // With no finger state, no stick or no window to measure, whatever parts exist are removed. With
  // none, the loop does nothing.
  if (!f || !f->stick || !m) {
    for (auto [e, knob] : parts) commands.entity(e).despawn();
    return;
  }
  const float s = touch::layout_scale(ui::usable_height(*m, ui::placement_env()));
  // These are radii, so the boxes are twice as wide. At a scale of 1 with the finger first down at
  // (100, 300), the ring's box starts at (54, 254) and is 92 px wide.
  const float ring = 46.0f * s, knob = 18.0f * s;
  const glm::vec2 c = f->first_start, off = touch::stick_knob_offset(f->stick_vec, ring);
  if (parts.empty()) {
    commands.spawn(StickPart{false}, square(c - ring, 2.0f * ring), engine::BorderRadius::max(), engine::BorderColor::all(kStickRim),
                   engine::BackgroundColor{engine::Color::linear_rgba(0.05f, 0.05f, 0.06f, 0.25f)}, engine::GlobalZIndex{kOnTopLayer});
    commands.spawn(StickPart{true}, square(c + off - knob, 2.0f * knob), engine::BorderRadius::max(),
                   engine::BorderColor::all(kStickRim), engine::BackgroundColor{engine::Color::linear_rgba(0.05f, 0.05f, 0.06f, 0.6f)},
                   engine::GlobalZIndex{kOnTopLayer});
    return;
  }
  // Only the places follow the finger; the sizes stay as they were when the drag began.
  for (auto [e, is_knob] : parts) {
    const engine::Node* now = world.get<engine::Node>(e);
    if (!now) continue;
    // A copy is changed and handed to set_if_neq, so a finger at rest does not mark the node as
    // changed.
    engine::Node n = *now;
    const glm::vec2 at = is_knob ? c + off - knob : c - ring;
    n.left = engine::Val::px(at.x);
    n.top = engine::Val::px(at.y);
    world.set_if_neq(e, n);
  }
}

// One pin entity is kept for good and only shown or hidden. The first run with pictures loaded
// spawns it hidden and leaves the rest to later runs.
void show_ping_pin(engine::World& world) {
  const auto* pictures = world.get_resource<touch::TouchPictures>();
  if (!pictures) return;
  std::optional<engine::Entity> pin;
  for (auto [e] : world.query<>(engine::With<PingDrag>{})) pin = e;
  if (!pin) {
    engine::ImageNode img{touch::image_by_name(*pictures, "pin")};
    img.color = engine::Color::linear_rgba(1.0f, 0.886f, 0.627f, 1.0f);
    engine::Node n = square({0, 0}, 34.0f);
    n.border = {};
    world.commands().spawn(PingDrag{}, n, img, engine::GlobalZIndex{kPinLayer}, engine::Visibility::Hidden);
    return;
  }
  const auto* f = world.get_resource<touch::Fingers>();
  // Within 10 px of its start the finger still counts as resting on the button, so no pin shows.
  const bool dragging = f && f->ping_finger && glm::distance(f->ping_start, f->ping_pos) > 10.0f;
  world.set_if_neq(*pin, dragging ? engine::Visibility::Inherited : engine::Visibility::Hidden);
  if (!dragging) return;
  // Half of 34 centres the pin on the finger, and its lower edge ends 16 px above it, as 50 less
  // 34 is 16.
  engine::Node n = square({f->ping_pos.x - 17.0f, f->ping_pos.y - 50.0f}, 34.0f);
  n.border = {};
  world.set_if_neq(*pin, n);
}

}  // namespace orv::touch_play
