#pragma once
// The built-in monster and NPC table. The server names every figure by a class number only;
// which model file shows it, with which extra part files and at what size, is compiled in. The
// display names the compiled rows leave empty come from the game data's monster name table
// (kMonsterNameTableFile, "class name" lines, see shell/name_table.hpp), read once at start-up.
#include "shell/name_table.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orv::monsters {

// One past the largest class number any built-in table has a row for (1173).
inline constexpr std::size_t kMonsterClassLimit = 1174;

struct MonsterInfo {
  std::string_view name;                   // display name (empty until the content is supplied)
  std::string_view model;                  // relative to the game-data folder
  std::span<const std::string_view> parts; // further model files drawn with `model`
  float scale = 1.0f;
};

inline constexpr std::string_view kMonsterNameTableFile = "Local/monster_names.txt";

// The monster name table in the given game-data folder (empty when the file is missing or bad).
shell::NameTable load_monster_name_table(const std::filesystem::path& data_dir);
// The table monster_info takes a name from where the compiled row's name is empty. Set it before
// the systems run: it is read without a lock.
void set_monster_name_table(shell::NameTable table);
// Reads the table of the game-data folder and sets it; the program calls it once at start-up.
void install_monster_names();

// The row of a class, its scale adjusted by class range; nothing for an unlisted class. Constant
// apart from class 706 (installed_model_file) and 708 (market_clerk_look). An empty compiled
// name is taken from the monster name table. Never allocates.
std::optional<MonsterInfo> monster_info(std::uint16_t class_number);

// The size factor effects use: 1.0, except for classes 732 and 706, which give their row's
// scale x 0.8 / 0.9.
float monster_scale(std::uint16_t class_number);

// Class 706's model: the newer "Monster/GlacierGiant.bmd" when it is installed (looked for once
// per run, in the game data and then the overlay), else the older "Monster/GlacierColossus.bmd".
std::string_view installed_model_file();
std::string_view installed_model_file_for(bool giant_present);

// The market clerk (class 708) as ORV_CLERK_LOOK asks: "trader", "senior", "supplier", or
// otherwise the clerk's own model when the game data or overlay has it. Decided once per run.
MonsterInfo market_clerk_look();
// The same decision over given inputs.
MonsterInfo market_clerk_look_for(std::optional<std::string_view> clerk_look, bool clerk_model_present);

// Every class number that has a row, ascending.
std::span<const std::uint16_t> monster_classes();

// The name the seven hellgate classes show: base name, a space and class - 151 (empty while the
// base name is).
std::string hellgate_name(std::string_view base, std::uint16_t class_number);

}  // namespace orv::monsters
