/*
 * Redraws the two chat fields and the input row each frame from Chat, ChatLog and the typing flag.
 * A left click is handled first, moving the focus and the caret, so the drawing that follows
 * already shows the result. show_field then serves both boxes, which share one BlinkMemory because
 * only the focused field may restart the blink. The last part shows or hides the nodes of the
 * input row and lights its buttons.
 */
#include "chat/chat_fields.hpp"

#include "canvas/canvas.hpp"
#include "caret/caret_nodes.hpp"
#include "chat/chat_line.hpp"
#include "chat/chat_panel.hpp"
#include "chat/log_target.hpp"
#include "engine/core/time.hpp"
#include "engine/input/button_input.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "shell/utf8.hpp"
#include "ui/art.hpp"
#include "ui/window_env.hpp"

#include <cmath>
#include <optional>
#include <string>

namespace orv::chat {
namespace {

constexpr engine::Color field_rgba(float r, float g, float b, float a) {
  return engine::Color::linear_rgba(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}
constexpr engine::Color kMessageText = field_rgba(255, 255, 230, 210);
constexpr engine::Color kNameText = field_rgba(255, 200, 200, 200);
constexpr engine::Color kNameTextOff = field_rgba(255, 255, 255, 100);

// The focused field, text and caret position for which the blink last restarted, and the time it
// did. message_view is separate: it only keeps the log line in show_field from repeating.
struct BlinkMemory {
  bool name_field = false;
  std::string text;
  std::size_t at = 0;
  float since = 0.0f;
  bool started = false;
  std::size_t message_view = 0;  // the message field's view start last logged
};

void set_node_display(engine::World& world, engine::Entity e, bool shown) {
  engine::Node n = *world.get<engine::Node>(e);
  n.display = shown ? engine::Display::Flex : engine::Display::None;
  world.set_if_neq(e, n);
}

// The text after the first `first` characters.
std::string text_from(std::string_view text, std::size_t first) {
  // Counting is done in whole characters, so a cut cannot fall inside a multi-byte UTF-8 sequence.
  // The min is needed because substr throws when the start lies past the end.
  const std::u32string chars = shell::to_chars(text);
  return shell::to_utf8(std::u32string_view(chars).substr(std::min(first, chars.size())));
}

struct FieldBoxNode {
  engine::Entity box;
  canvas::Virt rect;
  bool id = false;
};

void show_field(engine::World& world, const FieldBoxNode& f, std::string_view text, caret::Caret& caret, bool focused,
                bool open, engine::Color colour, BlinkMemory& blink, float now) {
  // The text may have changed outside the field, as when a right click in the log box sets
  // whisper_name, so the caret is given the current text before its position is read.
  caret.set_text(text);
  // Any change of field, text or caret position restarts the blink at its lit phase, which keeps
  // the bar visible during typing. message_view is carried over because the whole record is
  // replaced.
  if (focused && (!blink.started || blink.name_field != f.id || blink.text != text || blink.at != caret.at)) {
    blink = BlinkMemory{f.id, std::string(text), caret.at, now, true, blink.message_view};
  }
  const caret::VisibleSpan span = caret.keep_visible(text, 1.0f, f.rect.width());
  if (!f.id && blink.message_view != span.first) {
    blink.message_view = span.first;
    ORV_LOG(info, kLog, "chat: the line's view starts at letter {} of {}, the caret at {}", span.first,
            shell::to_chars(text).size(), caret.at);
  }
  const engine::Children* children = world.get<engine::Children>(f.box);
  // The order of the children is fixed: the label first, the caret bar second. A box that does not
  // have both yet is left alone.
  if (children == nullptr || children->entities.size() < 2) return;
  const engine::Entity label = children->entities[0], bar = children->entities[1];
  world.set_if_neq(label, engine::Text{text_from(text, span.first)});
  world.set_if_neq(label, engine::TextColor{colour});
  const float since = std::max(0.0f, now - blink.since);
  // The text colours are partly transparent; the bar takes the same colour at full opacity.
  engine::Color solid = colour;
  solid.a = 1.0f;
  caret::place_caret_bar(world, bar, open && focused && caret_blink_on(since), solid, span.caret_x, f.rect.width());
}

}  // namespace

// Even periods are lit and odd ones dark: 0.3 s falls in period 0 and shows, 0.6 s in period 1 and
// hides, 1.1 s in period 2 and shows. The clamp comes before the cast because a negative float may
// not be converted to an unsigned integer.
bool caret_blink_on(float since) { return static_cast<std::uint64_t>(std::floor(std::max(0.0f, since) / kCaretBlink)) % 2 == 0; }

void update_chat_fields(engine::World& world) {
  const auto* typing = world.get_resource<canvas::Typing>();
  const bool open = typing && typing->chat_typing;
  const engine::Time* time = world.get_resource<engine::Time>();
  const float now = time ? time->elapsed_secs : 0.0f;

  // The rectangles are copied out of the queries since the code below changes the world. A box
  // that does not exist stays empty, and both its click test and its drawing are skipped.
  std::optional<FieldBoxNode> id_box, msg_box;
  for (auto [e, rect] : world.query<const canvas::Virt>(engine::With<IdBox>{})) id_box = FieldBoxNode{e, rect, true};
  for (auto [e, rect] : world.query<const canvas::Virt>(engine::With<MsgBox>{})) msg_box = FieldBoxNode{e, rect, false};

  // A click in a box gives its field the keyboard and places the caret.
  const auto* mouse = world.get_resource<engine::ButtonInput<engine::MouseButton>>();
  if (open && mouse && mouse->just_pressed(engine::MouseButton::Left)) {
    const auto metrics = ui::primary_window_metrics(world);
    if (metrics && metrics->pointer_physical) {
      const ui::CanvasPlacement at = ui::chat_line_placement(*metrics, ui::placement_env(), true);
      const float px = metrics->pointer_physical->x / metrics->scale_factor, py = metrics->pointer_physical->y / metrics->scale_factor;
      // The pointer is converted to canvas units because the box rectangles are in those units.
      const float x = (px - at.x) / at.scale, y = (py - at.y) / at.scale;
      for (const auto& f : {id_box, msg_box}) {
        if (!f || x < f->rect.x0 || x > f->rect.x1 || y < f->rect.y0 || y > f->rect.y1) continue;
        Chat& chat = world.resource_mut<Chat>();
        // Outside whisper mode a click in the ID box does nothing, and the focus stays where it
        // was.
        if (f->id && !chat.whisper_mode) break;
        chat.name_focused = f->id;
        caret::Caret& caret = f->id ? chat.name_caret : chat.text_caret;
        const std::string& text = f->id ? chat.whisper_name : chat.text;
        caret.place_at(text, text, 1.0f, x - f->rect.x0);
        ORV_LOG(info, kLog, "chat: caret put at {} in the {} box by a click", caret.at, f->id ? "ID" : "message");
        break;
      }
    }
  }

  Chat& chat = world.resource_mut<Chat>();
  BlinkMemory& blink = world.local<BlinkMemory>();
  if (id_box)
    show_field(world, *id_box, chat.whisper_name, chat.name_caret, chat.name_focused, open,
               chat.whisper_mode ? kNameText : kNameTextOff, blink, now);
  if (msg_box) show_field(world, *msg_box, chat.text, chat.text_caret, !chat.name_focused, open, kMessageText, blink, now);

  // The input row and the buttons' lighting.
  const ChatLog* log = world.get_resource<ChatLog>();
  // Without a log the buttons are lit as if notices were shown, the frame visible and the box
  // closed.
  const ButtonState state{chat.channel, chat.whispers_blocked, log ? log->notices_shown : true, log && log->frame_hidden,
                          log && log->box_open};
  struct RowNode {
    engine::Entity e;
    std::optional<std::uint32_t> button;
    bool veil;
    engine::Interaction interaction;
  };
  std::vector<RowNode> nodes;
  for (auto [e, button, veil, interaction] : world.query<engine::Maybe<const ChatBtn>, engine::Maybe<const IdOff>,
                                                         engine::Maybe<const engine::Interaction>>(engine::With<InputPart>{}))
    nodes.push_back({e, button ? std::optional<std::uint32_t>(button->index) : std::nullopt, veil != nullptr,
                     interaction ? *interaction : engine::Interaction::None});
  for (const RowNode& n : nodes) {
    // The veil is shown exactly when the line is open and whisper mode is off.
    if (n.veil) {
      set_node_display(world, n.e, open && !chat.whisper_mode);
      continue;
    }
    if (!n.button) {
      set_node_display(world, n.e, open);
      continue;
    }
    const bool lit = button_lit(*n.button, state);
    // Buttons 0 to 7 stay laid out while the line is open and merely turn transparent when unlit;
    // those from 8 up are taken out of the layout.
    set_node_display(world, n.e, open && (lit || *n.button < 8));
    const engine::ImageNode* image = world.get<engine::ImageNode>(n.e);
    if (image == nullptr) continue;
    engine::ImageNode next = *image;
    next.color.a = lit ? 1.0f : 0.0f;
    // The picture of these two buttons holds two states stacked in rows 78 units high: pressed
    // shows units 78 to 156, otherwise 0 to 78, both multiplied into texels.
    if ((*n.button == 8 || *n.button == 9) && next.rect) {
      const float row = n.interaction == engine::Interaction::Pressed ? 78.0f : 0.0f;
      next.rect = engine::ImageRect{{0.0f, row * ui::kTexelsPerUnit}, {81.0f * ui::kTexelsPerUnit, (row + 78.0f) * ui::kTexelsPerUnit}};
    }
    world.set_if_neq(n.e, next);
  }
}

}  // namespace orv::chat
