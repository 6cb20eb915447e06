// The three phone keys at the screen's edges and what their presses send.
#include "canvas/canvas.hpp"
#include "canvas/on_top.hpp"
#include "chat/covered_areas.hpp"
#include "engine/core/world.hpp"
#include "engine/input/events.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "fan/fan_state.hpp"
#include "hud_core/pet_panel_edge.hpp"
#include "phone/phone.hpp"
#include "phone_app/board.hpp"
#include "phone_app/log_target.hpp"
#include "phone_app/phone_app.hpp"
#include "screen/screen.hpp"
#include "shell/switches.hpp"
#include "touch_core/pictures.hpp"
#include "ui/fields.hpp"
#include "ui/panes.hpp"
#include "ui/window_env.hpp"
#include "upright_core/upright.hpp"
#include "windows_core/open.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

namespace orv::phone_app {
namespace {

// These arrays, PhoneKey, KeyPart and the result of phone_key_spots share one index, so a new
// order here must be followed in all of them.
constexpr std::array<std::string_view, 3> kNames{"Esc", "Chat", "More"};
constexpr std::array<std::string_view, 3> kIcons{"menu", "chat", "more"};
constexpr float kKey = 44.0f, kIcon = 22.0f;
// One below the typed bar's 61 in steering.cpp, so the bar lies over the keys.
constexpr std::int32_t kKeyDepth = 60;
constexpr engine::Color kTint = engine::Color::linear_rgba(0.9254902f, 0.8509804f, 0.6745098f, 1.0f);
constexpr engine::Color kTintHeld = engine::Color::linear_rgba(1.0f, 0.8862745f, 0.627451f, 1.0f);

// The message has to name a window, so without a primary window the key is dropped. Press and lift
// are two separate calls.
void send_key(engine::World& world, engine::KeyCode code, engine::NamedKey named, bool pressed) {
  const std::optional<engine::Entity> window = engine::primary_window(world);
  if (!window) return;
  world.write(engine::KeyboardInput{code, engine::LogicalKey{named, {}},
                                    pressed ? engine::ButtonState::Pressed : engine::ButtonState::Released, std::nullopt,
                                    false, *window});
}

engine::Node key_node(float left, float top) {
  engine::Node n;
  n.position_type = engine::PositionType::Absolute;
  n.left = engine::Val::px(left);
  n.top = engine::Val::px(top);
  n.width = n.height = engine::Val::px(kKey);
  n.align_items = engine::AlignItems::Center;
  n.justify_content = engine::JustifyContent::Center;
  return n;
}

engine::Node icon_node() {
  engine::Node n;
  n.width = n.height = engine::Val::px(kIcon);
  return n;
}

// The key's round face and its icon, both from the touch pictures; the Chat key's hidden empty
// text comes first, for the phone's text entry.
void spawn_key(engine::Commands& commands, const touch::TouchPictures& pictures, std::uint8_t i, const chat::CoveredRect& at) {
  auto key = commands.spawn(key_node(at.x0, at.y0), Keys{}, engine::Button{}, PhoneKey{i, false}, canvas::OnTop{},
                            engine::BorderRadius::max(), engine::GlobalZIndex{kKeyDepth});
  if (i == 1) key.insert(phone::Entry{});
  const engine::Entity e = key.id();
  if (i == 1) {
    engine::Node hidden;
    hidden.display = engine::Display::None;
    commands.spawn(hidden, engine::Text{}, engine::ChildOf{e});
  }
  // Face and icon carry the key's index themselves, so place_phone_keys can restyle them without
  // looking up their parent.
  commands.spawn(touch::image_node(kKey, 1.0f), engine::ImageNode{touch::image_by_name(pictures, "face_44")}, KeyPart{i}, KeyFace{},
                 engine::ChildOf{e});
  engine::ImageNode icon{touch::image_by_name(pictures, kIcons[i])};
  icon.color = kTint;
  commands.spawn(icon_node(), icon, KeyPart{i}, KeyIcon{}, engine::ChildOf{e});
}

// Where a key stands (its centre), for whoever scripts a finger onto it; only when it moves.
void log_place(std::uint8_t i, const chat::CoveredRect& at) {
  ORV_LOG(info, kLog, "phone: {} key at {:.0f},{:.0f}", kNames[i], at.x0 + kKey / 2.0f, at.y0 + kKey / 2.0f);
}

// The keys' layout factor: the smoothstep of the bar's slide on a low touch screen, else 1.
float key_fade(const ui::WindowMetrics& m, const ui::PlacementEnv& env) {
  // The limit is exclusive: a touch screen exactly 460 high already gets 1 and no fade.
  if (!(env.touch_active && m.height() < 460.0f)) return 1.0f;
  const float p = std::clamp(env.bar_slide, 0.0f, 1.0f);
  // A slide of 0.25 gives 0.0625 * 2.5 = 0.15625, and 0.5 gives 0.5. The clamp before it keeps the
  // result between 0 and 1, as the curve leaves that range for a slide outside it.
  return p * p * (3.0f - 2.0f * p);
}

}  // namespace

std::array<KeySpot, 3> phone_key_spots(const ui::WindowMetrics& m, const ui::PlacementEnv& env, const chat::CoverInputs& cover,
                                       const KeyGates& gates) {
  // Each key at its rectangle: Esc top right (left of the open panes), Chat bottom left, More top left.
  const chat::CoveredRects r = chat::covered_rects(m, env, cover);
  const float t = key_fade(m, env);
  std::array<KeySpot, 3> out{KeySpot{r.top_right}, KeySpot{r.chat_key}, KeySpot{r.fan_key}};
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Esc goes once its opacity falls below 0.05: a slide of 0.13 gives about 0.046 and hides it,
    // 0.14 gives about 0.053 and shows it. Esc does not ask for the world screen, while Chat and
    // More do; the upright sheet hides all three.
    const bool enabled = i == 0 ? t >= 0.05f && !gates.esc_blocked : gates.world_screen;
    out[i].shown = enabled && !gates.sheet_up;
  }
  out[0].opacity = t;
  return out;
}

void phone_key_input(engine::World& world) {
  // Repairs are collected first and written after the loop, so the message list does not grow
  // while it is being read. The original message stays in place and the repaired one follows it.
  std::vector<engine::KeyboardInput> repairs;
  for (const engine::KeyboardInput& k : world.read<engine::KeyboardInput>())
    if (auto fixed = repaired_key(k)) repairs.push_back(std::move(*fixed));
  for (engine::KeyboardInput& k : repairs) world.write(std::move(k));

  std::vector<std::pair<engine::Entity, bool>> changed;
  // Only a step into or out of Pressed matters: a change between the other interactions leaves the
  // stored flag equal and sends nothing. The changes are gathered first because the handling below
  // writes to the same PhoneKey components.
  for (auto [e, key, interaction] : world.query<const PhoneKey, const engine::Interaction>(engine::Changed<engine::Interaction>{})) {
    const bool pressed = interaction == engine::Interaction::Pressed;
    if (pressed != key.pressed) changed.emplace_back(e, pressed);
  }
  // A Chat press that closed the chat: its lift sends nothing either.
  bool& swallow_lift = world.local<bool>();
  for (auto [e, pressed] : changed) {
    PhoneKey& key = *world.get_mut<PhoneKey>(e);
    key.pressed = pressed;
    const std::uint8_t index = key.index;
    if (pressed) ORV_LOG(info, kLog, "phone: key {}", kNames[index]);
    if (index == 1) {
      auto* panes = world.get_resource_mut<ui::Panes>();
      // This comes before the is_open test: at the lift the chat may already be closed, and the
      // lift would go on to send an Enter release that had no press. The flag is kept in the
      // system's local state because a press and its lift are seen in different runs.
      if (!pressed && std::exchange(swallow_lift, false)) continue;
      // With the upright chat view on and ORV_PHONE set, an open chat is not closed here; the key
      // sends Enter, as it does while the chat is closed.
      if (panes && panes->is_open("chat_win") && !(upright::chat_view_on() && shell::switch_present("ORV_PHONE"))) {
        if (!pressed) continue;
        swallow_lift = true;
        ORV_LOG(info, kLog, "phone: the Chat key closes the chat");
        panes->close("chat_win");
        // With the focus gone the steering finds no focused field, so the field no longer holds
        // the idle time at zero.
        if (auto* fields = world.get_resource_mut<ui::Fields>()) fields->focus.reset();
        // The lift of this very press is no tap outside.
        if (auto* board = world.get_resource_mut<Board>()) board->press_on_ui = true;
        continue;
      }
      send_key(world, engine::KeyCode::Enter, engine::NamedKey::Enter, pressed);
    } else if (index == 2) {
      // The quick menu gets one message at the press and none at the lift, unlike Escape, which is
      // sent both ways.
      if (pressed) world.write(fan::Press{0});
    } else {
      send_key(world, engine::KeyCode::Escape, engine::NamedKey::Escape, pressed);
    }
  }
}

// Each run takes one of three ways: remove the keys where they have no use, spawn all three when
// none exist, or move, hide and restyle the ones that stand.
void place_phone_keys(engine::World& world) {
  std::vector<engine::Entity> keys;
  for (auto [e] : world.query<>(engine::With<Keys>{})) keys.push_back(e);
  auto commands = world.commands();
  // No keys on the login screen (nor before the screen state exists): Escape means nothing there.
  const bool has_screen = world.get_resource<engine::State<screen::Screen>>() != nullptr;
  const std::optional<ui::WindowMetrics> m = ui::primary_window_metrics(world);
  if (!has_screen || screen::current_screen(world) == screen::Screen::Front || !m) {
    for (engine::Entity e : keys) commands.entity(e).despawn();
    return;
  }
  const auto* open = world.get_resource<windows::Open>();
  // Without the windows::Open resource Escape counts as not blocked.
  const KeyGates gates{screen::current_screen(world) == screen::Screen::World, open && open->click_blocking,
                       upright::phone_sheet_up()};
  chat::CoverInputs cover;
  cover.panes = world.get_resource<ui::Panes>();
  cover.pet_panel = hud::pet_panel_bottom();
  const std::array<KeySpot, 3> at = phone_key_spots(*m, ui::placement_env(), cover, gates);
  const auto* pictures = world.get_resource<touch::TouchPictures>();
  // Until the touch pictures exist nothing is spawned and the next run tries again. After a spawn
  // the function returns, since the new keys are not in the list gathered above; later runs update
  // them.
  if (keys.empty()) {
    if (pictures)
      for (std::uint8_t i = 0; i < 3; ++i) {
        spawn_key(commands, *pictures, i, at[i].rect);
        log_place(i, at[i].rect);
      }
    return;
  }
  for (engine::Entity e : keys) {
    const std::uint8_t i = world.get<PhoneKey>(e)->index;
    // The work is done on a copy that is stored only when place or display differ, so a key at
    // rest is not written each frame.
    engine::Node n = *world.get<engine::Node>(e);
    const engine::Val left = engine::Val::px(at[i].rect.x0), top = engine::Val::px(at[i].rect.y0);
    const engine::Display display = at[i].shown ? engine::Display::Flex : engine::Display::None;
    if (!(n.left == left) || !(n.top == top) || n.display != display) {
      // A key that is merely shown or hidden has not moved, so it logs nothing.
      if (!(n.left == left) || !(n.top == top)) log_place(i, at[i].rect);
      n.left = left;
      n.top = top;
      n.display = display;
      world.set_if_neq(e, n);
    }
  }
  if (!pictures) return;
  // The Esc key fades with the layout; the More key shows the quick menu's face, held or not.
  const auto* face = world.get_resource<fan::Face>();
  // Without a fan::Face the More key counts as not held and keeps its own icon.
  const bool held = face && face->lit;
  // Gathered before any change, so the loops below do not alter components while a query over the
  // parts is running.
  std::vector<std::pair<engine::Entity, std::uint8_t>> faces, icons;
  for (auto [e, part] : world.query<const KeyPart>(engine::With<KeyFace>{})) faces.emplace_back(e, part.index);
  for (auto [e, part] : world.query<const KeyPart>(engine::With<KeyIcon>{})) icons.emplace_back(e, part.index);
  for (auto [e, i] : faces) {
    // Picture and node switch together for the held More key, and both go back to what spawn_key
    // gave them when it is let go.
    const bool big = i == 2 && held;
    engine::ImageNode img = *world.get<engine::ImageNode>(e);
    img.image = touch::image_by_name(*pictures, big ? "face_50_held" : "face_44");
    img.color = engine::colors::white.with_alpha(i == 0 ? at[0].opacity : 1.0f);
    world.set_if_neq(e, img);
    world.set_if_neq(e, touch::image_node(kKey, big ? 0.88f : 1.0f));
  }
  for (auto [e, i] : icons) {
    engine::ImageNode img = *world.get<engine::ImageNode>(e);
    // The quick menu's face may name another picture for the More key; an empty name falls back to
    // kIcons.
    const std::string_view name = i == 2 && face && !face->name.empty() ? face->name : kIcons[i];
    img.image = touch::image_by_name(*pictures, name);
    // with_alpha replaces the tint's own alpha, so Esc takes the layout's opacity and the other
    // two stay at 1.
    img.color = (i == 2 && held ? kTintHeld : kTint).with_alpha(i == 0 ? at[0].opacity : 1.0f);
    world.set_if_neq(e, img);
  }
}

}  // namespace orv::phone_app
