#pragma once
// The game's numbered texts (item attribute lines, class names, notices, captions), read once
// from "Local/Eng/text_eng.bmd" with a small built-in English fallback.
//
// Game texts come from data files (and overlays or downloaded packs), so they are never handed
// to printf or fmt as a format: fill_game_text is the only formatter that sees them.
#include "orv/bytes/chain_cipher.hpp"

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace orv::item_info {

using GameTextTable = std::unordered_map<std::uint32_t, std::string>;

// The file's records: a u32 count at offset 2, then (number u32, length u32, text) from offset
// 6, each text byte XORed with key[position in the text % 3] and read as Latin-1. A record that
// runs past the end ends the reading; a later record of the same number wins.
GameTextTable parse_game_text_file(std::span<const std::uint8_t> file, const orv::bmd::XorKey& key);
// The table from the data folder (overlay first); empty when the file cannot be read.
GameTextTable load_game_text_table_from(const std::filesystem::path& data_dir, const orv::bmd::XorKey& key);

// The process-wide table, read by the first lookup from the configured data folder with the
// "orv.data_xor_key" setting.
const GameTextTable& game_text_table();
// Uses `table` as the process-wide table; false when the table was already made (tools, tests).
bool provide_game_text_table(GameTextTable table);

// The built-in English text of a number, empty for numbers it does not hold.
std::string_view builtin_game_text(std::uint32_t number);

// The table's text, else the built-in text, else "".
std::string game_text(std::uint32_t number);
std::string game_text_in(const GameTextTable& table, std::uint32_t number);

// A value to fill into a game text's placeholder, in its plain text form.
struct TextArg {
  std::string text;
  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
  TextArg(T value) : text(std::to_string(value)) {}
  TextArg(std::string_view value) : text(value) {}
  TextArg(const char* value) : text(value) {}
  TextArg(const std::string& value) : text(value) {}
};

// Fills "%d", "%s" and "%u" with the arguments in order (a placeholder past the last argument
// yields nothing), turns "%%" into "%", and copies "%" before any other character, a trailing
// "%" and everything else unchanged.
std::string fill_game_text(std::string_view format, std::span<const TextArg> args);
std::string game_text_fmt(std::uint32_t number, std::span<const TextArg> args);
std::string game_text_fmt(std::uint32_t number, std::initializer_list<TextArg> args);

// The text in title case, split at single spaces (spacing kept): every word capitalised but the
// small words "a", "of", "to", "in", "on", "the", "and", "for", "with" after the first.
std::string title_case_words(std::string_view text);
std::string item_text_spaced(std::uint32_t number);

// The class name of a class code (class in bits 2 and up, stage in bits 0 and 1), trimmed.
std::uint32_t class_name_number(std::uint8_t code);
std::string class_name(std::uint8_t code);

}  // namespace orv::item_info
