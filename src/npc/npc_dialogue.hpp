#pragma once
// The NPC dialogue tables: for a key the numbers of the words an NPC window shows
// ("Local/NPCDialogue.bmd"), and the words by number ("Local/Eng/QuestWords_eng.bmd"). Both are
// scrambled with the data tables' XOR key, built together on first use and never rebuilt; a
// missing file leaves its table empty.
#include "orv/bytes/chain_cipher.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace orv::npc {

inline constexpr std::size_t kDialogueRecordSize = 88;

using DialogueEntries = std::unordered_map<std::uint32_t, std::vector<std::int32_t>>;  // key -> 21 values
using DialogueWords = std::unordered_map<std::uint32_t, std::string>;

struct NpcDialogueTables {
  DialogueEntries entries;
  DialogueWords words;
};

// Whole 88-byte records of 22 little-endian i32 (the key, then the entry), each unscrambled from
// its own first byte; a shorter tail is ignored and a later key wins.
DialogueEntries parse_npc_dialogue_file(std::span<const std::uint8_t> file, const orv::bmd::XorKey& key);
// Records of a u32 number, an i16 length L (below 1: empty) and L text bytes; the 6-byte head and
// the text are unscrambled each from its own first byte, the text is UTF-8 with invalid sequences
// replaced and its trailing NULs dropped. A record running past the end ends the reading.
DialogueWords parse_quest_words_file(std::span<const std::uint8_t> file, const orv::bmd::XorKey& key);

// Both tables read afresh from the data folder with the "orv.data_xor_key" setting; a missing or
// unreadable file leaves its table empty, without a word.
NpcDialogueTables read_npc_dialogue_tables();
// The process-wide pair, read by the first look-up from the data folder with the
// "orv.data_xor_key" setting.
const NpcDialogueTables& npc_dialogue_tables();
// Uses `tables` as the process-wide pair; false when it was already made (tools, tests).
bool provide_npc_dialogue_tables(NpcDialogueTables tables);

const std::vector<std::int32_t>* dialogue_entry(std::uint32_t key);
std::optional<std::string> dialogue_word(std::uint32_t number);

}  // namespace orv::npc
