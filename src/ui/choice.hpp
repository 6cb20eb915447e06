#pragma once
// A pick in the NPC choice dialog (the fruit question, the NPCs' menus): which option, the
// dialog's id and its data byte (for "fruit", the fruit's bag slot).
// Least form: the message only; the choice dialog of the NPC talks writes it once it is built.
#include "ui/names.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace orv::ui {

struct Chosen {
  std::optional<std::uint8_t> option;  // none: the dialog was closed without a pick
  std::string_view id;                 // interned
  std::uint8_t data = 0;
  Chosen() = default;
  Chosen(std::optional<std::uint8_t> picked, std::string_view tag, std::uint8_t value = 0)
      : option(picked), id(intern_name(tag)), data(value) {}
};

}  // namespace orv::ui
