/*
 * Reads a text file of names, keyed by one or two numbers, into a flat vector. load_name_table()
 * finds and reads the file, parse_name_table() cuts it into lines, and NameTableReader checks each
 * line and either stores its name or counts it as skipped. A bad line costs only itself; a missing
 * or unreadable file gives a default-made table.
 */
#include "shell/name_table.hpp"

#include "engine/log/log.hpp"
#include "engine/os/files.hpp"
#include "paths/resolve.hpp"
#include "shell/text.hpp"

#include <fmt/format.h>

#include <optional>
#include <system_error>

namespace orv::shell {
namespace {

// Works on bytes and relies on the UTF-8 check made before it: 0xC2 can then only start a
// character, so C2 85 is a control while C2 A9 is printable.
bool has_control_character(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) return true;
    // U+0080..U+009F, the C1 controls.
    if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0) return true;
  }
  return false;
}

// The next word of `rest` (ASCII blanks around it removed from `rest`).
std::string_view take_word(std::string_view& rest) {
  rest = trim(rest);
  std::size_t end = 0;
  while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t') ++end;
  const std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end);
  return word;
}

// Refers to the caller's format and file name without copying them, so it must not outlive the
// parse call.
struct NameTableReader {
  const NameTableFormat& format;
  std::string_view file;
  NameTable table;

  void bad(std::size_t line, std::string_view why) {
    // Every bad line is counted but only the first few are logged; parse_name_table() sums up the
    // rest from the same counter.
    if (table.skipped++ < kNameTableBadLinesLogged)
      ORV_LOG(warn, format.log_target, "{} {} line {}: {}; line skipped", format.what, file, line, why);
  }

  // The key of a line, or nothing (the line reported) when a number is missing or out of range.
  std::optional<std::size_t> key(std::string_view& rest, std::size_t line) {
    const auto first = parse_unsigned<std::uint32_t>(take_word(rest));
    if (!first || *first >= format.first_limit) {
      bad(line, fmt::format("the first number is missing or not below {}", format.first_limit));
      return std::nullopt;
    }
    // A second limit of 0 means that the key is a single number.
    if (format.second_limit == 0) return *first;
    const auto second = parse_unsigned<std::uint32_t>(take_word(rest));
    if (!second || *second >= format.second_limit) {
      bad(line, fmt::format("the second number is missing or not below {}", format.second_limit));
      return std::nullopt;
    }
    // Row by row: with a second limit of 16, the numbers 2 and 5 give 2 * 16 + 5 = 37. Both range
    // checks together keep the index inside the vector sized in parse_name_table().
    return std::size_t{*first} * format.second_limit + *second;
  }

  void read_line(std::string_view text, std::size_t line) {
    std::string_view rest = trim(text);
    if (rest.empty() || rest.front() == '#') return;
    if (!is_utf8(rest)) return bad(line, "not UTF-8");
    const auto k = key(rest, line);
    if (!k) return;
    // The name is all that follows the key, inner blanks included: with a one-number key, "3 Iron
    // Sword" names key 3 "Iron Sword".
    const std::string_view name = trim(rest);
    if (name.empty()) return bad(line, "no name");
    if (name.size() > kTableNameMaxBytes) return bad(line, fmt::format("the name is longer than {} bytes", kTableNameMaxBytes));
    if (has_control_character(name)) return bad(line, "the name holds a control character");
    // An empty entry marks a free key, which works only because empty names were refused above.
    // The first line for a key wins.
    if (!table.names[*k].empty()) return bad(line, "the key was given on an earlier line");
    table.names[*k] = std::string(name);
    ++table.rows;
  }
};

}  // namespace

NameTable parse_name_table(std::string_view text, const NameTableFormat& format, std::string_view file) {
  NameTableReader reader{format, file, {}};
  // Sized for every possible key up front, since read_line() indexes without a bounds check. A
  // second limit of 0 counts as 1 here, or the table would have no entries.
  reader.table.names.resize(std::size_t{format.first_limit} * (format.second_limit ? format.second_limit : 1));
  // A UTF-8 byte order mark would otherwise stick to the first line's number or '#'.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::size_t line = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    reader.read_line(text.substr(0, end), ++line);
    // The last line may lack a newline; npos + 1 would wrap to 0, remove nothing and loop forever.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  if (reader.table.skipped > kNameTableBadLinesLogged)
    ORV_LOG(warn, format.log_target, "{} {}: {} more bad lines skipped", format.what, file,
            reader.table.skipped - kNameTableBadLinesLogged);
  // A member is not moved implicitly on return, so without std::move the whole table would be
  // copied.
  return std::move(reader.table);
}

NameTable load_name_table(const std::filesystem::path& data_dir, std::string_view relative,
                          const NameTableFormat& format) {
  const std::filesystem::path path = paths::resolve_path_nocase(data_dir / relative);
  std::error_code ec;
  // With the error code, a failed query gives false instead of throwing, so a path that cannot be
  // examined counts as missing.
  if (!std::filesystem::is_regular_file(path, ec)) {
    ORV_LOG(info, format.log_target, "{}: no {} in the game data; the built-in names only", format.what, relative);
    return {};
  }
  const auto text = engine::os::read_text_file(path.string(), kNameTableMaxBytes);
  if (!text) {
    ORV_LOG(warn, format.log_target, "{} {} not read: {}; the built-in names only", format.what, relative, text.error);
    return {};
  }
  NameTable table = parse_name_table(*text, format, relative);
  ORV_LOG(info, format.log_target, "{} {}: {} names", format.what, relative, table.rows);
  return table;
}

std::string_view compiled_or_table_name(std::string_view compiled, const NameTable& table, std::size_t key) {
  // The table only fills gaps: a key with a compiled-in name ignores its row in the file.
  return compiled.empty() ? table.name(key) : compiled;
}

}  // namespace orv::shell
