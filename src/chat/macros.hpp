#pragma once
// The ten chat macros: defined from the chat line (/3 and the text), sent with Alt and the digit
// at most once every 4 seconds (not on the Zaldrin Castle maps), kept in macro.txt in the
// per-user folder, and the wait bar that shows the 4-second pause.
#include "engine/core/world.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"

#include <array>
#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace orv::chat {

inline constexpr std::size_t kMacroCount = 10;
inline constexpr float kMacroWaitSecs = 4.0f;
inline constexpr std::size_t kMacroFileCap = 64 * 1024;
inline constexpr std::size_t kMacroTextCap = 60;

struct Macros {
  std::array<std::string, kMacroCount> texts;
  // The frame-clock second of the last macro sent; the first macro of a run is never held back.
  float last_sent = -std::numeric_limits<float>::infinity();
  // The file could be neither read nor moved aside: it stays the player's, unwritten this run.
  bool no_save = false;
};

std::filesystem::path macro_file_path();

// Where the macros are kept: the per-user folder's macro.txt (tests and tools put theirs).
struct MacroFile {
  std::filesystem::path path;
};

// The macros of the file's text: lines at "\n" (a "\r" before it dropped), the first ten in slot
// order; each cut to 60 bytes at a character boundary, invalid UTF-8 replaced, and carriage
// returns at its end dropped (saved, they would read back as a line end).
std::array<std::string, kMacroCount> parse_macro_text(std::string_view text);
// The ten texts joined by "\n", no newline after the last.
std::string macro_file_text(const std::array<std::string, kMacroCount>& texts);

// The macros read from `path`: a missing, unreadable or oversized file gives empty slots (with a
// log line for the last two).
Macros load_macros(const std::filesystem::path& path);
// Replaces the file in one step, readable by the owner only; false (with the warning
// "chat: macro.txt not saved: ...") when it cannot be written.
bool save_macros(const Macros& macros, const std::filesystem::path& path);

// The main-row digit key of a slot: slots 0..8 are the keys 1..9, slot 9 the key 0.
engine::KeyCode macro_key(std::size_t slot);
// The first slot of [first, last) whose digit key is held and whose text is not empty.
std::optional<std::size_t> held_macro_slot(std::size_t first, std::size_t last, const engine::ButtonInput<engine::KeyCode>& keys,
                                           const std::array<std::string, kMacroCount>& texts);

// A line "/D..." with an ASCII digit: the slot of D and the text from the fourth character.
struct MacroDefinition {
  std::size_t slot = 0;
  char digit = '0';
  std::string text;
};
std::optional<MacroDefinition> macro_definition(std::string_view line);

// The interpreter's step for a definition line: a social command goes to the server as typed;
// anything else is stored, saved and acknowledged with a click.
void define_macro(engine::World& world, std::string_view line, const MacroDefinition& definition);

// Each frame in the world: Alt and a digit send that macro, and the wait bar follows the pause.
void macro_keys(engine::World& world);

// The wait bar's fill: its right edge `left` seconds before the next macro may go.
float macro_fill_right(float fill_left, float seconds_left);

}  // namespace orv::chat
