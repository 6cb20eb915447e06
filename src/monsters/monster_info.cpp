/*
 * Answers what a class number looks like by joining compiled tables that are indexed while the
 * program is built. The index arrays turn a class number into a row position, so monster_info
 * needs no search: it copies the row, lets the row's kind replace some fields, then fills in the
 * name and the size. Two things come from outside the tables: the name table set at start-up, and
 * the model choices for the installed figure and the clerk. The static asserts stop the build when
 * the row file and the content file list different classes.
 */
#include "monsters/monster_info.hpp"

#include "paths/folders.hpp"
#include "paths/resolve.hpp"
#include "shell/statics.hpp"
#include "shell/switches.hpp"

#include <array>
#include <string>
#include <utility>

namespace orv::monsters {
namespace {

using Parts = std::span<const std::string_view>;

// Rows keep only a span of these arrays, and monster_info hands that span on to its callers, so
// the arrays must live for the whole run.
constexpr std::string_view kParts14[] = {"Skill/Skeleton01.bmd"};
constexpr std::string_view kParts15[] = {"Skill/Skeleton02.bmd"};
constexpr std::string_view kParts16[] = {"Skill/Skeleton03.bmd"};
constexpr std::string_view kParts236[] = {"Skill/Skeleton02.bmd"};
constexpr std::string_view kPartsGear04[] = {"Player/HelmMale04.bmd", "Player/ArmorMale04.bmd", "Player/PantMale04.bmd",
                                             "Player/GloveMale04.bmd", "Player/BootMale04.bmd"};
constexpr std::string_view kPartsGear10[] = {"Player/HelmMale10.bmd", "Player/ArmorMale10.bmd", "Player/PantMale10.bmd",
                                             "Player/GloveMale10.bmd", "Player/BootMale10.bmd"};
constexpr std::string_view kPartsGear25[] = {"Player/HelmMale25.bmd", "Player/ArmorMale25.bmd", "Player/PantMale25.bmd",
                                             "Player/GloveMale25.bmd", "Player/BootMale25.bmd"};
constexpr std::string_view kParts230[] = {"NPC/ManHead01.bmd", "NPC/ManUpper02.bmd", "NPC/ManGloves02.bmd",
                                          "NPC/ManBoots01.bmd"};
constexpr std::string_view kParts248[] = {"NPC/ManHead02.bmd", "NPC/ManUpper02.bmd", "NPC/ManGloves02.bmd",
                                          "NPC/ManBoots02.bmd"};
constexpr std::string_view kParts250[] = {"NPC/ManHead01.bmd", "NPC/ManUpper01.bmd", "NPC/ManGloves01.bmd",
                                          "NPC/ManBoots01.bmd"};
constexpr std::string_view kParts253[] = {"NPC/GirlHead01.bmd", "NPC/GirlUpper01.bmd", "NPC/GirlLower01.bmd"};
constexpr std::string_view kParts255[] = {"NPC/FemaleHead02.bmd", "NPC/FemaleUpper02.bmd", "NPC/FemaleLower02.bmd",
                                          "NPC/FemaleBoots02.bmd"};

// Tells monster_info which fields the row leaves open: Plain none, Npc the model, Hellgate the
// name, Installed the model, Clerk the whole result.
enum class RowKind : std::uint8_t { Plain, Npc, Hellgate, Installed, Clerk };

struct Row {
  std::uint16_t class_number;
  RowKind kind;
  std::string_view model;
  Parts parts;
  float scale;
};

// The row file is a list of macro calls, and each macro here turns one call into a Row. The order
// of rows does not matter, because lookups go through kRowOf and kClasses is sorted separately.
constexpr Row kRows[] = {
#define ORV_MONSTER(c, m, s) Row{c, RowKind::Plain, m, {}, s},
#define ORV_MONSTER_PARTS(c, m, p, s) Row{c, RowKind::Plain, m, Parts{p}, s},
#define ORV_MONSTER_NPC(c, s) Row{c, RowKind::Npc, {}, {}, s},
#define ORV_MONSTER_HELLGATE(c, m, s) Row{c, RowKind::Hellgate, m, {}, s},
#define ORV_MONSTER_INSTALLED(c, s) Row{c, RowKind::Installed, {}, {}, s},
#define ORV_MONSTER_CLERK(c) Row{c, RowKind::Clerk, {}, {}, 1.0f},
#include "monsters/monster_rows.inc"
#undef ORV_MONSTER
#undef ORV_MONSTER_PARTS
#undef ORV_MONSTER_NPC
#undef ORV_MONSTER_HELLGATE
#undef ORV_MONSTER_INSTALLED
#undef ORV_MONSTER_CLERK
};

struct Text {
  std::uint16_t class_number;
  std::string_view text;
};

// The content file is included three times, with one of its three macros producing output each
// time and the other two expanding to nothing. The macros must be switched in this order around
// the includes, or names, NPC models and the hellgate name would end up in each other's tables.
#define ORV_HELLGATE_NAME(n)
#define ORV_NPC_MODEL(c, m)
#define ORV_MONSTER_NAME(c, n) Text{c, n},
constexpr Text kNames[] = {
#include "monsters/monster_content.inc"
};
#undef ORV_MONSTER_NAME
#define ORV_MONSTER_NAME(c, n)
#undef ORV_NPC_MODEL
#define ORV_NPC_MODEL(c, m) Text{c, m},
constexpr Text kNpcModels[] = {
#include "monsters/monster_content.inc"
};
#undef ORV_NPC_MODEL
#define ORV_NPC_MODEL(c, m)
#undef ORV_HELLGATE_NAME
#define ORV_HELLGATE_NAME(n) n
// Here the include stands in the middle of an expression: what is left of the content file is the
// initialiser itself.
constexpr std::string_view kHellgateName =
#include "monsters/monster_content.inc"
    ;
#undef ORV_HELLGATE_NAME
#undef ORV_NPC_MODEL
#undef ORV_MONSTER_NAME


// Maps a class number to its position in rows, with -1 for no entry: if rows[0] has class 5,
// index[5] is 0. The results below are constexpr, so reaching the throw stops the build instead of
// raising anything at run time. Positions are stored in 16 signed bits, which leaves room for the
// -1.
template <std::size_t N, class T, class Key>
constexpr std::array<std::int16_t, kMonsterClassLimit> dense_index(const T (&rows)[N], Key key) {
  std::array<std::int16_t, kMonsterClassLimit> index{};
  index.fill(-1);
  for (std::size_t i = 0; i < N; ++i) {
    const std::uint16_t c = key(rows[i]);
    if (c >= kMonsterClassLimit || index[c] != -1) throw "class out of range or listed twice";
    index[c] = static_cast<std::int16_t>(i);
  }
  return index;
}

constexpr auto kRowOf = dense_index(kRows, [](const Row& r) { return r.class_number; });
constexpr auto kNameOf = dense_index(kNames, [](const Text& t) { return t.class_number; });
constexpr auto kNpcModelOf = dense_index(kNpcModels, [](const Text& t) { return t.class_number; });

// Every row has its texts in the content file, and the content file names no other class.
constexpr bool content_matches_rows() {
  // Indexing with r.class_number needs no range check, because building kRowOf has already refused
  // a class at or above the limit. Hellgate and Clerk rows must have no name entry, since their
  // names are made in code; other kinds need one, even if its text is empty.
  for (const Row& r : kRows) {
    const bool wants_name = r.kind != RowKind::Hellgate && r.kind != RowKind::Clerk;
    if (wants_name != (kNameOf[r.class_number] != -1)) return false;
    if ((r.kind == RowKind::Npc) != (kNpcModelOf[r.class_number] != -1)) return false;
  }
  for (const Text& t : kNames)
    if (kRowOf[t.class_number] == -1) return false;
  for (const Text& t : kNpcModels)
    if (kRowOf[t.class_number] == -1) return false;
  return true;
}
static_assert(content_matches_rows(), "monster_content.inc and monster_rows.inc disagree on the classes");
// Adding or removing a row means changing this number too, so a row cannot vanish from the table
// unnoticed.
static_assert(std::size(kRows) == 381);

// Walks the class numbers, not the rows, which gives ascending order whatever the order of the row
// file. The array is filled exactly, because dense_index allows a class only once.
constexpr auto kClasses = [] {
  std::array<std::uint16_t, std::size(kRows)> classes{};
  std::size_t n = 0;
  for (std::size_t c = 0; c < kMonsterClassLimit; ++c)
    if (kRowOf[c] != -1) classes[n++] = static_cast<std::uint16_t>(c);
  return classes;
}();

// The result is added to the row's scale, not multiplied: a row of scale 1.2 in class 95 ends at
// 1.25, and in class 120 at 1.3. Classes 131 to 137 lie between the two ranges of the second line
// and get nothing.
float scale_adjustment(std::uint16_t c) {
  if ((c >= 90 && c <= 99) || (c >= 111 && c <= 118)) return 0.05f;
  if ((c >= 119 && c <= 130) || (c >= 138 && c <= 143)) return 0.1f;
  return 0.0f;
}

// Never destroyed: a thread still naming monsters while the process exits reads a live table.
shell::NameTable& data_monster_names() {
  static shell::NameTable& table = *new shell::NameTable;
  return table;
}

// c must be 152 to 158, as c - 152 indexes seven entries; monster_info calls this for Hellgate
// rows only. The strings are built on the first call and kept, because the returned view points
// into them.
std::string_view hellgate_display_name(std::uint16_t c) {
  static const auto names = [] {
    std::array<std::string, 7> out;
    for (std::uint16_t i = 0; i < 7; ++i) out[i] = hellgate_name(kHellgateName, static_cast<std::uint16_t>(152 + i));
    return out;
  }();
  return names[c - 152];
}

}  // namespace

// Class 152 gives number 1 and class 158 gives 7. An empty base gives an empty result instead of a
// bare number, so monster_info can still see that the name is missing.
std::string hellgate_name(std::string_view base, std::uint16_t class_number) {
  if (base.empty()) return {};
  return std::string(base) + " " + std::to_string(static_cast<int>(class_number) - 151);
}

// The range test must come before kRowOf is read. The steps after it also depend on their order:
// the switch may replace the name or the whole result, so the table name and the size adjustment
// come last.
std::optional<MonsterInfo> monster_info(std::uint16_t c) {
  if (c >= kMonsterClassLimit || kRowOf[c] < 0) return std::nullopt;
  const Row& row = kRows[kRowOf[c]];
  MonsterInfo info{{}, row.model, row.parts, row.scale};
  if (kNameOf[c] >= 0) info.name = kNames[kNameOf[c]].text;
  switch (row.kind) {
    case RowKind::Plain: break;
    case RowKind::Npc: info.model = kNpcModels[kNpcModelOf[c]].text; break;
    case RowKind::Hellgate: info.name = hellgate_display_name(c); break;
    case RowKind::Installed: info.model = installed_model_file(); break;
    // Overwrites what was copied from the row, including the placeholder scale 1.0 of the clerk
    // macro.
    case RowKind::Clerk: info = market_clerk_look(); break;
  }
  info.name = shell::compiled_or_table_name(info.name, data_monster_names(), c);
  info.scale += scale_adjustment(c);
  return info;
}

shell::NameTable load_monster_name_table(const std::filesystem::path& data_dir) {
  return shell::load_name_table(data_dir, kMonsterNameTableFile,
                                {"orv_client::monsters", "monsters: name table",
                                 static_cast<std::uint32_t>(kMonsterClassLimit), 0});
}

void set_monster_name_table(shell::NameTable table) { data_monster_names() = std::move(table); }

void install_monster_names() { set_monster_name_table(load_monster_name_table(paths::data_dir())); }

// For 732 and 706 a looked-up scale of 1.8 gives 1.8 x 0.8 / 0.9 = 1.6. Other classes return
// before any lookup.
float monster_scale(std::uint16_t c) {
  if (c != 732 && c != 706) return 1.0f;
  auto info = monster_info(c);
  return info ? info->scale * 0.8f / 0.9f : 1.0f;
}

std::string_view installed_model_file_for(bool giant_present) {
  return giant_present ? "Monster/GlacierGiant.bmd" : "Monster/GlacierColossus.bmd";
}

std::string_view installed_model_file() { return installed_model_file_for(shell::glacier_giant_model_present()); }

// An empty look compares unequal to each word, and so does an unknown or differently cased one;
// both go on to the model test. Without the clerk's model the result is the same as for "senior".
MonsterInfo market_clerk_look_for(std::optional<std::string_view> look, bool clerk_model_present) {
  constexpr std::string_view kName = "Market Clerk";
  if (look == "trader") return {kName, "NPC/KessvaldTrader01.bmd", {}, 0.9f};
  if (look == "senior") return {kName, "NPC/NpcSenatus.bmd", {}, 1.1f};
  if (look == "supplier") return {kName, "NPC/npcpharmercy1.bmd", {}, 1.0f};
  if (clerk_model_present) return {kName, "NPC/MarketClerk.bmd", {}, 1.0f};
  return {kName, "NPC/NpcSenatus.bmd", {}, 1.1f};
}

// The view into the setting is needed only while the look is chosen; the stored result points at
// string literals.
MonsterInfo market_clerk_look() {
  static const MonsterInfo look = [] {
    const std::optional<std::string>& value = shell::orv_clerk_look();
    std::optional<std::string_view> view;
    if (value) view = *value;
    auto present = [] {
      const char* model = "NPC/MarketClerk.bmd";
      return paths::data_file_exists(paths::data_dir() / model) ||
             paths::data_file_exists(paths::overlay_dir() / model);
    };
    // When one of the three words is given, the file test is skipped, since its answer would not
    // be used.
    const bool named = view == "trader" || view == "senior" || view == "supplier";
    return market_clerk_look_for(view, !named && present());
  }();
  return look;
}

std::span<const std::uint16_t> monster_classes() { return kClasses; }

}  // namespace orv::monsters
