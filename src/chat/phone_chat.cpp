#include "chat/phone_chat.hpp"

#include "canvas/canvas.hpp"
#include "chat/chat_box.hpp"
#include "chat/chat_line.hpp"
#include "chat/chat_panel.hpp"
#include "chat/log_target.hpp"
#include "engine/input/button_input.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "phone/phone.hpp"
#include "safe/safe_area.hpp"
#include "shell/switches.hpp"
#include "touch_core/touch.hpp"
#include "ui/art.hpp"
#include "ui/panes.hpp"
#include "ui/social.hpp"
#include "ui/window_env.hpp"
#include "windows_core/pointer_over_ui.hpp"

namespace orv::chat {
namespace {

bool phone_mode() { return shell::switch_present("ORV_PHONE") || touch::touch_active(); }

}  // namespace

std::optional<std::string_view> phone_close_reason(KeyboardWatch& watch, bool phone, bool open, bool app_line,
                                                   float keyboard_height, bool x_pressed) {
  std::optional<std::string_view> reason;
  const bool was_app = watch.was_app_line;
  const bool had = watch.had_keyboard;
  watch.was_app_line = app_line && open;
  watch.had_keyboard = keyboard_height > 0.0f && open;
  if (open && phone) {
    if (x_pressed) reason = "its X";
    else if (!app_line && was_app) reason = "the keyboard going down";
    else if (keyboard_height <= 0.0f && had) reason = "the keyboard put away";
  }
  if (reason) watch = KeyboardWatch{};
  return reason;
}

std::size_t tapped_box_lines(const ChatLog& log, std::chrono::steady_clock::time_point now) {
  std::size_t n = 0;
  for (auto it = log.box_lines.rbegin(); it != log.box_lines.rend() && n < log.page_rows; ++it) {
    if (log.whispers_only && it->kind != ChatKind::Whisper) continue;
    if (!log.box_open && now - it->pushed_at >= kRecentLine) break;
    ++n;
  }
  return n;
}

std::optional<ui::CanvasPoint> cursor_on_chat_canvas(engine::World& world) {
  const auto metrics = ui::primary_window_metrics(world);
  if (!metrics || !metrics->pointer_physical) return std::nullopt;
  const ui::CanvasPlacement at = ui::chat_line_placement(*metrics, ui::placement_env(), false);
  return ui::CanvasPoint{(metrics->pointer_physical->x / metrics->scale_factor - at.x) / at.scale,
                         (metrics->pointer_physical->y / metrics->scale_factor - at.y) / at.scale};
}

void close_phone_chat_line(engine::World& world) {
  const auto* typing = world.get_resource<canvas::Typing>();
  const bool open = typing && typing->chat_typing;
  const bool phone = phone_mode();
  bool pressed = false;
  std::optional<engine::Entity> close;
  for (auto [e, interaction] : world.query<const engine::Interaction>(engine::With<CloseLine>{})) {
    close = e;
    pressed = interaction == engine::Interaction::Pressed;
  }
  if (close) {
    engine::Node n = *world.get<engine::Node>(*close);
    n.display = phone && open ? engine::Display::Flex : engine::Display::None;
    world.set_if_neq(*close, n);
    if (const engine::ImageNode* image = world.get<engine::ImageNode>(*close); image && image->rect) {
      engine::ImageNode next = *image;
      const float row = pressed ? 87.0f : 0.0f;
      next.rect = engine::ImageRect{{0.0f, row * ui::kTexelsPerUnit}, {108.0f * ui::kTexelsPerUnit, (row + 87.0f) * ui::kTexelsPerUnit}};
      world.set_if_neq(*close, next);
    }
  }
  KeyboardWatch& watch = world.local<KeyboardWatch>();
  const auto reason = phone_close_reason(watch, phone, open, phone::keyboard_shown(), safe::keyboard_height(), pressed);
  if (!reason) return;
  ORV_LOG(info, kLog, "chat: line closed by {}, the draft kept", *reason);
  close_chat_line(world);
}

void tap_box_opens_sheet(engine::World& world) {
  const auto* mouse = world.get_resource<engine::ButtonInput<engine::MouseButton>>();
  if (!mouse || !mouse->just_pressed(engine::MouseButton::Left)) return;
  const auto* typing = world.get_resource<canvas::Typing>();
  const ChatLog* log = world.get_resource<ChatLog>();
  const auto* over = world.get_resource<windows::PointerOverUi>();
  if ((typing && typing->chat_typing) || !log || log->frame_hidden || (over && over->value)) return;
  if (!shell::switch_present("ORV_PHONE")) return;
  if (const auto* panes = world.get_resource<ui::Panes>(); panes && panes->is_open("chat_win")) return;
  const std::optional<ui::CanvasPoint> point = cursor_on_chat_canvas(world);
  if (!point) return;
  const float x = point->x, y = point->y;
  const std::size_t n = tapped_box_lines(*log, std::chrono::steady_clock::now());
  if (n == 0) return;
  if (!(x >= 4.0f && x < 285.0f && y >= 380.0f - 15.0f * static_cast<float>(n) && y < 383.0f)) return;
  ORV_LOG(info, kLog, "chat: tap on the recent lines opens the sheet");
  world.resource_mut<engine::ButtonInput<engine::MouseButton>>().clear_just_pressed(engine::MouseButton::Left);
  ui::Social s;
  s.action = ui::SocialAction::Chat;
  world.write(std::move(s));
}

}  // namespace orv::chat
