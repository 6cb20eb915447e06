// The round buttons on screen. Until the touch pictures exist each button is a plain round face
// with a short caption.
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "screen/screen.hpp"
#include "touch/fingers.hpp"
#include "touch/touch.hpp"
#include "touch_play/touch_plugin.hpp"

#include <string_view>
#include <vector>

namespace orv::touch_play {
namespace {

// The knob under an aiming finger.
struct AimKnob {};

// Marks a button's face entity and ties it to its spot. The index is written once at spawn, so it
// stays right only while button_spots returns the same buttons in the same order.
struct Pad {
  std::uint8_t index = 0;  // into touch::kButtons
};

constexpr engine::Color kFace{0.08f, 0.07f, 0.06f, 0.55f};
constexpr engine::Color kRim{0.86f, 0.76f, 0.52f, 0.85f};
constexpr engine::Color kKnob{0.95f, 0.55f, 0.15f, 0.7f};
// The pads' z index; the aiming knob is spawned one above it, so it shows over the button under
// the finger.
constexpr std::int32_t kDepth = 4;

std::string_view caption(touch::TouchButton b) {
  switch (b.kind) {
    case touch::ButtonKind::Attack: return "ATK";
    case touch::ButtonKind::Skill: return "SKL";
    case touch::ButtonKind::Slot: return b.index == 0 ? "1" : b.index == 1 ? "2" : "3";
    case touch::ButtonKind::Target: return "PVE";
    case touch::ButtonKind::Pick: return "PICK";
    case touch::ButtonKind::Ping: return "PING";
    case touch::ButtonKind::Names: return "TAG";
    case touch::ButtonKind::Potion: return b.index == 0 ? "Q" : "W";
  }
  return "";
}

// Converts a centre and radius to the corner and side a node takes: centre (100, 200) with radius
// 30 gives left 70, top 170 and side 60. The align and justify settings centre the caption child.
engine::Node pad_node(const touch::ButtonSpot& s) {
  engine::Node n;
  n.position_type = engine::PositionType::Absolute;
  n.left = engine::Val::px(s.centre.x - s.radius);
  n.top = engine::Val::px(s.centre.y - s.radius);
  n.width = n.height = engine::Val::px(2.0f * s.radius);
  n.border = engine::UiRect::all(engine::Val::px(2.0f));
  n.align_items = engine::AlignItems::Center;
  n.justify_content = engine::JustifyContent::Center;
  return n;
}

}  // namespace

// Brings the knob and button entities in line with the current state: the knob first, then the
// pads, which are removed, spawned or moved. The entities themselves are the record of what was
// built before, so finding no pads means building them all.
void layout_touch_buttons(engine::World& world) {
  const bool wanted = touch::touch_active() && screen::current_screen(world) == screen::Screen::World;
  std::vector<std::pair<engine::Entity, std::uint8_t>> pads;
  for (auto [e, pad] : world.query<const Pad>()) pads.emplace_back(e, pad.index);
  auto commands = world.commands();
  std::optional<engine::Entity> knob;
  for (auto [e] : world.query<>(engine::With<AimKnob>{})) knob = e;
  const auto* fingers = world.get_resource<touch::Fingers>();
  if (wanted && fingers && fingers->slot_held && fingers->slot_aimed) {
    engine::Node n;
    n.position_type = engine::PositionType::Absolute;
    // 18 is half the 36 px side, which puts the knob's centre on the finger.
    n.left = engine::Val::px(fingers->slot_pos.x - 18.0f);
    n.top = engine::Val::px(fingers->slot_pos.y - 18.0f);
    n.width = n.height = engine::Val::px(36.0f);
    n.border = engine::UiRect::all(engine::Val::px(3.0f));
    // Spawned on the first aimed frame, then given a new node only when the finger has moved.
    if (!knob)
      commands.spawn(n, engine::BackgroundColor{kKnob}, engine::BorderColor::all(kRim), engine::BorderRadius::max(),
                     engine::GlobalZIndex{kDepth + 1}, AimKnob{});
    else if (const engine::Node* now = world.get<engine::Node>(*knob); now && !(*now == n))
      commands.entity(*knob).insert(n);
  } else if (knob) {
    // Also reached when the buttons aren't wanted, as the test above includes that; after the
    // early return below, the knob would outlive the pads.
    commands.entity(*knob).despawn();
  }
  if (!wanted) {
    for (auto [e, i] : pads) commands.entity(e).despawn();
    return;
  }
  const touch::ButtonSpots spots = touch::button_spots(button_frame(world));
  if (pads.empty()) {
    // These literal indexes follow the button order: 0 attack, 2 to 4 the slots, 5 target, 7 ping,
    // 8 names. They only feed the log, but reordering the buttons would mislabel it, and fewer
    // than nine spots would be read out of range.
    const glm::vec2 attack = spots[0].centre, slot = spots[2].centre, slot2 = spots[3].centre, names = spots[8].centre;
    const glm::vec2 target = spots[5].centre, ping = spots[7].centre;
    ORV_LOG(info, "orv_client::touch",
            "touch: {} round buttons, attack at {:.0f},{:.0f}, slot 1 at {:.0f},{:.0f}, slot 2 at {:.0f},{:.0f}, names at {:.0f},{:.0f}, "
            "target at {:.0f},{:.0f}, ping at {:.0f},{:.0f}, slot 3 at {:.0f},{:.0f}",
            spots.size(), attack.x, attack.y, slot.x, slot.y, slot2.x, slot2.y, names.x, names.y, target.x, target.y, ping.x, ping.y,
            spots[4].centre.x, spots[4].centre.y);
    for (std::uint8_t i = 0; i < spots.size(); ++i) {
      const engine::Entity e = commands
                                   .spawn(pad_node(spots[i]), engine::BackgroundColor{kFace}, engine::BorderColor::all(kRim),
                                          engine::BorderRadius::max(), engine::GlobalZIndex{kDepth}, Pad{i})
                                   .id();
      commands.spawn(engine::Node{}, engine::Text{std::string(caption(spots[i].button))},
                     engine::TextFont{{}, 11.0f, {}, 600}, engine::TextColor{kRim}, engine::ChildOf{e});
    }
    return;
  }
  for (auto [e, i] : pads) {
    const engine::Node want = pad_node(spots[i]);
    if (const engine::Node* n = world.get<engine::Node>(e); n && !(*n == want)) commands.entity(e).insert(want);
  }
}

}  // namespace orv::touch_play
