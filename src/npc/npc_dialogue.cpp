/*
 * Reads two scrambled files into hash maps and serves look-ups from one shared pair. The first
 * look-up builds that pair through a once-only cell, unless a caller has already provided one. The
 * parsers take plain bytes and a key, so they work without the data folder.
 */
#include "npc/npc_dialogue.hpp"

#include "engine/os/once_cell.hpp"
#include "orv/text.hpp"
#include "paths/folders.hpp"
#include "paths/resolve.hpp"

#include <array>

namespace orv::npc {
namespace {

// Does not check the range: four bytes from `at` must exist.
std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) {
  return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 | std::uint32_t{b[at + 3]} << 24;
}

std::vector<std::uint8_t> read_table(std::string_view relative) {
  paths::FileBytes file = paths::resolve_data_file(paths::data_dir() / relative);
  return file.ok() ? std::move(file.bytes) : std::vector<std::uint8_t>{};
}

engine::OnceCell<NpcDialogueTables>& tables_cell() {
  static engine::OnceCell<NpcDialogueTables> cell;
  return cell;
}

}  // namespace

NpcDialogueTables read_npc_dialogue_tables() {
  NpcDialogueTables tables;
  const auto key = orv::bmd::data_xor_key_from_settings();
  // Without a key both tables stay empty, for the rest of the process if this was the first
  // look-up.
  if (!key) return tables;
  tables.entries = parse_npc_dialogue_file(read_table("Local/NPCDialogue.bmd"), *key);
  tables.words = parse_quest_words_file(read_table("Local/Eng/QuestWords_eng.bmd"), *key);
  return tables;
}

DialogueEntries parse_npc_dialogue_file(std::span<const std::uint8_t> file, const orv::bmd::XorKey& key) {
  DialogueEntries entries;
  std::array<std::uint8_t, kDialogueRecordSize> record{};
  // The subtraction cannot wrap, because `at` advances only past a record that fits. Of 200 bytes,
  // records at 0 and 88 are read and 24 are left over.
  for (std::size_t at = 0; file.size() - at >= kDialogueRecordSize; at += kDialogueRecordSize) {
    std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(at), kDialogueRecordSize, record.begin());
    orv::bmd::xor3(record, key);
    std::vector<std::int32_t> values;
    for (std::size_t v = 1; v < kDialogueRecordSize / 4; ++v) values.push_back(static_cast<std::int32_t>(le32(record, 4 * v)));
    entries.insert_or_assign(le32(record, 0), std::move(values));
  }
  return entries;
}

DialogueWords parse_quest_words_file(std::span<const std::uint8_t> file, const orv::bmd::XorKey& key) {
  DialogueWords words;
  std::size_t at = 0;
  while (file.size() - at >= 6) {
    std::array<std::uint8_t, 6> head{};
    std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(at), head.size(), head.begin());
    orv::bmd::xor3(head, key);
    const std::uint32_t number = le32(head, 0);
    const auto length = static_cast<std::int16_t>(head[4] | head[5] << 8);
    // The length is signed: bytes FF FF give -1, so no text is read, yet the number is still
    // stored with an empty word.
    const std::size_t size = length < 1 ? 0 : static_cast<std::size_t>(length);
    at += head.size();
    // Records read so far are kept.
    if (file.size() - at < size) break;  // the record runs past the end
    std::vector<std::uint8_t> text(file.begin() + static_cast<std::ptrdiff_t>(at),
                                   file.begin() + static_cast<std::ptrdiff_t>(at + size));
    orv::bmd::xor3(text, key);
    at += size;
    std::string decoded = orv::lossy_utf8(text);
    while (!decoded.empty() && decoded.back() == '\0') decoded.pop_back();
    words.insert_or_assign(number, std::move(decoded));
  }
  return words;
}

const NpcDialogueTables& npc_dialogue_tables() { return tables_cell().get_or_init(read_npc_dialogue_tables); }

// Has to come before the first look-up to take effect.
bool provide_npc_dialogue_tables(NpcDialogueTables tables) { return tables_cell().set(std::move(tables)); }

// Null for an unknown key. The pointer stays valid because the shared tables are not rebuilt.
const std::vector<std::int32_t>* dialogue_entry(std::uint32_t key) {
  const DialogueEntries& entries = npc_dialogue_tables().entries;
  const auto it = entries.find(key);
  return it == entries.end() ? nullptr : &it->second;
}

// An empty result means an unknown number, unlike a known word that is empty.
std::optional<std::string> dialogue_word(std::uint32_t number) {
  const DialogueWords& words = npc_dialogue_tables().words;
  const auto it = words.find(number);
  if (it == words.end()) return std::nullopt;
  return it->second;
}

}  // namespace orv::npc
