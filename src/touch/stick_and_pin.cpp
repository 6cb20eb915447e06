// Pictures under a dragging finger: the stick's ring and knob while a finger steers the hero, the
// pin above a finger dragged from the Ping button, and the quick slot a finger carries.
#include "canvas/on_top.hpp"
#include "engine/core/visibility.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/node.hpp"
#include "skills/icons/slot_icons.hpp"
#include "touch/touch_nodes.hpp"
#include "touch/touch_plugin.hpp"
#include "touch_core/buttons.hpp"
#include "touch_core/fingers.hpp"
#include "touch_core/pictures.hpp"
#include "touch_core/touch_hud.hpp"
#include "ui/window_env.hpp"

#include <glm/geometric.hpp>

#include <limits>

namespace orv::touch_play {
namespace {

// The pin and the carried slot share the higher layer, so they draw over the stick's ring and
// knob.
constexpr std::int32_t kOnTopLayer = 60, kPinLayer = 63;
constexpr engine::Color kStickRim = engine::Color::linear_rgba(0.91f, 0.77f, 0.42f, 0.75f);

// An absolutely placed square with a 2 px border, which the stick's parts keep; the callers that
// show pictures clear it.
engine::Node square(glm::vec2 top_left, float side) {
  engine::Node n;
  n.position_type = engine::PositionType::Absolute;
  n.left = engine::Val::px(top_left.x);
  n.top = engine::Val::px(top_left.y);
  n.width = n.height = engine::Val::px(side);
  n.border = engine::UiRect::all(engine::Val::px(2.0f));
  return n;
}

// A round picture shows whole; an atlas cell by its centred square.
std::optional<engine::ImageRect> carried_rect(const skills::SlotPicture& p) {
  // With no rect there is nothing to cut, so the empty optional goes back as it is; the line below
  // relies on that when it reads the rect.
  if (p.round || !p.rect) return p.rect;
  return touch::centred_square(*p.rect);
}

}  // namespace

// One root with a glyph inside is spawned hidden and then kept; later runs change only its
// visibility, place and picture. The run that spawns it returns at once, so a drag shows from the
// next run at the earliest.
void show_carried_slot(engine::World& world) {
  const auto* pictures = world.get_resource<touch::TouchPictures>();
  const auto* icons = world.get_resource<skills::SlotIcons>();
  const auto* f = world.get_resource<touch::Fingers>();
  // Nothing of the touch layout until the device is used by touch.
  if (!pictures || !icons || !f || !f->touched) return;
  const skills::SlotPicture* carried = nullptr;
  // The bound on drag_slot comes before the lookup it protects. A finger that has not yet moved
  // far enough to set drag_moved carries nothing, so a tap shows no picture.
  if (f->drag_finger && f->drag_moved && f->drag_slot < 3 && icons->entries[f->drag_slot])
    carried = &*icons->entries[f->drag_slot];
  std::optional<engine::Entity> root, glyph;
  for (auto [e] : world.query<>(engine::With<CarriedSlot>{})) root = e;
  for (auto [e] : world.query<>(engine::With<CarriedGlyph>{})) glyph = e;
  if (!root) {
    auto commands = world.commands();
    engine::Node n = square({0, 0}, 50.0f);
    n.border = {};
    const engine::Entity e =
        commands.spawn(CarriedSlot{}, n, canvas::OnTop{}, engine::GlobalZIndex{kPinLayer}, engine::Visibility::Hidden).id();
    // The glyph sits 5 px in from each side of the 50 px root (5 + 40 + 5), and its 20 px corner
    // radius makes it a circle inside the face.
    engine::Node g = square({5.0f, 5.0f}, 40.0f);
    g.border = {};
    const engine::Entity slot = spawn_held_face(commands, e, g, *pictures, 25.0f);
    commands.entity(slot).insert(CarriedGlyph{}, engine::BorderRadius::all(engine::Val::px(20.0f)));
    return;
  }
  world.set_if_neq(*root, carried ? engine::Visibility::Inherited : engine::Visibility::Hidden);
  if (!carried) return;
  // The picture is centred 10 px above the finger: at (100, 200) it covers (75, 165) to (125,
  // 215).
  engine::Node n = square({f->drag_pos.x - 25.0f, f->drag_pos.y - 35.0f}, 50.0f);
  n.border = {};
  world.set_if_neq(*root, n);
  if (!glyph) return;
  // Replaces the transparent image that spawn_held_face gave the slot.
  engine::ImageNode img{carried->image};
  img.rect = carried_rect(*carried);
  world.set_if_neq(*glyph, img);
}

// Unlike the carried slot and the pin, the ring and knob live only as long as the drag: spawned
// when the stick starts, moved while it lasts, despawned when it ends.
void show_stick(engine::World& world) {
  const auto* f = world.get_resource<touch::Fingers>();
  std::vector<std::pair<engine::Entity, bool>> parts;
  for (auto [e, p] : world.query<const StickPart>()) parts.emplace_back(e, p.knob);
  auto commands = world.commands();
  const auto m = ui::primary_window_metrics(world);
  // The parts also go when the window has no metrics, since their sizes cannot be worked out then.
  if (!f || !f->stick || !m) {
    for (auto [e, knob] : parts) commands.entity(e).despawn();
    return;
  }
  const float s = touch::layout_scale(ui::usable_height(*m, ui::placement_env()));
  const float ring = 46.0f * s, knob = 18.0f * s;
  // The ring stays centred where the finger first went down; only the knob is shifted, by an
  // offset taken from the pull and the ring's radius.
  const glm::vec2 c = f->first_start, off = touch::stick_knob_offset(f->stick_vec, ring);
  if (parts.empty()) {
    // Nodes are placed by their top left corner, so the radius is taken off the centre: at scale 1
    // the ring is 92 px wide and starts 46 px left of and above it.
    commands.spawn(StickPart{false}, square(c - ring, 2.0f * ring), engine::BorderRadius::max(), engine::BorderColor::all(kStickRim),
                   engine::BackgroundColor{engine::Color::linear_rgba(0.05f, 0.05f, 0.06f, 0.25f)}, engine::GlobalZIndex{kOnTopLayer},
                   canvas::OnTop{});
    commands.spawn(StickPart{true}, square(c + off - knob, 2.0f * knob), engine::BorderRadius::max(),
                   engine::BorderColor::all(kStickRim), engine::BackgroundColor{engine::Color::linear_rgba(0.05f, 0.05f, 0.06f, 0.6f)},
                   engine::GlobalZIndex{kOnTopLayer}, canvas::OnTop{});
    return;
  }
  // Only the places follow the finger; the sizes stay as they were when the drag began.
  for (auto [e, is_knob] : parts) {
    const engine::Node* now = world.get<engine::Node>(e);
    if (!now) continue;
    // Starts from the node as it stands, so everything but left and top is carried over and an
    // unmoved part is not written.
    engine::Node n = *now;
    const glm::vec2 at = is_knob ? c + off - knob : c - ring;
    n.left = engine::Val::px(at.x);
    n.top = engine::Val::px(at.y);
    world.set_if_neq(e, n);
  }
}

// Works like the carried slot: one pin, spawned hidden the first time and then shown, moved or
// hidden again.
void show_ping_pin(engine::World& world) {
  const auto* pictures = world.get_resource<touch::TouchPictures>();
  const auto* f = world.get_resource<touch::Fingers>();
  if (!pictures || !f || !f->touched) return;
  std::optional<engine::Entity> pin;
  for (auto [e] : world.query<>(engine::With<PingDrag>{})) pin = e;
  if (!pin) {
    engine::ImageNode img{touch::image_by_name(*pictures, "pin")};
    img.color = engine::Color::linear_rgba(1.0f, 0.886f, 0.627f, 1.0f);
    engine::Node n = square({0, 0}, 34.0f);
    n.border = {};
    world.commands().spawn(PingDrag{}, n, img, canvas::OnTop{}, engine::GlobalZIndex{kPinLayer}, engine::Visibility::Hidden);
    return;
  }
  // The pin appears only past 10 px from where the finger went down, so a tap on the Ping button
  // never flashes it.
  const bool dragging = f->ping_finger && glm::distance(f->ping_start, f->ping_pos) > 10.0f;
  world.set_if_neq(*pin, dragging ? engine::Visibility::Inherited : engine::Visibility::Hidden);
  if (!dragging) return;
  // The pin stands clear above the finger: at (200, 300) it covers (183, 250) to (217, 284), 16 px
  // over the touch point.
  engine::Node n = square({f->ping_pos.x - 17.0f, f->ping_pos.y - 50.0f}, 34.0f);
  n.border = {};
  world.set_if_neq(*pin, n);
}

}  // namespace orv::touch_play
