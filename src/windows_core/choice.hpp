#pragma once
// Least form of the NPC dialogs' choice box (the item clicks' fruit question opens it): the menu
// that is open, at most one, and the message of its answer. The windows show it as a question
// box until the NPC dialogs draw it.
#include "engine/core/color.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orv::windows {

struct ChoiceLine {
  std::string text;
  engine::Color colour = engine::colors::white;
  friend bool operator==(const ChoiceLine&, const ChoiceLine&) = default;
};

struct ChoiceMenu {
  std::string what;  // the opening module's id, such as "fruit"
  std::uint32_t extra = 0;
  std::string title;
  std::vector<ChoiceLine> lines;
  std::vector<std::string> buttons;
  friend bool operator==(const ChoiceMenu&, const ChoiceMenu&) = default;
};

struct Choice {
  std::optional<ChoiceMenu> menu;
  bool is_open() const { return menu.has_value(); }
  // Replaces any open menu (the old one goes without an answer).
  void open(ChoiceMenu m) { menu = std::move(m); }
  friend bool operator==(const Choice&, const Choice&) = default;
};

// A menu answered: the button picked (from 0), or none when it was dismissed.
struct Chosen {
  std::optional<std::uint8_t> picked;
  std::string what;
  std::uint32_t extra = 0;
};

}  // namespace orv::windows
