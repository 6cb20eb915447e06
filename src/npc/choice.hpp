#pragma once
// The NPC menus: one menu at a time in the message-box frame, a title, a few lines and a column of
// buttons. Any module opens one with set_choice; a button click, a digit key or the menu's
// dismissal answers it with one Chosen message, which the opener recognises by `what`.
#include "engine/core/color.hpp"
#include "engine/core/world.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv::npc {

struct ChoiceLine {
  std::string text;
  engine::Color colour = engine::colors::white;
  friend bool operator==(const ChoiceLine&, const ChoiceLine&) = default;
};

// One entry of an open menu: a text line in its colour, or a button with its label.
struct ChoiceEntry {
  std::string text;
  engine::Color colour = engine::colors::white;
  bool button = false;
  friend bool operator==(const ChoiceEntry&, const ChoiceEntry&) = default;
};

struct ChoiceMenu {
  std::string title;
  std::vector<ChoiceEntry> entries;  // the wrapped lines and the buttons, in their order
  std::string what;                  // the opener's id ("dannoch", "fruit", ...)
  std::uint32_t extra = 0;           // handed back with the answer
  std::size_t button_count() const;
  friend bool operator==(const ChoiceMenu&, const ChoiceMenu&) = default;
};

struct Choice {
  std::optional<ChoiceMenu> menu;
  bool is_open() const { return menu.has_value(); }
  friend bool operator==(const Choice&, const Choice&) = default;
};

// On every button the box draws: the k-th button of the menu carries k, the close button none.
struct ChoiceButton {
  std::optional<std::uint8_t> index;
};

// A menu answered: the button picked (from 0), none when it was dismissed.
struct Chosen {
  std::optional<std::uint8_t> choice;
  std::string what;
  std::uint32_t extra = 0;
};

// Replaces any open menu (the old one goes without an answer). Each line is wrapped to 196 canvas
// units with the balanced wrap, every piece in the line's colour; labels are not wrapped.
void set_choice(Choice& choice, std::string_view what, std::uint32_t extra, std::string title,
                std::span<const ChoiceLine> lines, std::span<const std::string> buttons);
// As set_choice, with text lines and buttons in the order given (a menu whose buttons stand
// between its paragraphs); the buttons are numbered from 0 in that order.
void set_choice_entries(Choice& choice, std::string_view what, std::uint32_t extra, std::string title,
                        std::span<const ChoiceEntry> entries);

// The text split at white space into lines of at most `max_bytes` bytes, words joined by one
// space; a longer word stands alone, unbroken. An empty or blank text gives one empty line.
std::vector<std::string> wrap_words(std::string_view text, std::size_t max_bytes);

// Where the box puts things, on the 640 x 480 canvas.
struct ChoiceLayout {
  std::vector<float> tops;  // per entry, from the content top
  float content = 0.0f;     // f: the last entry's top plus its visible height
  int middle_rows = 0;      // r
  float height = 0.0f;      // H
  float content_top = 0.0f;  // t
  float button_width = 0.0f;  // w
};
ChoiceLayout choice_layout(const ChoiceMenu& menu);

// The digit 1..9 pressed this frame, its press taken from the keyboard so no later system sees
// it; none while the player types or the game menu holds the keys.
std::optional<std::uint8_t> choice_key_pressed(engine::World& world);

// Systems: the box redrawn when the menu changes, a button's click, a digit key (in PreUpdate,
// after the input systems).
void draw_choice_box(engine::World& world);
void choice_button_clicked(engine::World& world);
void choice_key_picked(engine::World& world);

}  // namespace orv::npc
