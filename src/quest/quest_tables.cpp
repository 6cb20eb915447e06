/*
 * Turns the two scrambled data files into quest definitions and dialog pages. The quest table is
 * parsed whole on first use and kept with its key in one process-wide cell, while a dialog page is
 * cut out, unscrambled and parsed again at each read. Both parsers unscramble a copy of one
 * record, so the source bytes stay as they were. Tables of a caller's own have to be provided
 * before the first read, since the cell is filled once.
 */
#include "quest/quest_tables.hpp"

#include "engine/os/once_cell.hpp"
#include "orv/tables/data_statics.hpp"
#include "orv/text.hpp"
#include "paths/folders.hpp"
#include "paths/resolve.hpp"

#include <algorithm>
#include <optional>

namespace orv::quest {
namespace {

// Low byte first: 0x34 0x12 gives 0x1234. The caller must keep at + 1 inside the span.
std::uint16_t le16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
// Each byte is widened before its shift, so a top byte of 0x80 or more never lands in the sign bit
// of an int.
std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) {
  return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 | std::uint32_t{b[at + 3]} << 24;
}

std::string field_text(std::span<const std::uint8_t> field) { return orv::lossy_utf8(orv::until_nul(field)); }

// Needs a whole unscrambled record. Sixteen act slots of 24 bytes start at 38 and sixteen
// condition slots of 20 bytes at 424, which ends exactly at 744; clamping both counts to 16
// therefore keeps each slot inside the record.
QuestDef parse_record(std::span<const std::uint8_t> r) {
  QuestDef q;
  const std::size_t acts = std::min<std::size_t>(le16(r, 0), 16);
  const std::size_t conditions = std::min<std::size_t>(le16(r, 2), 16);
  q.npc = le16(r, 4);
  q.name = field_text(r.subspan(6, 32));
  for (std::size_t i = 0; i < acts; ++i) {
    const std::span<const std::uint8_t> e = r.subspan(38 + 24 * i, 24);
    QuestAct a;
    a.kind = e[1];
    // The bytes from 2 on depend on the kind: kind 1 has one-byte fields there, the others one
    // 16-bit number, and for those group and item_level stay 0.
    if (a.kind == 1) {
      a.group = e[2];
      a.number = e[4];
      a.item_level = e[5];
    } else {
      a.number = le16(e, 2);
    }
    a.count = e[6];
    a.condition_group = e[7];
    std::copy_n(e.begin() + 8, 7, a.classes.begin());
    // The cast makes 0xFFFF into -1, and parse_quest_dialog answers a negative number with an
    // empty page.
    for (std::size_t d = 0; d < 4; ++d) a.dialogs[d] = static_cast<std::int16_t>(le16(e, 16 + 2 * d));
    q.acts.push_back(a);
  }
  for (std::size_t i = 0; i < conditions; ++i) {
    const std::span<const std::uint8_t> e = r.subspan(424 + 20 * i, 20);
    QuestCondition c;
    c.group = e[1];
    c.prerequisite = le16(e, 2);
    c.min_level = le16(e, 4);
    c.max_level = le16(e, 6);
    c.pelk = le32(e, 12);
    c.dialog = le16(e, 16);
    q.pelk_cost = std::max(q.pelk_cost, c.pelk);
    // The last usable minimum wins, not the largest: 220, 150, 0 leaves 150.
    if (c.min_level >= 1 && c.min_level <= 999) q.level = c.min_level;
    q.conditions.push_back(c);
  }
  return q;
}

struct Tables {
  std::vector<QuestDef> quests;
  // The dialog file's bytes when a tool or test hands them over; otherwise the process-wide copy
  // of the game data's file (orv::tables::dialog_table_bytes).
  std::optional<std::vector<std::uint8_t>> provided_dialogs;
  orv::bmd::XorKey key{};
};

// Without a configured key the result is an empty table, and the cell keeps it: a key set later is
// not picked up.
Tables load_configured_tables() {
  Tables t;
  const auto key = orv::bmd::data_xor_key_from_settings();
  if (!key) return t;
  t.key = *key;
  t.quests = load_quest_table(paths::data_dir(), *key);
  return t;
}

// A function-local static is constructed at the first call, so the order in which other statics
// start does not matter.
engine::OnceCell<Tables>& tables_cell() {
  static engine::OnceCell<Tables> cell;
  return cell;
}

const Tables& tables() { return tables_cell().get_or_init(load_configured_tables); }

}  // namespace

std::vector<QuestDef> parse_quest_table(std::span<const std::uint8_t> file, const orv::bmd::XorKey& key) {
  std::vector<QuestDef> out;
  // Only whole records count: 1500 bytes give two, and the 12 left over are ignored.
  const std::size_t records = std::min(file.size() / kQuestRecordSize, kQuestsUsed);
  std::vector<std::uint8_t> r(kQuestRecordSize);
  for (std::size_t n = 0; n < records; ++n) {
    std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(n * kQuestRecordSize), kQuestRecordSize, r.begin());
    orv::bmd::xor3(r, key);
    out.push_back(parse_record(r));
  }
  return out;
}

QuestDialog parse_quest_dialog(std::span<const std::uint8_t> file, std::int16_t n, const orv::bmd::XorKey& key) {
  QuestDialog d;
  if (n < 0) return d;
  // Dialog 2 starts at 2048 and needs a file of at least 3072 bytes.
  const std::size_t at = kDialogRecordSize * static_cast<std::size_t>(n);
  if (file.size() < at + kDialogRecordSize) return d;
  std::vector<std::uint8_t> r(file.begin() + static_cast<std::ptrdiff_t>(at),
                              file.begin() + static_cast<std::ptrdiff_t>(at + kDialogRecordSize));
  orv::bmd::xor3(r, key);
  d.text = field_text(std::span<const std::uint8_t>(r).subspan(0, 300));
  const auto count = static_cast<std::int32_t>(le32(r, 300));
  // The count is read as signed and clamped, so 0xFFFFFFFF gives no answers and 12 gives ten. Ten
  // is what fits: links from 304, codes from 344, and texts from 384 up to 1024.
  const std::size_t answers = static_cast<std::size_t>(std::clamp(count, 0, 10));
  for (std::size_t k = 0; k < answers; ++k)
    d.answers.push_back({field_text(std::span<const std::uint8_t>(r).subspan(384 + 64 * k, 64)),
                         static_cast<std::int32_t>(le32(r, 304 + 4 * k)), static_cast<std::int32_t>(le32(r, 344 + 4 * k))});
  return d;
}

const std::vector<QuestDef>& quest_table() { return tables().quests; }

std::vector<QuestDef> load_quest_table(const std::filesystem::path& data_dir, const orv::bmd::XorKey& key) {
  const paths::FileBytes file = paths::resolve_data_file(data_dir / "Local/Eng/Quest_eng.bmd");
  return file.ok() ? parse_quest_table(file.bytes, key) : std::vector<QuestDef>{};
}

QuestDialog read_quest_record(std::int16_t n) {
  const Tables& t = tables();
  // Provided bytes win even when they are empty; every page is then empty too, and the game's file
  // is not consulted.
  return parse_quest_dialog(t.provided_dialogs ? *t.provided_dialogs : orv::tables::dialog_table_bytes(), n, t.key);
}

bool provide_quest_tables(std::vector<QuestDef> quests, std::vector<std::uint8_t> dialog_file, orv::bmd::XorKey key) {
  return tables_cell().set(Tables{std::move(quests), std::move(dialog_file), key});
}

}  // namespace orv::quest
