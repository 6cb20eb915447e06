/*
 * Turns the rows of item_defs.inc into a constant array through macros, and builds at compile time
 * an index from kind key to row number, so finding a row takes a range check and an index read.
 * item_def copies the row it finds and settles the name last, against one shared name table. That
 * table is filled by load_item_name_table followed by set_item_name_table, which takes no lock and
 * so must run before other threads ask for definitions.
 */
#include "items/item_def.hpp"

#include "items/item.hpp"

#include <cstddef>
#include <utility>

namespace orv::items {
namespace {

struct DefRow {
  std::uint8_t group;
  std::uint16_t index;
  bool placeholder;
  ItemDef def;
};

constexpr DefRow kRows[] = {
#define ORV_ITEM_DEF(g, i, name, dmin, dmax, str, agi, ene, vit, cmd, rlevel, level, dur, mdur, aspd, mpow, def, \
                     drate, mspd, skill, classes, res, wing, bonus, two)                                      \
  DefRow{g, i, false,                                                                                            \
         ItemDef{name, dmin, dmax, str, agi, ene, vit, cmd, rlevel, level, dur, mdur, aspd, mpow, def, drate,   \
                 mspd, skill, classes, res, wing, bonus, two}},
#define ORV_ITEM_PLACEHOLDER(g, i) DefRow{g, i, true, ItemDef{}},
#define ORV_CLASSES(...) std::array<std::uint8_t, 7>{__VA_ARGS__}
#define ORV_RESIST(...) std::array<std::uint8_t, 7>{__VA_ARGS__}
#include "items/item_defs.inc"
#undef ORV_ITEM_DEF
#undef ORV_ITEM_PLACEHOLDER
#undef ORV_CLASSES
#undef ORV_RESIST
};

// Row number of each kind key, -1 where the kind has no definition.
constexpr auto kRowOf = [] {
  std::array<std::int16_t, kItemGroups * kKindsPerGroup> index{};
  index.fill(-1);
  for (std::size_t r = 0; r < std::size(kRows); ++r) {
    const DefRow& row = kRows[r];
    // Evaluated by the compiler, so a throw here is a build error: a row with a bad or repeated
    // key cannot reach a running program.
    if (row.group >= kItemGroups || row.index >= kKindsPerGroup) throw "item kind out of range";
    const std::uint32_t key = item_kind_key(row.group, row.index);
    if (index[key] != -1) throw "item kind defined twice";
    index[key] = static_cast<std::int16_t>(r);
  }
  return index;
}();

// Adding or removing a row in item_defs.inc means changing this count too; placeholder rows are
// included.
static_assert(std::size(kRows) == 949);

// Never destroyed: a thread still naming items while the process exits reads a live table.
shell::NameTable& data_item_names() {
  static shell::NameTable& table = *new shell::NameTable;
  return table;
}

const DefRow* row_of(std::uint8_t group, std::uint16_t index) {
  // Checked before the key is made, since kRowOf holds only kItemGroups * kKindsPerGroup entries.
  if (group >= kItemGroups || index >= kKindsPerGroup) return nullptr;
  const std::int16_t r = kRowOf[item_kind_key(group, index)];
  return r < 0 ? nullptr : &kRows[r];
}

}  // namespace

std::optional<ItemDef> item_def(std::uint8_t group, std::uint16_t index) {
  const DefRow* row = row_of(group, index);
  if (!row) return std::nullopt;
  // A copy, because kRows is constant and the name may be replaced.
  ItemDef def = row->def;
  def.name = shell::compiled_or_table_name(def.name, data_item_names(), item_kind_key(group, index));
  return def;
}

shell::NameTable load_item_name_table(const std::filesystem::path& data_dir) {
  return shell::load_name_table(data_dir, kItemNameTableFile,
                                {"orv_client::items", "items: name table", static_cast<std::uint32_t>(kItemGroups),
                                 static_cast<std::uint32_t>(kKindsPerGroup)});
}

void set_item_name_table(shell::NameTable table) { data_item_names() = std::move(table); }

bool item_def_is_placeholder(std::uint8_t group, std::uint16_t index) {
  const DefRow* row = row_of(group, index);
  return row && row->placeholder;
}

std::size_t item_def_count() { return std::size(kRows); }

}  // namespace orv::items
