#pragma once
// The command window's commands and pages: the thirteen social commands with their labels,
// look-up labels and guide pages, and the three tabbed pages of entries with their heights.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::cmdwin {

enum class CommandKind : std::uint64_t {
  Trade = 0,
  Buy = 1,
  Party = 2,
  Whisper = 3,
  Guild = 4,
  Alliance = 5,
  Rival = 6,
  RivalOff = 7,
  Friend = 8,
  Follow = 9,
  Duel = 10,
  Join = 11,
  Soccer = 12,
};
inline constexpr std::size_t kCommandCount = 13;

// One command: its button label number (0 and 1 stand for the texts of cmdwin.request_to_join
// and cmdwin.trimmok_ball, any other number is a game text), the text key of its look-up label
// and its guide page.
struct CommandRow {
  CommandKind kind;
  std::int32_t label;
  std::string_view look_up_key;
  std::string_view wiki_page;
};
extern const std::array<CommandRow, kCommandCount> kCommandTable;

const CommandRow& command_row(CommandKind kind);
// The value's own name, as the log lines write it ("Trade", "RivalOff").
std::string_view command_name(CommandKind kind);
// Only the values 0..12 are commands.
std::optional<CommandKind> command_of_value(std::uint64_t value);

// The label of a label number; a game text the table lacks gives "".
std::string command_label(std::int32_t label);
// The label of a command, as the player card shows it.
std::string social_entry_label(CommandKind kind);

enum class EntryKind : std::uint8_t { Command, GlobalChat, WikiLookUp, Commands, SideView, PartyRules };

struct PageEntry {
  EntryKind kind = EntryKind::Command;
  CommandKind command = CommandKind::Trade;  // for Command
  std::uint8_t view = 0;                     // for SideView: 0 the hunting tracker, 1 the target info
  float y = 0.0f;                            // the entry's top edge on the canvas
  friend bool operator==(const PageEntry&, const PageEntry&) = default;
};

inline constexpr std::uint64_t kPageCount = 3;
inline constexpr float kFirstEntryTop = 63.0f;
inline constexpr float kGmButtonTop = 213.0f;

// The entries of page 0..2 top to bottom, without the spacers; any other page has none.
std::vector<PageEntry> page_entries(std::uint64_t page);
// "Player", "Social", "Tools"; "" for any other page.
std::string_view page_name(std::uint64_t page);
// The text key of a page's tab label.
std::string_view page_label_key(std::uint64_t page);

}  // namespace orv::cmdwin
