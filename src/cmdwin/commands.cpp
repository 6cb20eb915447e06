/*
 * Holds the fixed table of social commands and the fixed layout of the window's three pages, and
 * turns plain numbers into commands, labels and placed entries. A label goes from a kind through
 * the command table to command_label, which chooses between translated texts and game texts. A
 * page goes from an ordered slot list to page_entries, which turns that order into canvas heights
 * and drops the spacers. The functions share only constant data, so they need no order of calls.
 */
#include "cmdwin/commands.hpp"

#include "i18n/text_table.hpp"
#include "item_info/game_text.hpp"

namespace orv::cmdwin {

// Rows stand in the order of the CommandKind values, because command_row finds a row by position
// and does not check its kind field. A row out of step would give a command the label and guide
// page of another.
const std::array<CommandRow, kCommandCount> kCommandTable{{
    {CommandKind::Trade, 943, "cmdwin.trade", "guide-command-window.html#trade-button"},
    {CommandKind::Buy, 1124, "cmdwin.buy", "guide-command-window.html#buy-button"},
    {CommandKind::Party, 944, "cmdwin.party", "guide-command-window.html#party-button"},
    {CommandKind::Whisper, 945, "cmdwin.whisper", "guide-command-window.html#whisper-button"},
    {CommandKind::Guild, 946, "cmdwin.guild", "guide-command-window.html#guild-button"},
    {CommandKind::Alliance, 1352, "cmdwin.alliance", "guide-command-window.html#alliance-button"},
    {CommandKind::Rival, 1321, "cmdwin.rival", "guide-command-window.html#rival-button"},
    {CommandKind::RivalOff, 1322, "cmdwin.end_rival", "guide-command-window.html#end-rival-button"},
    {CommandKind::Friend, 947, "cmdwin.friend", "guide-command-window.html#add-friend-button"},
    {CommandKind::Follow, 948, "cmdwin.follow", "guide-command-window.html#follow-button"},
    {CommandKind::Duel, 949, "cmdwin.duel", "guide-command-window.html#duel-button"},
    {CommandKind::Join, 0, "cmdwin.request_to_join", "guide-command-window.html#request-to-join-button"},
    {CommandKind::Soccer, 1, "cmdwin.trimmok_ball", "guide-command-window.html#trimmok-ball-button"},
}};

// The modulo keeps the index inside the table, so a value out of range wraps round: 13 gives the
// Trade row. Where a number has to be rejected instead, command_of_value does that.
const CommandRow& command_row(CommandKind kind) { return kCommandTable[static_cast<std::size_t>(kind) % kCommandCount]; }

std::string_view command_name(CommandKind kind) {
  switch (kind) {
    case CommandKind::Trade: return "Trade";
    case CommandKind::Buy: return "Buy";
    case CommandKind::Party: return "Party";
    case CommandKind::Whisper: return "Whisper";
    case CommandKind::Guild: return "Guild";
    case CommandKind::Alliance: return "Alliance";
    case CommandKind::Rival: return "Rival";
    case CommandKind::RivalOff: return "RivalOff";
    case CommandKind::Friend: return "Friend";
    case CommandKind::Follow: return "Follow";
    case CommandKind::Duel: return "Duel";
    case CommandKind::Join: return "Join";
    case CommandKind::Soccer: return "Soccer";
  }
  return "?";
}

std::optional<CommandKind> command_of_value(std::uint64_t value) {
  if (value >= kCommandCount) return std::nullopt;
  return static_cast<CommandKind>(value);
}

std::string command_label(std::int32_t label) {
  if (label == 0) return std::string(i18n::tr("cmdwin.request_to_join"));
  if (label == 1) return std::string(i18n::tr("cmdwin.trimmok_ball"));
  // Negative numbers stop here, since the cast below would turn -1 into 4294967295 and ask for
  // that game text.
  if (label < 0) return {};
  return item_info::game_text(static_cast<std::uint32_t>(label));
}

std::string social_entry_label(CommandKind kind) { return command_label(command_row(kind).label); }

namespace {

// A page as written: entries and spacers in order.
struct Slot {
  // When this is set, page_entries adds a gap and does not look at the entry.
  bool spacer = false;
  PageEntry entry;
};

constexpr Slot command_slot(CommandKind kind) { return {false, {EntryKind::Command, kind, 0, 0.0f}}; }
// Trade is only filler here, equal to PageEntry's own default; the command field has meaning only
// for EntryKind::Command.
constexpr Slot entry_slot(EntryKind kind, std::uint8_t view = 0) { return {false, {kind, CommandKind::Trade, view, 0.0f}}; }
constexpr Slot kBar{true, {}};

std::vector<Slot> page_slots(std::uint64_t page) {
  using K = CommandKind;
  switch (page) {
    case 0:
      return {command_slot(K::Trade), command_slot(K::Buy),   kBar, command_slot(K::Party), command_slot(K::Join),
              entry_slot(EntryKind::PartyRules), command_slot(K::Follow), kBar, command_slot(K::Duel)};
    case 1:
      return {command_slot(K::Whisper), command_slot(K::Friend), entry_slot(EntryKind::GlobalChat), kBar,
              command_slot(K::Guild),   command_slot(K::Alliance), command_slot(K::Rival), command_slot(K::RivalOff),
              command_slot(K::Soccer)};
    case 2:
      return {entry_slot(EntryKind::WikiLookUp), entry_slot(EntryKind::Commands), kBar, entry_slot(EntryKind::SideView, 0),
              entry_slot(EntryKind::SideView, 1)};
    default: return {};
  }
}

}  // namespace

// Each entry gets the running height as its top, then moves it on by 30; a spacer moves it by 15
// and adds nothing to the result. On page 0, Trade is at 63 and Buy at 93, the spacer turns 123
// into 138 for Party, and Duel, after the second spacer, lands at 273.
std::vector<PageEntry> page_entries(std::uint64_t page) {
  std::vector<PageEntry> out;
  float y = kFirstEntryTop;
  for (const Slot& slot : page_slots(page)) {
    if (slot.spacer) {
      y += 15.0f;
      continue;
    }
    PageEntry e = slot.entry;
    e.y = y;
    out.push_back(e);
    y += 30.0f;
  }
  return out;
}

std::string_view page_name(std::uint64_t page) {
  switch (page) {
    case 0: return "Player";
    case 1: return "Social";
    case 2: return "Tools";
    default: return "";
  }
}

std::string_view page_label_key(std::uint64_t page) {
  switch (page) {
    case 0: return "cmdwin.player";
    case 1: return "cmdwin.social";
    case 2: return "cmdwin.tools";
    default: return "";
  }
}

}  // namespace orv::cmdwin
