/*
 * Turns the console's enums and its Takes record into text and sets the status line.
 */
#include "gm/console.hpp"

#include <fmt/format.h>

namespace orv::gm {

const char* debug_name(PlayerKind kind) {
  switch (kind) {
    case PlayerKind::Gm: return "Gm";
    case PlayerKind::Real: return "Real";
    case PlayerKind::Ai: return "Ai";
  }
  // Reached only by a number outside the enumerators, such as a cast byte, which then reads as
  // Real, the default kind of PlayerRow.
  return "Real";
}

const char* wire_word(PlayerKind kind) {
  switch (kind) {
    case PlayerKind::Gm: return "gm";
    case PlayerKind::Real: return "real";
    case PlayerKind::Ai: return "ai";
  }
  return "real";
}

const char* debug_name(ConsoleTab tab) {
  switch (tab) {
    case ConsoleTab::Players: return "Players";
    case ConsoleTab::Commands: return "Commands";
    case ConsoleTab::Items: return "Items";
  }
  return "Players";
}

// Tabs other than Items show their debug name, so a change to debug_name changes the screen too.
const char* tab_label(ConsoleTab tab) { return tab == ConsoleTab::Items ? "Item maker" : debug_name(tab); }

std::string debug_text(const Takes& takes) {
  const auto pairs = [](const std::vector<std::pair<std::uint8_t, std::string>>& rows) {
    std::string out = "[";
    // The separator goes before each row but the first: [(1, "a"), (2, "b")].
    for (std::size_t i = 0; i < rows.size(); ++i) out += fmt::format("{}({}, \"{}\")", i ? ", " : "", rows[i].first, rows[i].second);
    return out + "]";
  };
  return fmt::format("Takes {{ exc: {}, opt: {}, luck: {}, skill: {}, sets: {} }}", pairs(takes.exc), takes.opt, takes.luck,
                     takes.skill, pairs(takes.sets));
}

void set_console_status(Console& console, std::string_view text, engine::Color colour) {
  console.status = Status{std::string(text), colour};
  // Marks the change here, so callers need not set redraw themselves.
  console.redraw = true;
}

}  // namespace orv::gm
