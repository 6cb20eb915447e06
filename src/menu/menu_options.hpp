#pragma once
// The menu's options resource as other modules read it, and the two-labelled question.
#include "ui/asks.hpp"

#include <string>
#include <string_view>
#include <utility>

namespace orv::menu {

struct MenuOptions {
  bool enhanced_looks = true;  // off when the options file says 0 or ORV_VANILLA is set
  bool options_open = false;   // the options window is open
};

// An OK/Cancel question with both buttons labelled; value 0.
inline void open_ask_two_labels(ui::Asks& asks, std::string_view id, std::string_view text, std::string_view ok_label,
                                std::string_view cancel_label) {
  asks.queue.push_back(ui::Ask{std::string(text), std::nullopt, std::string(id), ok_label, cancel_label, 0, true});
}

}  // namespace orv::menu
