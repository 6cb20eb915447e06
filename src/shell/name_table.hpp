#pragma once
// Display names by number, read from a plain text file of the game data: the item names by kind
// and the monster names by class. The compiled-in tables name only some rows; a name table
// supplies the rest. The file is read once at start-up; afterwards a lookup is one index into a
// vector that never changes, so per-frame callers may ask it freely.
//
// The format (UTF-8): one row a line, the key's numbers in decimal, then the name, separated by
// spaces or tabs ("14 3 Healing Potion" for a two-number key, "275 Xelvorn" for one). The name is
// the rest of the line without blanks at its ends. Blank lines and lines starting with '#' are
// skipped. A bad line (a number missing or out of range, no name, a name too long, not UTF-8 or
// with control characters, a key given before) is logged and skipped.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orv::shell {

// A file larger than this is not read (the table stays empty).
inline constexpr std::size_t kNameTableMaxBytes = 1u << 20;
// A longer name makes its line bad.
inline constexpr std::size_t kTableNameMaxBytes = 96;
// Bad lines logged one by one; beyond them one line counts the rest.
inline constexpr std::size_t kNameTableBadLinesLogged = 10;

struct NameTableFormat {
  std::string_view log_target;  // the reading module's log target
  std::string_view what;        // "item name table", named in the log lines
  std::uint32_t first_limit = 0;   // the first number is below this
  std::uint32_t second_limit = 0;  // the second number is below this; 0: the key is one number
};

struct NameTable {
  std::vector<std::string> names;  // by key (first x second_limit + second); empty: no row
  std::size_t rows = 0;            // rows taken
  std::size_t skipped = 0;         // bad lines skipped

  std::string_view name(std::size_t key) const {
    return key < names.size() ? std::string_view(names[key]) : std::string_view{};
  }
};

// The rows of a table's text; bad lines are logged under `file` and skipped.
NameTable parse_name_table(std::string_view text, const NameTableFormat& format, std::string_view file);

// The table in data_dir / relative (matched case-insensitively). A missing file gives an empty
// table and one info line; a file that cannot be read or is larger than kNameTableMaxBytes gives
// an empty table and a warning.
NameTable load_name_table(const std::filesystem::path& data_dir, std::string_view relative,
                          const NameTableFormat& format);

// The name a table row shows: the compiled-in name when it has one, else the table's.
std::string_view compiled_or_table_name(std::string_view compiled, const NameTable& table, std::size_t key);

}  // namespace orv::shell
