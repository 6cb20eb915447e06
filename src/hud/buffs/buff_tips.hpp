#pragma once
// The tip of a buff icon under the pointer (or a finger): the buff's name and lines, its bonus,
// the time it still runs and, for long buffs, when the run began and ends (from the run book).
// The same hover points the wiki look-up at a page about the buff.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}

namespace orv::hud {

// The words after hours, minutes and seconds, the text shown instead of seconds, and the time-left
// line whose %s takes the time (game texts 2299, 2300, 2301, 2308 and 2533).
struct TimeWords {
  std::string hours, minutes, seconds, no_seconds;
  std::string time_left_line;
};

std::string time_left_text(std::uint32_t secs, const TimeWords& words, bool show_seconds);

// The wiki page a buff's tip points at.
struct BuffWiki {
  enum class Kind : std::uint8_t { Skill, Item, Page };
  Kind kind = Kind::Page;
  std::uint16_t number = 0;  // skill number, or item index
  std::uint8_t group = 0;    // item group
  std::string_view page;
  friend bool operator==(const BuffWiki&, const BuffWiki&) = default;
};
// Nothing for a type the buff-effect table lacks (`in_table` false).
std::optional<BuffWiki> buff_wiki_target(std::uint8_t type, bool in_table);

// One line of a tip: its text and its two style bytes (emphasis, colour class).
struct TipLine {
  std::string text;
  std::uint8_t bold = 0;
  std::uint8_t colour = 0;
  friend bool operator==(const TipLine&, const TipLine&) = default;
};

// What a tip is built from.
struct TipFacts {
  std::uint8_t type = 0;
  std::string name;
  std::vector<std::string> lines;
  std::uint8_t kind = 0;
  std::optional<std::uint32_t> amount;
  std::optional<std::uint32_t> left;  // whole seconds, while the buff runs
  bool run_facts = false;             // a running long buff: the book's start and end
  std::optional<std::uint64_t> since;
  std::optional<std::uint32_t> uses;
  std::uint64_t ends = 0;
};

std::vector<TipLine> buff_tip_lines(const TipFacts& facts, const TimeWords& words);

void show_buff_tips(engine::World& world);

}  // namespace orv::hud
