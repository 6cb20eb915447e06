#pragma once
// The quest data: the quest table ("Local/Eng/Quest_eng.bmd", 744-byte records, only the first 7
// used: quest numbers 0..6) and the quest dialog table ("Local/Eng/Dialog_eng.bmd", dialog n the
// 1024 bytes at 1024 n). Both are scrambled record by record with the data tables' XOR key, read
// on first use and never again; a missing file gives an empty table.
#include "orv/bytes/chain_cipher.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace orv::quest {

inline constexpr std::size_t kQuestRecordSize = 744;
inline constexpr std::size_t kQuestsUsed = 7;
inline constexpr std::size_t kDialogRecordSize = 1024;

struct QuestAct {
  std::array<std::int16_t, 4> dialogs{};  // offer, not yet, complete, done
  std::uint16_t number = 0;               // kind 2: the monster class; kind 1: the item index
  std::uint8_t kind = 0;                  // 1 bring items, 2 kill monsters (others count as 1)
  std::uint8_t group = 0;                 // the item group (kind 1)
  std::uint8_t item_level = 0;            // (kind 1)
  std::uint8_t count = 0;
  std::uint8_t condition_group = 0;
  std::array<std::uint8_t, 7> classes{};  // per base class 0..6, non-zero: the act is that class's
  friend bool operator==(const QuestAct&, const QuestAct&) = default;
};

struct QuestCondition {
  std::uint16_t min_level = 0;
  std::uint16_t max_level = 0;  // 0: no maximum
  std::uint32_t pelk = 0;
  std::uint16_t prerequisite = 0xFFFF;  // a quest that must be complete; 0xFFFF none
  std::uint16_t dialog = 0;             // shown when this condition fails
  std::uint8_t group = 255;             // the acts' condition group it belongs to; 255 always
  friend bool operator==(const QuestCondition&, const QuestCondition&) = default;
};

struct QuestDef {
  std::string name;
  std::vector<QuestAct> acts;
  std::vector<QuestCondition> conditions;
  std::uint32_t pelk_cost = 0;  // the largest pelk among the conditions
  std::uint16_t npc = 0;        // the quest giver's class
  std::uint16_t level = 0;      // the minimum level of the last condition with one in 1..999
  friend bool operator==(const QuestDef&, const QuestDef&) = default;
};

struct DialogAnswer {
  std::string text;
  std::int32_t link = 0;  // the dialog shown next; below 1 none
  std::int32_t code = 0;  // 1, 2 and 3 are actions
  friend bool operator==(const DialogAnswer&, const DialogAnswer&) = default;
};

struct QuestDialog {
  std::string text;
  std::vector<DialogAnswer> answers;
  friend bool operator==(const QuestDialog&, const QuestDialog&) = default;
};

std::vector<QuestDef> parse_quest_table(std::span<const std::uint8_t> file, const orv::bmd::XorKey& key);
// Dialog n of the file's bytes: empty for a negative number or a file too short for its record.
QuestDialog parse_quest_dialog(std::span<const std::uint8_t> file, std::int16_t n, const orv::bmd::XorKey& key);

// "Local/Eng/Quest_eng.bmd" under the data folder, read and cut into its quests; empty when the
// file cannot be read.
std::vector<QuestDef> load_quest_table(const std::filesystem::path& data_dir, const orv::bmd::XorKey& key);

// The process-wide tables, read by the first use from the data folder with "orv.data_xor_key";
// the dialog file's bytes are the game data's static (orv::tables::dialog_table_bytes).
const std::vector<QuestDef>& quest_table();
QuestDialog read_quest_record(std::int16_t n);
// Use these instead of the files; false when the table was already made (tools, tests).
bool provide_quest_tables(std::vector<QuestDef> quests, std::vector<std::uint8_t> dialog_file, orv::bmd::XorKey key);

}  // namespace orv::quest
