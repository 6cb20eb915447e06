#pragma once
// Message boxes: questions and notices wait in a queue and only the front one is shown, centred
// on the canvas, with OK or OK and Cancel. A module that wants the answer tags its question with
// an id and reads the Answer that comes back with it. While a box is up it owns the keyboard
// (Enter answers OK, Escape Cancel), and the press that answered it never reaches the world.
#include "engine/core/color.hpp"
#include "engine/core/world.hpp"
#include "ui/names.hpp"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::ui {

struct ParagraphStyle {
  engine::Color colour = engine::colors::white;
  bool bold = false;
  friend bool operator==(const ParagraphStyle&, const ParagraphStyle&) = default;
};

struct AskStyle {
  std::vector<ParagraphStyle> paragraphs;  // paragraph i uses entry i; the rest white, regular
  float top = 100.0f;                      // the box's top edge on the canvas
  bool ok_disabled = false;
  friend bool operator==(const AskStyle&, const AskStyle&) = default;
};

struct Ask {
  std::string text;  // "\n" separates paragraphs
  std::optional<AskStyle> style;
  std::string id;  // the asking module's tag; empty: no Answer is sent
  std::optional<std::string_view> ok_label;
  std::optional<std::string_view> cancel_label;
  std::int32_t value = 0;  // copied into the Answer
  bool two_buttons = false;
  friend bool operator==(const Ask&, const Ask&) = default;
};

// The answer to a question with an id: button 1 = OK or Enter, 0 = Cancel or Escape.
struct Answer {
  std::string_view id;  // interned
  std::int32_t value = 0;
  std::uint8_t button = 0;
  Answer() = default;
  Answer(std::string_view tag, std::int32_t value = 0, std::uint8_t button = 0)
      : id(intern_name(tag)), value(value), button(button) {}
};

struct Asks {
  std::deque<Ask> queue;  // the front is the box on screen
  bool swallow = false;   // the press that answered a box by click is still held

  // A box that only shows `text`: OK alone, no id, value 0.
  void tell(std::string text);
  // A question with OK and Cancel whose Answer carries `id` and `value`.
  void question(std::string_view id, std::int32_t value, std::string text);
  // Removes the front question and sends its Answer when it has an id. The caller took Asks
  // mutably, which marks it changed and redraws the box.
  void answer(engine::World& world, std::uint8_t button);
  bool holds_input() const { return !queue.empty() || swallow; }
};

// A question with OK only, labelled with `ok_label`.
void open_ask_one_label(Asks& asks, std::string_view id, std::string text, std::string_view ok_label);

// An OK/Cancel question with both buttons labelled; value 0.
inline void open_ask_two_labels(Asks& asks, std::string_view id, std::string_view text, std::string_view ok_label,
                                std::string_view cancel_label) {
  asks.queue.push_back(Ask{std::string(text), std::nullopt, std::string(id), ok_label, cancel_label, 0, true});
}

// Main update stage, chained after the frame and close buttons. The box is drawn again only when
// the front of the queue is another than the one on screen: a system that takes the queue for
// writing without changing it must not replace the buttons under a press.
void draw_message_box(engine::World& world);
void answer_by_click(engine::World& world);

// The box's layout for a number of text lines: the middle rows and where the buttons stand.
struct MessageBoxLayout {
  int middle_rows = 0;
  float top = 100.0f;
  float button_row = 0.0f;  // the top of the bottom strip
};
MessageBoxLayout message_box_layout(std::size_t lines, float top);

}  // namespace orv::ui
