// The soft keyboard's steering each frame and the bar that shows what a field takes while the
// keyboard is up.
#include "canvas/canvas.hpp"
#include "canvas/on_top.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/events.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "login/flow.hpp"
#include "phone/phone.hpp"
#include "phone_app/board.hpp"
#include "phone_app/log_target.hpp"
#include "phone_app/phone_app.hpp"
#include "safe/safe_area.hpp"
#include "shell/switches.hpp"
#include "ui/fields.hpp"
#include "windows_core/pointer_over_ui.hpp"

#include <glm/geometric.hpp>

#include <optional>
#include <string>
#include <vector>

namespace orv::phone_app {
namespace {

// The pane and field names under which ui::Fields knows the chat window's line; the pane name must
// match the one the Chat key closes in keys.cpp.
constexpr const char* kChatPane = "chat_win";
constexpr const char* kLineField = "line";

// The position is scaled to logical pixels here, while logical_size already is in them. Position
// (100, 40) with factor 0.5 and logical size (60, 20) gives the corner (50, 20), so centre (80,
// 30) and half size (30, 10).
Rect rect_of(const engine::ComputedNode& n) {
  const glm::vec2 lo = n.position * n.inverse_scale_factor, size = n.logical_size();
  return Rect{lo + 0.5f * size, 0.5f * size};
}

// Looks at the node's own display only, not at its parents'; an entity without a Node counts as
// hidden.
bool shown(const engine::World& world, engine::Entity e) {
  const engine::Node* n = world.get<engine::Node>(e);
  return n && n->display != engine::Display::None;
}

// `any` turns true for a marked part even when it is hidden or has no size, while the result holds
// the visible ones. steer needs the difference to tell a hidden chat line from one that is gone.
template <class Marker>
std::vector<Rect> rects_of(engine::World& world, bool* any = nullptr) {
  std::vector<Rect> out;
  for (auto [e, node] : world.query<const engine::ComputedNode>(engine::With<Marker>{})) {
    if (any) *any = true;
    if (shown(world, e) && node.size.x > 0.0f && node.size.y > 0.0f) out.push_back(rect_of(node));
  }
  return out;
}

// Something the player sees and may press: a button, a picture or a filled box.
bool over_visible_node(engine::World& world, glm::vec2 p) {
  for (auto [e, node] : world.query<const engine::ComputedNode>()) {
    if (node.size.x <= 0.0f || !shown(world, e) || !rect_of(node).contains(p)) continue;
    // Having an Interaction or an ImageNode is enough, whatever its colour; a plain box counts
    // only when its background is not fully transparent. A node with text alone does not count.
    if (world.get<engine::Interaction>(e) || world.get<engine::ImageNode>(e)) return true;
    if (const auto* bg = world.get<engine::BackgroundColor>(e); bg && bg->color.a > 0.0f) return true;
  }
  return false;
}

bool line_focused(const engine::World& world) {
  const auto* fields = world.get_resource<ui::Fields>();
  return shell::switch_present("ORV_PHONE") && fields && fields->has_keyboard(kChatPane, kLineField);
}

// The focused field's text; none without a focus.
std::optional<std::string> focused_field_text(const engine::World& world) {
  // An empty text in a focused field is still a text: it keeps the idle time at zero and shows an
  // empty bar. Only a missing focus gives none.
  const auto* fields = world.get_resource<ui::Fields>();
  if (!fields || !fields->focus) return std::nullopt;
  return std::string(fields->get(fields->focus->first, fields->focus->second));
}

}  // namespace

// Gathers the frame's record from the world, lets steer decide and carries the decision out. Board
// must exist already, which the plugin sees to; the other resources may be missing and then count
// as nothing happening.
void steer_keyboard(engine::World& world) {
  Board& board = world.resource_mut<Board>();
  Frame f;
  const auto* time = world.get_resource<engine::Time>();
  // Without a clock the step is 0, so neither the idle time nor the Enter wait moves on.
  f.dt = time ? time->delta_secs : 0.0f;
  f.line_rects = rects_of<phone::Line>(world, &f.line_parts);
  f.stay_rects = rects_of<phone::Stay>(world);
  const auto* typing = world.get_resource<canvas::Typing>();
  f.line_open = typing && typing->chat_typing;
  f.field_flag = typing && typing->in_field;
  f.field_text = focused_field_text(world).has_value();
  f.line_focused = line_focused(world);
  const auto* mouse = world.get_resource<engine::ButtonInput<engine::MouseButton>>();
  std::optional<glm::vec2> pointer;
  if (const std::optional<engine::Entity> w = engine::primary_window(world))
    if (const engine::Window* window = world.get<engine::Window>(*w)) pointer = window->cursor_position;
  // A press or lift while the window reports no cursor position is left out, as steer needs a
  // point to judge it by.
  if (mouse && pointer && mouse->just_pressed(engine::MouseButton::Left)) {
    f.press = pointer;
    const auto* over = world.get_resource<windows::PointerOverUi>();
    // The walk over all nodes runs only when PointerOverUi has not already answered yes.
    f.press_over_ui = (over && over->value) || over_visible_node(world, *pointer);
  }
  if (mouse && pointer && mouse->just_released(engine::MouseButton::Left)) f.release = pointer;
  // A line break from the soft keyboard can count twice, once as sent and once as repaired in
  // phone_key_input; steer only asks whether the count is zero.
  for (const engine::KeyboardInput& k : world.read<engine::KeyboardInput>())
    if (is_enter_press(k)) ++f.enters;
  // This empties both slots, so a second call in the same frame would find nothing. In a frame
  // with a sent login the requests are taken but lose to it.
  f.requests = phone::take_keyboard_requests();
  for (const login::LoginSent& sent : world.read<login::LoginSent>()) {
    (void)sent;
    ++f.put_aways;
  }
  // Where the chat line settled, once per move, for whoever scripts a finger onto it.
  struct Settled {
    // `seen` is the place in the last frame and `logged` the place last written to the log;
    // `still` counts the frames in a row with less than 0.5 pixels of movement.
    std::optional<Rect> seen, logged;
    int still = 0;
  };
  Settled& settled = world.local<Settled>();
  const std::optional<Rect> line = f.line_rects.empty() ? std::nullopt : std::optional<Rect>(f.line_rects.front());
  // Compares with the frame before, so `seen` may be replaced only afterwards. A line that is
  // hidden or newly seen starts again at 0.
  settled.still = line && settled.seen && glm::length(line->centre - settled.seen->centre) < 0.5f ? settled.still + 1 : 0;
  settled.seen = line;
  // The test for exactly 10 lets one rest log once: a line first seen in frame 1 and then at rest
  // gets there in frame 11. A rest within 1 pixel of the logged place is not logged again.
  if (line && settled.still == 10 && (!settled.logged || glm::length(line->centre - settled.logged->centre) > 1.0f)) {
    settled.logged = line;
    ORV_LOG(info, kLog, "phone: the chat line at {:.0f},{:.0f}", line->centre.x, line->centre.y);
  }
  const Decision d = steer(board, f);
  if (d.log) ORV_LOG(info, kLog, "phone: keyboard {} ({})", d.up ? "up" : "down", d.reason);
  // show_typed_bar is chained after this system, so it already reads this frame's flag.
  if (d.write) phone::set_keyboard_shown(d.up);
}

void show_typed_bar(engine::World& world) {
  std::optional<engine::Entity> bar, typed;
  for (auto [e] : world.query<>(engine::With<TypedBar>{})) bar = e;
  for (auto [e] : world.query<>(engine::With<Typed>{})) typed = e;
  auto commands = world.commands();
  const auto* typing = world.get_resource<canvas::Typing>();
  std::optional<std::string> text;
  // An open chat line or a focused chat window line needs no bar; the text is fetched only for
  // another field while the keyboard is up.
  if (!(typing && typing->chat_typing) && !line_focused(world) && phone::keyboard_shown()) text = focused_field_text(world);
  if (!text) {
    if (bar) commands.entity(*bar).despawn();
    return;
  }
  if (!bar) {
    engine::Node n;
    n.position_type = engine::PositionType::Absolute;
    n.width = engine::Val::percent(100.0f);
    // The inset is read when the bar is built, not on each frame.
    n.top = engine::Val::px(safe::safe_insets().top + 56.0f);
    n.justify_content = engine::JustifyContent::Center;
    const engine::Entity root = commands.spawn(n, TypedBar{}, canvas::OnTop{}, engine::GlobalZIndex{61}).id();
    engine::Node box;
    box.min_width = engine::Val::px(220.0f);
    box.padding = engine::UiRect::px(10.0f, 10.0f, 5.0f, 5.0f);
    box.border = engine::UiRect::all(engine::Val::px(1.0f));
    const engine::Entity inner = commands
                                     .spawn(box, engine::BackgroundColor{engine::Color::srgba(0.05f, 0.05f, 0.06f, 0.9f)},
                                            engine::BorderColor::all(engine::Color::srgba(0.91f, 0.77f, 0.42f, 0.85f)),
                                            engine::BorderRadius::all(engine::Val::px(6.0f)), engine::ChildOf{root})
                                     .id();
    // Typed keeps a second copy of the text for the comparison below.
    commands.spawn(engine::Node{}, engine::Text{*text}, Typed{*text}, engine::TextFont{{}, 14.0f, {}, 400},
                   engine::TextColor{engine::colors::white}, engine::ChildOf{inner});
    return;
  }
  // Both copies must change together: with Typed left behind, the text would be written again
  // every frame. An unchanged text leaves the engine's Text untouched.
  if (typed && world.get<Typed>(*typed)->text != *text) {
    world.get_mut<Typed>(*typed)->text = *text;
    world.get_mut<engine::Text>(*typed)->text = *text;
  }
}

}  // namespace orv::phone_app
