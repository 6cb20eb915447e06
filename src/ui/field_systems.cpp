/*
 * Carries pointer and keyboard input into the text stored in Fields, and that text back out to the
 * nodes of the field boxes. click_field moves the focus and the caret, field_keys then gives the
 * key events to the message box or the focused field, and show_fields draws the result. They share
 * Fields, with its texts, carets and single focus, and the first two also keep the canvas::Typing
 * flags in step with it. Boxes are tied to their text only by (pane, key), so a redrawn box goes
 * on with the same text.
 */
#include "ui/field_systems.hpp"

#include "canvas/canvas.hpp"
#include "caret/caret_nodes.hpp"
#include "engine/core/time.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/events.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/text.hpp"
#include "shell/utf8.hpp"
#include "ui/asks.hpp"
#include "ui/chat_rooms.hpp"
#include "ui/components.hpp"
#include "ui/fields.hpp"
#include "ui/log_target.hpp"
#include "ui/panes.hpp"
#include "ui/window_env.hpp"

#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace orv::ui {
namespace {

using Keys = engine::ButtonInput<engine::KeyCode>;

bool left_held_or_released(engine::World& world) {
  const auto* mouse = world.get_resource<engine::ButtonInput<engine::MouseButton>>();
  return mouse && (mouse->pressed(engine::MouseButton::Left) || mouse->just_released(engine::MouseButton::Left));
}

bool left_just_pressed(engine::World& world) {
  const auto* mouse = world.get_resource<engine::ButtonInput<engine::MouseButton>>();
  return mouse && mouse->just_pressed(engine::MouseButton::Left);
}

// Clears the held-key set so that systems reading it later in the frame do not act on keys already
// used here.
void empty_keys(engine::World& world) {
  if (Keys* keys = world.get_resource_mut<Keys>()) keys->reset_all();
}


// The message box's keys: every unread key event is consumed, Escape answers Cancel and Enter OK.
void message_box_keys(engine::World& world) {
  // Answers are gathered first and given once the event loop has ended. Several presses in one
  // frame give several answers, in the order they came.
  std::vector<std::uint8_t> answers;
  for (const engine::KeyboardInput& k : world.read<engine::KeyboardInput>()) {
    if (k.state != engine::ButtonState::Pressed) continue;
    if (k.logical_key.named == engine::NamedKey::Escape) answers.push_back(0);
    else if (k.logical_key.named == engine::NamedKey::Enter) answers.push_back(1);
  }
  if (!answers.empty()) {
    Asks& asks = world.resource_mut<Asks>();
    for (std::uint8_t a : answers) asks.answer(world, a);
  }
  empty_keys(world);
}

}  // namespace

std::string shown_text(std::string_view text, bool masked) {
  if (!masked) return std::string(text);
  // Counts decoded characters, not bytes: a masked "né" is three bytes in UTF-8 but shows two
  // stars.
  return std::string(shell::to_chars(text).size(), '*');
}

// Moves the focus only in the frame the left button goes down. A press on a KeepFocus button
// changes nothing, a press on a field box focuses it, and any other press drops the focus.
void click_field(engine::World& world) {
  const Fields& fields_ro = world.init_resource<Fields>();
  if (left_just_pressed(world)) {
    bool keep = false;
    for (auto [e, k, i] : world.query<const KeepFocus, const engine::Interaction>())
      if (i == engine::Interaction::Pressed) keep = true;
    if (!keep) {
      struct Hit {
        engine::Entity node;
        FieldBox box;
        canvas::Virt rect;
        std::optional<canvas::Zoom> zoom;
        float scale = 1.0f;
      };
      std::optional<Hit> hit;
      for (auto [e, box, i, rect, zoom, font_scale] :
           world.query<const FieldBox, const engine::Interaction, const canvas::Virt, engine::Maybe<const canvas::Zoom>,
                       engine::Maybe<const canvas::FontScale>>()) {
        if (i != engine::Interaction::Pressed) continue;
        hit = Hit{e, box, rect, zoom ? std::optional<canvas::Zoom>(*zoom) : std::nullopt, font_scale ? font_scale->value : 1.0f};
        break;
      }
      if (!hit) {
        if (fields_ro.focus) world.resource_mut<Fields>().focus.reset();
      } else {
        const FieldKey key(hit->box.pane, hit->box.key);
        if (fields_ro.focus != key) world.resource_mut<Fields>().focus = key;
        const std::optional<CanvasPoint> p = pointer_canvas_pos(world);
        // A multiline box takes the focus but leaves its caret where it was, since the offset
        // below measures along a single line.
        if (!hit->box.multiline && p) {
          // The pointer is brought back to unzoomed coordinates before the box's left edge is
          // subtracted: x 130 in a box starting at 100 gives an offset of 30.
          const float x = hit->zoom ? hit->zoom->unzoom_x(p->x) : p->x;
          const float dx = x - hit->rect.x0;
          Fields& fields = world.resource_mut<Fields>();
          const std::string text(fields.get(hit->box.pane, hit->box.key));
          caret::Caret& caret = fields.caret_of(hit->box.pane, hit->box.key);
          // The shown text goes in beside the real one because the click landed on what is drawn,
          // which for a masked field is stars.
          caret.place_at(text, shown_text(text, hit->box.masked), hit->scale, dx);
          ORV_LOG(info, kLog, "ui: caret in {}/{} put at {} by a click", hit->box.pane, hit->box.key, caret.at);
        }
      }
    }
  }
  // The flag follows the focus; Typing is marked changed only when it flips.
  const bool focused = world.resource<Fields>().focus.has_value();
  const canvas::Typing* typing = world.get_resource<canvas::Typing>();
  if (typing && typing->in_field != focused) world.resource_mut<canvas::Typing>().in_field = focused;
}

void field_keys(engine::World& world) {
  struct Memory {
    std::optional<FieldKey> focus;
  };
  Memory& memory = world.local<Memory>();
  Asks& asks_ro = world.init_resource<Asks>();
  world.init_resource<Fields>();

  // 1. The answering press is swallowed while the left button is held or just let go.
  if (asks_ro.swallow && !left_held_or_released(world)) world.resource_mut<Asks>().swallow = false;

  const Asks& asks = world.resource<Asks>();
  const Fields& fields_now = world.resource<Fields>();
  if (canvas::Typing* typing = world.get_resource_mut<canvas::Typing>())
    typing->ui_input = asks.holds_input() || fields_now.focus.has_value();

  // The focus is remembered before the early returns below, so a move made while a message box is
  // up does not count as new afterwards. An Enter in the same run as a move sends no Submit.
  const bool focus_changed = fields_now.focus != memory.focus;
  memory.focus = fields_now.focus;

  if (!asks.queue.empty()) {
    message_box_keys(world);
    return;
  }
  // Without a focus the events are read and discarded, so they cannot turn up in a field focused
  // later. The held-key set is left alone for the rest of the game.
  if (!fields_now.focus) {
    for (const engine::KeyboardInput& k : world.read<engine::KeyboardInput>()) (void)k;
    return;
  }
  // A copy, because Escape resets the stored focus while later events of the same frame still use
  // the key.
  const FieldKey focus = *fields_now.focus;

  std::optional<FieldBox> box;
  for (auto [e, b] : world.query<const FieldBox>()) {
    if (b.pane == focus.first && b.key == focus.second) {
      box = b;
      break;
    }
  }
  // A focus whose box is gone is dropped, or typing would go on into a field that is not there.
  if (!box) {
    world.resource_mut<Fields>().focus.reset();
    return;
  }

  const Keys* held = world.get_resource<Keys>();
  const caret::EditModifiers mods = held ? caret::edit_modifiers(*held) : caret::EditModifiers{};

  std::vector<engine::KeyboardInput> events;
  for (const engine::KeyboardInput& k : world.read<engine::KeyboardInput>())
    if (k.state == engine::ButtonState::Pressed) events.push_back(k);

  bool escape_on = false;
  // A soft keyboard's line break comes with the phone's repaired Enter: one Return, one Submit.
  bool submitted = false;
  for (const engine::KeyboardInput& k : events) {
    Fields& fields = world.resource_mut<Fields>();
    std::string& text = fields.text_of(focus.first, focus.second);
    caret::Caret& caret = fields.caret_of(focus.first, focus.second);
    // Enter can arrive as a named key or only as text. It never reaches the insertion below, not
    // even in a multiline box.
    const bool enter = k.logical_key.named == engine::NamedKey::Enter ||
                       (k.text && (*k.text == "\n" || *k.text == "\r"));
    if (enter) {
      if (!focus_changed && !std::exchange(submitted, true)) world.write(Submit{focus.first, focus.second});
      continue;
    }
    // Escape has three outcomes: a chat room window ignores it and keeps the focus, chat_win and
    // bugreport lose the focus but stay open, and for any other pane the focus goes and the pane
    // is asked to close.
    if (k.logical_key.named == engine::NamedKey::Escape) {
      if (is_chat_room_window(focus.first)) continue;
      if (focus.first == "chat_win" || focus.first == "bugreport") {
        if (focus.second == "find") text.clear();
        fields.focus.reset();
        ORV_LOG(info, kLog, "ui: Esc in {}/{}: keyboard back to the game, the window stays", focus.first, focus.second);
        continue;
      }
      fields.focus.reset();
      Panes* panes = world.get_resource_mut<Panes>();
      const bool closed = panes && panes->close(focus.first);
      ORV_LOG(info, kLog, "ui: Esc in field {}/{}{}", focus.first, focus.second, closed ? ": window closed" : "");
      // No pane was closed, so the Escape is handed on to other systems through the key set below.
      if (!closed) escape_on = true;
      continue;
    }
    // Editing keys come first; only an event that field_key_edit does not take is inserted as
    // text, with the box's max_len passed along.
    if (caret::field_key_edit(caret, text, k.logical_key, mods.by_word, mods.to_end)) continue;
    if (k.text) caret.insert_in_field(text, *k.text, box->max_len);
  }

  if (Keys* keys = world.get_resource_mut<Keys>()) {
    // The reset has to come before the press, or it would wipe the Escape that is being handed on.
    keys->reset_all();
    if (escape_on) keys->press(engine::KeyCode::Escape);
  }
  // Escape may have dropped the focus since click_field set this flag, so it is brought up to
  // date.
  const bool focused = world.resource<Fields>().focus.has_value();
  if (canvas::Typing* typing = world.get_resource_mut<canvas::Typing>()) typing->in_field = focused;
}

void show_fields(engine::World& world) {
  // The field and caret position the current blink began with, and when. One record is enough
  // because only one field can hold the focus.
  struct Blink {
    std::optional<FieldKey> field;
    std::size_t caret = 0;
    double since = 0.0;
  };
  Blink& blink = world.local<Blink>();
  const double now = world.has_resource<engine::Time>() ? world.resource<engine::Time>().elapsed_secs_f64 : 0.0;

  for (auto [e, box] : world.query<const FieldBox>(engine::Added<FieldBox>{}))
    ORV_LOG(info, kLog, "ui: field {} built", box.key);

  struct Work {
    engine::Entity node;
    FieldBox box;
    float scale;
    bool scaled;
  };
  // The boxes are copied out first because the loop further down writes components to their nodes.
  std::vector<Work> work;
  for (auto [e, box, font_scale] : world.query<const FieldBox, engine::Maybe<const canvas::FontScale>>())
    work.push_back({e, box, font_scale ? font_scale->value : 1.0f, font_scale != nullptr});
  if (work.empty()) return;

  // Caret upkeep only: Fields is not marked changed by the display.
  Fields& fields = world.init_resource<Fields>();
  for (const Work& w : work) {
    const std::string text(fields.get(w.box.pane, w.box.key));
    std::string shown = shown_text(text, w.box.masked);
    const bool focused = fields.has_keyboard(w.box.pane, w.box.key);
    // Only the caret map is touched here; the text stays as the field keys left it.
    caret::Caret& caret = fields.caret_of(w.box.pane, w.box.key);
    // Fields::set replaces a text without touching its caret, so the caret is given the current
    // text before its position is read.
    caret.set_text(text);
    const std::size_t c = caret.at;
    // A new focus or a moved caret restarts the blink, so the bar is lit while the player types.
    if (focused && (blink.field != FieldKey(w.box.pane, w.box.key) || blink.caret != c)) {
      blink.field = FieldKey(w.box.pane, w.box.key);
      blink.caret = c;
      blink.since = now;
    }

    std::string visible;
    float caret_x = 0.0f;
    if (w.box.multiline) {
      visible = shown;
      if (focused) {
        std::u32string chars = shell::to_chars(visible);
        // The clamp keeps the insertion inside the text: "abc" with the caret at 1 shows "a_bc",
        // and a caret past the end puts the mark last.
        chars.insert(std::min(c, chars.size()), 1, U'_');
        visible = shell::to_utf8(chars);
      }
    } else {
      const caret::VisibleSpan span = caret.keep_visible(shown, w.scale, w.box.width);
      const std::u32string chars = shell::to_chars(shown);
      // Drops the characters scrolled off to the left: a first of 3 turns "abcdef" into "def". The
      // clamp matters because substr throws when its start lies past the end.
      visible = shell::to_utf8(std::u32string_view(chars).substr(std::min(span.first, chars.size())));
      caret_x = span.caret_x;
    }

    world.set_if_neq(w.node, caret::Full{shown, focused});

    const engine::Children* children = world.get<engine::Children>(w.node);
    // The first child is the text line and the second, if there is one, the caret bar. A box
    // without children has nothing to draw on.
    if (!children || children->empty()) continue;
    const engine::Entity line = (*children)[0];
    // A box drawn at a smaller text size shows its text at that size.
    if (w.scaled) world.set_if_neq(line, canvas::FontScale{w.scale});
    if (const engine::Text* t = world.get<engine::Text>(line); t && t->text != visible)
      world.get_mut<engine::Text>(line)->text = visible;
    if (children->size() > 1) {
      const engine::Entity bar = (*children)[1];
      // Even half-periods light the bar: 0.3 s after the restart the quotient floors to 0 and it
      // is on, 0.6 s gives 1 and off, 1.1 s gives 2 and on again.
      const bool on = focused && static_cast<long long>(std::floor(std::max(now - blink.since, 0.0) / kCaretBlinkSecs)) % 2 == 0;
      caret::place_caret_bar(world, bar, on, engine::colors::white, caret_x, w.box.width);
    }
  }
}

}  // namespace orv::ui
