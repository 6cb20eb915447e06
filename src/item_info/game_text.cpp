/*
 * Decodes the numbered game texts, looks them up and fills in their placeholders. A look-up tries
 * the process-wide table, which the first call loads from the data file, then the built-in
 * English, and ends in an empty string whose number is logged once. Formatted texts, spaced item
 * texts and class names start from game_text and so share that fallback. A table given to
 * provide_game_text_table must arrive before the first look-up to be used.
 */
#include "item_info/game_text.hpp"

#include "engine/log/log.hpp"
#include "engine/os/once_cell.hpp"
#include "orv/text.hpp"
#include "paths/folders.hpp"
#include "paths/resolve.hpp"
#include "shell/utf8.hpp"

#include <algorithm>
#include <array>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace orv::item_info {
namespace {

constexpr std::size_t kHeadSize = 6;
constexpr std::size_t kRecordHead = 8;

// The caller must make sure that four bytes follow `at`. Putting the value together byte by byte
// works on any host byte order and alignment: 2C 01 00 00 gives 300.
std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

struct Builtin {
  std::uint32_t number;
  std::string_view text;
};

constexpr Builtin kBuiltin[] = {
    {40, "One-Handed Damage"},
    {41, "Two-Handed Damage"},
    {61, "Can be equipped by %s"},
    {64, "Attack speed: %d"},
    {65, "Defense: %d"},
    {67, "Defense rate: %d"},
    {68, "Moving speed: %d"},
    {69, "Number of items: %d"},
    {70, "Life: %d"},
    {71, "Durability: [%d/%d]"},
    {73, "Strength Requirement: %d"},
    {74, "(lacking %d)"},
    {75, "Agility Requirement: %d"},
    {76, "Minimum Level Requirement: %d"},
    {77, "Available Energy: %d"},
    {569, "You cannot warp while riding on a unicorn"},
    {620, "Excellent"},
    {2170, "Failed to enter."},
    {2171, "15 players have already entered. You can no longer enter."},
    {2172, "'Glimmerstone Pendant' authentication has failed."},
    {2173, "Time limit for entrance is over."},
    {2175, "You can't warp wearing the Ring of Transformation."},
    {2176, "You can only warp riding a Pythrak, Zavu Rizer, Stormwolf or wearing the wings, cloak."},
};

// Class rows (code / 4, at most 4): the base, second-stage and third-stage name numbers.
constexpr std::array<std::array<std::uint32_t, 3>, 5> kClassNames = {{
    {20, 25, 1669},
    {21, 26, 1668},
    {22, 27, 1670},
    {23, 23, 1671},
    {24, 24, 1672},
}};

// Without a key no file is opened, and the empty table leaves the look-ups to the built-in texts.
GameTextTable load_configured_table() {
  const auto key = orv::bmd::data_xor_key_from_settings();
  if (!key) return {};
  return load_game_text_table_from(paths::data_dir(), *key);
}

engine::OnceCell<GameTextTable>& table_cell() {
  static engine::OnceCell<GameTextTable> cell;
  return cell;
}

constexpr std::string_view kSmallWords[] = {"a", "of", "to", "in", "on", "the", "and", "for", "with"};

// Upper case of a character. Game texts are Latin-1 (the file's bytes, the built-in texts), so
// the Latin-1 range is mapped in full; other characters are kept.
void append_upper(std::string& out, char32_t c) {
  // Sharp s has no single capital in Latin-1, so it grows into two letters.
  if (c == 0xDF) {
    out.append("SS");
    return;
  }
  // Latin-1 capitals lie 32 below their small letters, as 0xE9 to 0xC9. 0xF7 is left out because
  // it is the division sign, and 0xFF has its own case because 32 less would give sharp s.
  if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) c -= 32;
  else if (c == 0xB5) c = 0x39C;  // micro sign -> capital mu
  else if (c == 0xFF) c = 0x178;
  shell::append_utf8(out, c);
}

// The word is split into characters first, since an accented first letter takes two bytes in
// UTF-8. Only that letter changes: "rEd" becomes "REd".
std::string capitalised(std::string_view word) {
  if (word.empty()) return {};
  const std::u32string chars = shell::to_chars(word);
  std::string out;
  append_upper(out, chars.front());
  out += shell::to_utf8(std::u32string_view(chars).substr(1));
  return out;
}

// A number neither the data nor the built-in texts hold is logged once, so a gap in the data is
// found instead of showing as an empty box or label.
void note_missing_game_text(std::uint32_t number) {
  static std::mutex lock;
  static std::unordered_set<std::uint32_t> noted;
  {
    // The lock covers just the set, so it is released before the log call.
    std::lock_guard guard(lock);
    if (!noted.insert(number).second) return;
  }
  ORV_LOG(info, "orv_client::item_info", "item_info: no game text {} in the data, shown empty", number);
}

}  // namespace

GameTextTable parse_game_text_file(std::span<const std::uint8_t> file, const orv::bmd::XorKey& key) {
  GameTextTable table;
  if (file.size() < kHeadSize) return table;
  // The count is only an upper limit; the checks in the loop stop earlier when the file is
  // shorter, and the records read so far are kept.
  const std::uint32_t count = le32(file, 2);
  std::size_t at = kHeadSize;
  std::vector<std::uint8_t> text;
  for (std::uint32_t r = 0; r < count; ++r) {
    // `at` never passes the end of the file, because it moves only after a check, so this unsigned
    // subtraction cannot wrap.
    if (file.size() - at < kRecordHead) break;
    const std::uint32_t number = le32(file, at);
    const std::uint32_t length = le32(file, at + 4);
    at += kRecordHead;
    // The length is compared with what is left instead of being added to `at`, so a huge length
    // cannot overflow the sum.
    if (file.size() - at < length) break;
    // The text is copied because the file's bytes are read-only here and the XOR works in place;
    // the key starts afresh with each text.
    text.assign(file.begin() + static_cast<std::ptrdiff_t>(at), file.begin() + static_cast<std::ptrdiff_t>(at + length));
    orv::bmd::xor3(text, key);
    table.insert_or_assign(number, orv::latin1_to_utf8(text));
    at += length;
  }
  return table;
}

GameTextTable load_game_text_table_from(const std::filesystem::path& data_dir, const orv::bmd::XorKey& key) {
  const auto path = data_dir / "Local/Eng/text_eng.bmd";
  const paths::FileBytes file = paths::resolve_data_file(path);
  if (!file.ok()) {
    ORV_LOG(info, "orv_client::item_info", "item_info: no game texts in {} ({}), built-in English only",
            path.string(), file.error.message());
    return {};
  }
  return parse_game_text_file(file.bytes, key);
}

const GameTextTable& game_text_table() { return table_cell().get_or_init(load_configured_table); }

bool provide_game_text_table(GameTextTable table) { return table_cell().set(std::move(table)); }

std::string_view builtin_game_text(std::uint32_t number) {
  for (const Builtin& b : kBuiltin)
    if (b.number == number) return b.text;
  return {};
}

// Unlike game_text, this reads the table it is given and logs nothing for a missing number.
std::string game_text_in(const GameTextTable& table, std::uint32_t number) {
  if (auto it = table.find(number); it != table.end()) return it->second;
  return std::string(builtin_game_text(number));
}

std::string game_text(std::uint32_t number) {
  const GameTextTable& table = game_text_table();
  // An entry in the table wins even when its text is empty; the built-in text is used only for a
  // number that the table lacks.
  if (auto it = table.find(number); it != table.end()) return it->second;
  const std::string_view builtin = builtin_game_text(number);
  if (builtin.empty()) note_missing_game_text(number);
  return std::string(builtin);
}

// The letter after "%" does not choose a conversion, as the arguments are text already.
// "Durability: [%d/%d]" with 12 and 40 gives "Durability: [12/40]", and with 12 alone "Durability:
// [12/]".
std::string fill_game_text(std::string_view format, std::span<const TextArg> args) {
  std::string out;
  out.reserve(format.size());
  std::size_t next = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c != '%' || i + 1 == format.size()) {
      out.push_back(c);
      continue;
    }
    const char spec = format[i + 1];
    if (spec == 'd' || spec == 's' || spec == 'u') {
      // Inserted text is not scanned again, so a "%" inside an argument stays as it is.
      if (next < args.size()) out += args[next++].text;
      ++i;
    } else if (spec == '%') {
      out.push_back('%');
      ++i;
    } else {
      // Widths are not understood: "%02d" comes out unchanged and uses up no argument.
      out.push_back('%');  // the next character is copied on its own turn
    }
  }
  return out;
}

std::string game_text_fmt(std::uint32_t number, std::span<const TextArg> args) {
  return fill_game_text(game_text(number), args);
}

// The list's array lives until the call is over, so the span over it stays valid throughout.
std::string game_text_fmt(std::uint32_t number, std::initializer_list<TextArg> args) {
  return game_text_fmt(number, std::span<const TextArg>(args.begin(), args.size()));
}

std::string title_case_words(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  std::size_t from = 0, piece = 0;
  for (;;) {
    const std::size_t space = text.find(' ', from);
    const std::string_view word = text.substr(from, space == std::string_view::npos ? text.npos : space - from);
    // The comparison is case-sensitive and spares the first piece: "ring of the wind" becomes
    // "Ring of the Wind", while "of the" becomes "Of the". Double spaces make empty pieces, which
    // keep the spacing and count as pieces.
    const bool small = piece > 0 && std::find(std::begin(kSmallWords), std::end(kSmallWords), word) != std::end(kSmallWords);
    out += small ? std::string(word) : capitalised(word);
    if (space == std::string_view::npos) break;
    out.push_back(' ');
    from = space + 1;
    ++piece;
  }
  return out;
}

std::string item_text_spaced(std::uint32_t number) { return title_case_words(game_text(number)); }

std::uint32_t class_name_number(std::uint8_t code) {
  // Codes from 20 up would run past the five rows, so they take the last one.
  const auto& row = kClassNames[std::min<std::size_t>(code / 4u, 4u)];
  switch (code % 4) {
    case 0: return row[0];
    // Codes 13 and 17 take the third-stage name already at stage 1: 13 is row 3, stage 1, and
    // gives 1671. In the other rows stage 1 keeps the base name, so code 1 gives 20.
    case 1: return (code == 13 || code == 17) ? row[2] : row[0];
    case 2: return row[1];
    default: return row[2];
  }
}

// The built-in texts hold none of the class numbers, so the name is empty when the table lacks it.
std::string class_name(std::uint8_t code) { return std::string(shell::trim_white_space(game_text(class_name_number(code)))); }

}  // namespace orv::item_info
