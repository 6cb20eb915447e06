#pragma once
// The letter switches: ORV_LETTER ("to|title|body") sends one letter 5 s after the messenger is
// active (ORV_LETTER_SHOW: the bag positions it shows), ORV_MAILBOX=1 opens the letters tab on the
// newest letter 3 s after it and asks for its text. Each fires once per run.
#include "engine/core/world.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::friends {

struct LetterSwitch {
  std::string to, title, body;
};
// The value split at its first "|" and the rest at its next; the body keeps any further "|".
LetterSwitch parse_letter_switch(std::string_view value);
// Up to five comma-separated decimal positions 0..255 (a leading "+" allowed); the first part that
// is not one ends the list.
std::vector<std::uint8_t> parse_show_switch(std::optional<std::string_view> value);

void letter_test_hooks(engine::World& world);

}  // namespace orv::friends
