// The two round pads that carry the choices of the item under the pointer, when the game menu
// asks for them, and a finger on one of them: its click where the pointer stands.
#include "canvas/on_top.hpp"
#include "engine/core/world.hpp"
#include "engine/input/button_input.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/node.hpp"
#include "engine/window/window.hpp"
#include "menu/menu_options.hpp"
#include "menu/menu_plugin.hpp"
#include "screen/screen.hpp"
#include "touch/touch_plugin.hpp"
#include "touch_core/choice_pads.hpp"
#include "touch_core/fingers.hpp"
#include "touch_core/pictures.hpp"
#include "touch_core/touch.hpp"
#include "ui/canvas_placement.hpp"
#include "ui/window_env.hpp"
#include "upright_core/upright.hpp"
#include "windows_core/records.hpp"

#include <optional>
#include <string>
#include <vector>

namespace orv::touch_play {
namespace {

constexpr float kPad = 52.0f;

struct PadsBuilt {
  bool once = false;
  touch::PadOffer offer;
  friend bool operator==(const PadsBuilt&, const PadsBuilt&) = default;
};

void spawn_pad(engine::Commands& commands, const touch::TouchPictures& pictures, glm::vec2 centre, const std::string& caption) {
  engine::Node n = touch::absolute_node(centre.x - kPad / 2.0f, centre.y - kPad / 2.0f, kPad, kPad);
  n.align_items = engine::AlignItems::Center;
  n.justify_content = engine::JustifyContent::Center;
  const engine::Entity pad = commands.spawn(n, ChoicePad{}, canvas::OnTop{}, engine::GlobalZIndex{60}).id();
  spawn_caption_face(commands, pad, pictures, kPad / 2.0f, caption);
}

}  // namespace

void show_choice_pads(engine::World& world) {
  const auto* pictures = world.get_resource<touch::TouchPictures>();
  const std::optional<ui::WindowMetrics> m = ui::primary_window_metrics(world);
  if (!pictures || !m) return;
  const auto* menu = world.get_resource<menu::MenuOptions>();
  const bool wanted = world.get_resource<engine::State<screen::Screen>>() && touch::touch_active() &&
                      screen::current_screen(world) == screen::Screen::World && menu && menu->choice_pads_wanted;
  const auto* pointed = world.get_resource<windows::Pointed>();
  PadsBuilt next;
  next.once = true;
  if (wanted && pointed) {
    next.offer.first = pointed->primary;
    next.offer.second = pointed->secondary;
  }
  const ui::CanvasPlacement fit = ui::ui_canvas_fit(*m, ui::placement_env());
  const std::optional<engine::Entity> w = engine::primary_window(world);
  const engine::WindowResolution& r = world.get<engine::Window>(*w)->resolution;
  const float height = upright::logical_size(r.physical_width, r.physical_height, r.effective_scale()).y;
  next.offer.at = touch::choice_pad_centres(fit.scale, fit.x, pointed ? pointed->right_limit : 640.0f, m->width(), height);
  // The touch controls test a finger against the pads as they stand.
  world.set_resource_if_neq(next.offer);
  PadsBuilt& built = world.local<PadsBuilt>();
  if (built == next) return;
  built = next;
  std::vector<engine::Entity> pads;
  for (auto [e] : world.query<>(engine::With<ChoicePad>{})) pads.push_back(e);
  auto commands = world.commands();
  for (engine::Entity e : pads) commands.entity(e).despawn();
  if (next.offer.first) spawn_pad(commands, *pictures, next.offer.at.first, *next.offer.first);
  if (next.offer.second) spawn_pad(commands, *pictures, next.offer.at.second, *next.offer.second);
}

bool choice_pad_down(engine::World& world, touch::Fingers& f, glm::vec2 p) {
  const auto* offer = world.get_resource<touch::PadOffer>();
  if (!offer) return false;
  const std::optional<touch::PadTap> tap = touch::pad_tapped(*offer, p);
  if (!tap) return false;
  const engine::MouseButton button = tap->right ? engine::MouseButton::Right : engine::MouseButton::Left;
  ORV_LOG(info, "orv_client::touch", "touch: {} pad, {} click on the item", tap->caption, tap->right ? "Right" : "Left");
  // A finger still on the item holds the left button, and a press of a held button is none: it
  // goes up first.
  const auto* buttons = world.get_resource<engine::ButtonInput<engine::MouseButton>>();
  if (buttons && buttons->pressed(button)) f.mouse_queue.push_back({button, engine::ButtonState::Released});
  f.mouse_queue.push_back({button, engine::ButtonState::Pressed});
  f.mouse_queue.push_back({button, engine::ButtonState::Released});
  return true;
}

void refresh_tap_options(engine::World& world, touch::Fingers& f) {
  const auto* state = world.get_resource<menu::MenuState>();
  f.tap_inspects = f.touched && state && state->tap_inspects;
  // In the touch layout a tap on the interface waits a moment for a second one (a double tap is
  // the item's right click), unless a tap only selects.
  f.defer_taps = touch::touch_active() && !f.tap_inspects;
}

}  // namespace orv::touch_play
