/*
 * Keeps the command, button, preset, map and choice tables as compile-time data and answers
 * lookups by row or placeholder name. A template's text drives the rest: template_placeholders
 * lists its names, is_choice_placeholder splits them into picked and typed ones, and choice_value
 * or placeholder_default supplies a text. Picked rows live in Console::choices, typed text in
 * ui::Fields under kPane.
 */
#include "gm/command_table.hpp"

#include "engine/log/log.hpp"
#include "gm/log_target.hpp"
#include "shell/text.hpp"
#include "ui/fields.hpp"

#include <algorithm>
#include <array>

namespace orv::gm {
namespace {

// Row order counts: command_at finds a command by its position, so a row added in the middle
// shifts those after it. A placeholder must be a whole word, or it goes out as plain text.
constexpr CommandTemplate kPlayers[] = {
    {"Who is online", "/who", "Every player of this game server: the Players tab's list."},
    {"Online count", "/online", "How many GMs, real players and AI players are in."},
    {"Info", "/charinfo {char}", "A character's sheet: account, level, points, place, stats."},
    {"Kick", "/disconnect {char}", "Out of the game."},
    {"Mute", "/chatban {char} {minutes}", "No chat for some minutes."},
    {"Unmute", "/chatunban {char}", "Chat again."},
    {"Ban character", "/banchar {char}", "Bans the account this character is on."},
    {"Unban character", "/unbanchar {char}", "Unbans it."},
    {"Ban account", "/banacc {account}", "Bans an account by its login."},
    {"Unban account", "/unbanacc {account}", "Unbans it."},
    {"PK clear", "/pkclear {char}", "Clears player-kill status (free for a GM)."},
    {"Make PK", "/pk {char} {pklevel} {kills}", "Player-kill status: 1 warning, 2 first, 3 second stage; then kills."},
    {"Kick a guild", "/guilddisconnect {guild}", "Every online member of a guild."},
};
// Optional placeholders come last, because an empty one drops everything after it.
constexpr CommandTemplate kTravel[] = {
    {"Move player", "/move {char} {map} {x?} {y?}", "A character to a map (x y empty: its arrival)."},
    {"Go to", "/trace {char}", "You go to a character."},
    {"Summon", "/track {char}", "A character comes to you."},
    {"Teleport", "/teleport {x} {y}", "You jump to a tile of your map."},
    {"Move guild", "/guildmove {guild} {map} {x?} {y?}", "Every online member of a guild."},
};
// Words go out in the order written here, so the level stands before the character: "/setlevel 100
// Bob".
constexpr CommandTemplate kStats[] = {
    {"Set level", "/setlevel {level} {char}", "A character's level."},
    {"Get level", "/getlevel {char}", "A character's level."},
    {"Set points", "/setleveluppoints {points} {char}", "Free stat points."},
    {"Get points", "/getleveluppoints {char}", "Free stat points."},
    {"Set stat", "/set {stat} {value} {char}", "A base stat."},
    {"Get stat", "/get {stat} {char}", "A base stat."},
    {"Set pelk", "/setmoney {pelk} {char}", "A character's pelk, the amount it becomes."},
    {"Get pelk", "/getmoney {char}", "A character's pelk."},
};
constexpr CommandTemplate kMonsters[] = {
    {"Create monster", "/createmonster {monster} {fights}", "Beside you, off safe ground."},
    {"Show ids", "/showids", "Each NPC's and monster's id over its head."},
    {"Move monster", "/movemonster {id} {x} {y}", "Puts a monster on a tile."},
    {"Walk monster", "/walkmonster {id} {x} {y}", "A monster walks to a tile."},
    {"Remove NPC", "/removenpc {id}", "Takes an NPC or monster away."},
    {"Kill all", "/killall", "Every monster of your map; you get the experience."},
};
constexpr CommandTemplate kEvents[] = {
    {"Skarvane Keep", "/startsk", "Opens Skarvane Keep now."},
    {"Ombrath Court", "/startoc", "Opens Ombrath Court now."},
    {"Zaldrin Castle", "/startzc", "Opens Zaldrin Castle now."},
    {"Vhoskar", "/startvhoskar", "Opens Vhoskar's Smelting Spire now."},
    {"Skip the wait", "/skipwait", "In an event's waiting room: starts it."},
    {"Rare boss", "/event {boss} {here?}", "A Kessvald Wasteland rare boss now (list: where they are)."},
    {"Golden Cowbell", "/cowbell", "Your own Golden Tarn now, off safe ground."},
};
constexpr CommandTemplate kWorld[] = {
    {"Gold notice", "/goldnotice {text}", "Golden text on everyone's screen."},
    {"Fireworks", "/fireworks {x} {y}", "Fireworks on a tile."},
    {"Christmas fireworks", "/xmasfireworks {x} {y}", "Christmas fireworks on a tile."},
};
constexpr CommandTemplate kSelf[] = {
    {"Hide", "/hide", "Invisible to players."},
    {"Unhide", "/unhide", "Visible again."},
    {"Skin", "/skin {monster}", "Look like a monster to the others; 0 is yourself."},
    {"Command list", "/list", "Every command the server has on."},
    {"Help", "/help {command}", "One command's arguments, e.g. item."},
};
// Each group needs at least one row, as command_at subtracts one from the row count.
constexpr CommandGroup kGroups[] = {
    {"Players", kPlayers}, {"Travel", kTravel}, {"Stats and pelk", kStats}, {"Monsters", kMonsters},
    {"Events", kEvents},   {"World", kWorld},   {"Self", kSelf},
};

// Row 0 counts until another is picked. Its empty value leaves {here?} out: "/event frost" against
// "/event frost here".
constexpr Choice kHere[] = {{"", "its own spot"}, {"here", "here, by you"}};
constexpr Choice kBoss[] = {{"list", "list"}, {"frost", "Frost Dragon"}, {"aurora", "Aurora Queen"},
                            {"yeti", "Zezu Diri"}, {"colossus", "Glacier Colossus"}};
constexpr Choice kFights[] = {{"1", "fights"}, {"0", "stands still"}};
constexpr Choice kPkLevel[] = {{"1", "1 warning"}, {"2", "2 first stage"}, {"3", "3 second stage"}};
constexpr Choice kStat[] = {{"str", "Strength"}, {"agi", "Agility"}, {"vit", "Vitality"}, {"ene", "Energy"},
                            {"cmd", "Command"}};

// The number sent is the map field, not the row: Arena is row 5 and goes out as 6.
constexpr TravelMap kTravelMaps[] = {
    {0, "Quellmira"},    {1, "Dungeon"},           {2, "Kessvald"},   {3, "Ebrith"},    {4, "Hollow Spire"},
    {6, "Arena"},        {7, "Oshkara"},           {8, "Ghurmesh"},   {10, "Velisse"},  {24, "Nethrine 1"},
    {30, "Valley of Caldrith"}, {31, "Tulvarach"}, {33, "Huldrim"},   {34, "Brennisk Fortress"},
    {37, "Vhoskar"},     {38, "Vhoskar Relics"},   {82, "Kessvald Wasteland"}, {83, "Seravond"},
};

constexpr PlayerButton kButtons[] = {
    {"Go to", "/trace {char}", false},  {"Summon", "/track {char}", false},     {"Info", "/charinfo {char}", false},
    {"PK clear", "/pkclear {char}", false}, {"Unmute", "/chatunban {char}", false}, {"Kick", "/disconnect {char}", true},
    {"Ban", "/banchar {char}", true},  {"Unban", "/unbanchar {char}", false},
};
// The third value names the placeholder that has its own field beside the others on the Players
// tab.
constexpr ValuePreset kPresets[] = {
    {"Mute", "/chatban {char} {minutes}", "minutes"},
    {"Set level", "/setlevel {level} {char}", "level"},
    {"Set pelk", "/setmoney {pelk} {char}", "pelk"},
};

struct NameText {
  std::string_view name, text;
};
// A name without a row gets "Value", as {value} in "/set {stat} {value} {char}" does.
constexpr NameText kLabels[] = {
    {"x", "X"},          {"y", "Y"},           {"id", "Id"},           {"map", "Map"},         {"pelk", "Pelk"},
    {"char", "Character"}, {"stat", "Stat"},   {"boss", "Boss"},       {"here", "Where"},      {"text", "Text"},
    {"guild", "Guild"},  {"level", "Level"},   {"kills", "Kills"},     {"points", "Points"},   {"fights", "It"},
    {"account", "Account"}, {"minutes", "Minutes"}, {"monster", "Monster number"}, {"command", "Command"},
    {"pklevel", "PK level"},
};
// Names such as char, guild and x have no row, so their fields stay empty until something is
// typed.
constexpr NameText kDefaults[] = {
    {"pelk", "10000000"}, {"level", "100"}, {"value", "100"}, {"points", "100"}, {"kills", "1"},
    {"minutes", "60"},    {"monster", "3"}, {"command", "item"},
};

}  // namespace

std::span<const CommandGroup> command_groups() { return kGroups; }
std::span<const TravelMap> travel_maps() { return kTravelMaps; }
std::span<const PlayerButton> player_buttons() { return kButtons; }
std::span<const ValuePreset> value_presets() { return kPresets; }

// "{x?}" gives the name x, optional; "{char}" gives char, required; "/move" gives nothing. The
// size test keeps front() and back() off an empty word. "{}" still counts, with an empty name.
std::optional<Placeholder> placeholder_of(std::string_view word) {
  if (word.size() < 2 || word.front() != '{' || word.back() != '}') return std::nullopt;
  std::string_view name = word.substr(1, word.size() - 2);
  const bool optional = !name.empty() && name.back() == '?';
  if (optional) name.remove_suffix(1);
  return Placeholder{name, optional};
}

// Names come in template order, repeats included, and are views into text, which must outlive
// them.
std::vector<std::string_view> template_placeholders(std::string_view text) {
  std::vector<std::string_view> names;
  for (std::string_view word : shell::words(text))
    if (auto p = placeholder_of(word)) names.push_back(p->name);
  return names;
}

// No result means typed text, an unknown name, or map, whose rows are in kTravelMaps and which
// callers handle apart.
std::optional<std::span<const Choice>> placeholder_choices(std::string_view name) {
  if (name == "here") return std::span<const Choice>(kHere);
  if (name == "boss") return std::span<const Choice>(kBoss);
  if (name == "fights") return std::span<const Choice>(kFights);
  if (name == "pklevel") return std::span<const Choice>(kPkLevel);
  if (name == "stat") return std::span<const Choice>(kStat);
  return std::nullopt;
}

// Trades a name of any lifetime for an equal view into the literals of kGroups, so a key kept in
// Console::choices cannot dangle. The vector of names is gone after each row, but its views point
// into the template text. An unknown name gives an empty view.
std::string_view shared_placeholder_name(std::string_view name) {
  for (const CommandGroup& g : kGroups)
    for (const CommandTemplate& t : g.rows)
      for (std::string_view n : template_placeholders(t.text))
        if (n == name) return n;
  return {};
}

bool is_choice_placeholder(std::string_view name) { return name == "map" || placeholder_choices(name).has_value(); }

std::string_view placeholder_label(std::string_view name) {
  for (const NameText& l : kLabels)
    if (l.name == name) return l.text;
  return "Value";
}

std::string_view placeholder_default(std::string_view name) {
  for (const NameText& d : kDefaults)
    if (d.name == name) return d.text;
  return {};
}

std::string travel_label(const TravelMap& row) { return std::string(row.name) + " (" + std::to_string(row.map) + ")"; }

// A name not picked yet counts as row 0, and a stored row past the end is cut to the last: 9 for
// stat, with five rows, gives 4. A name without a list gives 0 before rows - 1 could wrap round.
std::size_t chosen_row(const Console& console, std::string_view name) {
  const auto it = console.choices.find(name);
  const std::size_t row = it == console.choices.end() ? 0 : it->second;
  const std::size_t rows = name == "map" ? std::size(kTravelMaps) : placeholder_choices(name).value_or(std::span<const Choice>{}).size();
  return rows == 0 ? 0 : std::min(row, rows - 1);
}

// Gives the text for the line, not the label: row 5 of map is "6", row 1 of stat is "agi".
// chosen_row bounds both indexes.
std::string choice_value(const Console& console, std::string_view name) {
  if (name == "map") return std::to_string(kTravelMaps[chosen_row(console, name)].map);
  if (auto list = placeholder_choices(name)) return std::string((*list)[chosen_row(console, name)].value);
  return {};
}

// Leaves typed names out, so the caller has to get those elsewhere. A repeated name keeps one
// entry.
std::map<std::string, std::string, std::less<>> choice_values(const Console& console, std::span<const std::string_view> names) {
  std::map<std::string, std::string, std::less<>> out;
  for (std::string_view n : names)
    if (is_choice_placeholder(n)) out.insert_or_assign(std::string(n), choice_value(console, n));
  return out;
}

// Clamps both numbers, so oversized ones still give a command: group 99, row 99 is the last row of
// Self, Help.
const CommandTemplate& command_at(std::size_t group, std::size_t row) {
  const CommandGroup& g = kGroups[std::min(group, std::size(kGroups) - 1)];
  return g.rows[std::min(row, g.rows.size() - 1)];
}

// Prepares the text fields for a newly selected command. It does not store group and row in
// Console.
void select_command_template(std::size_t group, std::size_t row, ui::Fields& fields) {
  const CommandTemplate& c = command_at(group, row);
  ORV_LOG(info, kLog, "gm: command {} ({})", c.label, c.text);
  for (std::string_view name : template_placeholders(c.text)) {
    if (is_choice_placeholder(name)) continue;
    // Text already typed wins over the default. Fields are keyed by placeholder name, so a
    // character typed for one command is still there for the next one with {char}.
    if (!fields.get(kPane, name).empty()) continue;
    if (std::string_view d = placeholder_default(name); !d.empty()) fields.set(kPane, name, std::string(d));
  }
  // Focus could otherwise stay on a field the new command does not have.
  fields.focus.reset();
}

}  // namespace orv::gm
