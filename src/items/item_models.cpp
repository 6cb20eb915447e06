/*
 * Maps an item's group and index to a model file and a size in bag cells, then adjusts model and
 * pose for copies at certain levels. The table is built once, on first use: patterned groups make
 * their paths from the index, groups 12 to 14 come from an explicit list, and build_model_table
 * merges both and adds the cell sizes. Lookups by kind read that table; lookups by item first scan
 * the small level tables and then fall back to the kind. The only state that changes afterwards is
 * the pose source, an atomic function pointer.
 */
#include "items/item_models.hpp"

#include <atomic>
#include <string>
#include <utility>
#include <vector>

namespace orv::items {
namespace {

// Both ends belong to the range, so {16, 16} stands for the single index 16.
struct Range {
  std::uint16_t first;
  std::uint16_t last;
};

bool in(std::uint16_t i, std::initializer_list<Range> ranges) {
  for (Range r : ranges)
    if (i >= r.first && i <= r.last) return true;
  return false;
}

// Pads below ten only: 9 gives "09", 10 gives "10", and 100 would give three digits.
std::string two_digits(unsigned n) { return n < 10 ? "0" + std::to_string(n) : std::to_string(n); }

struct Size {
  std::uint8_t w, h;
};

// Cell sizes by group and index, for indices that have a model.
Size cell_size(std::uint8_t g, std::uint16_t i) {
  // Within a group the tests run from top to bottom and the last return takes what is left, so an
  // index listed nowhere still gets a size. build_model_table asks only for kinds that have a
  // path, which is why the remainder needs no check of its own. In group 4, index 9 stops at the
  // second test with 2 by 2, while index 5 passes them all and gets 2 by 4.
  switch (g) {
    case 0:
      if (in(i, {{0, 0}, {32, 35}})) return {1, 2};
      if (in(i, {{1, 8}, {13, 14}})) return {1, 3};
      if (in(i, {{16, 16}, {19, 20}, {22, 22}, {26, 28}})) return {1, 4};
      if (in(i, {{9, 9}, {11, 12}, {15, 15}, {18, 18}})) return {2, 3};
      return {2, 4};  // 10, 17, 21, 23-25, 31
    case 1: return i <= 4 ? Size{1, 3} : Size{2, 3};
    case 2:
      if (in(i, {{0, 2}, {7, 9}, {16, 16}})) return {1, 3};
      if (in(i, {{10, 15}, {17, 18}})) return {1, 4};
      if (in(i, {{3, 4}})) return {2, 3};
      return {2, 4};  // 5-6
    case 3: return {2, 4};
    case 4:
      if (i == 7 || i == 15) return {1, 1};
      if (in(i, {{8, 10}})) return {2, 2};
      if (in(i, {{0, 3}, {11, 14}, {18, 19}})) return {2, 3};
      return {2, 4};  // 4-6, 16-17, 20-24
    case 5:
      if (in(i, {{21, 23}})) return {1, 2};
      if (i == 0) return {1, 3};
      if (in(i, {{1, 2}})) return {2, 3};
      if (in(i, {{3, 4}, {7, 8}})) return {2, 4};
      return {1, 4};  // 5-6, 9-20, 30-31, 33-34, 36
    case 6: return in(i, {{14, 15}}) ? Size{2, 3} : Size{2, 2};
    case 7: case 9: case 10: case 11: return {2, 2};
    case 8:
      // The list names the shorter 2 by 2 pieces; a new index in this group becomes 2 by 3 unless
      // it is added here.
      return in(i, {{0, 0}, {2, 4}, {6, 6}, {8, 14}, {19, 19}, {24, 24}, {39, 44}, {49, 50}}) ? Size{2, 2}
                                                                                               : Size{2, 3};
    case 12:
      if (in(i, {{21, 24}, {35, 35}, {48, 48}})) return {1, 2};
      if (i == 130 || i == 135) return {2, 2};
      if (in(i, {{40, 40}, {49, 50}})) return {2, 3};
      if (in(i, {{0, 0}, {131, 134}})) return {3, 2};
      if (i == 5) return {3, 3};
      if (i == 6 || i == 41) return {4, 2};
      if (in(i, {{36, 39}, {42, 43}})) return {4, 3};
      if (i == 2) return {5, 2};
      // Width comes first: indices 1, 3 and 4 are five cells across and three down.
      if (in(i, {{1, 1}, {3, 4}})) return {5, 3};
      return {1, 1};  // 7-19, 30-34, 44-47, 60-65, 70-74, 100-129, 136-143
    case 13:
      if (in(i, {{14, 14}, {16, 17}, {19, 19}, {50, 50}, {52, 53}})) return {1, 2};
      if (in(i, {{18, 18}, {29, 29}, {36, 37}, {51, 51}})) return {2, 2};
      if (i == 30) return {2, 3};
      // Catches the rest of the group, so a new kind larger than one cell needs a line above.
      return {1, 1};
    case 14: return in(i, {{9, 10}, {24, 24}, {46, 48}, {66, 68}, {85, 85}, {90, 90}}) ? Size{1, 2} : Size{1, 1};
    case 15: return {1, 2};
    default: return {1, 1};
  }
}

// Armour parts (groups 7 to 11) share their exceptions, with the part's word in the name.
std::optional<std::string> armour_path(std::string_view part, std::uint16_t i) {
  // The three runs restart their numbering at 01 by subtracting one less than their first index:
  // 10 - 9, 29 - 28 and 34 - 33 each give 1. Elsewhere the number is the index plus one, so index
  // 0 gives 01. No index is refused here; patterned_path checks the range before it calls.
  const std::string p(part);
  if (in(i, {{10, 14}})) return "Player/" + p + "Lunethe" + two_digits(i - 9) + ".bmd";
  if (i == 19) return "Player/" + p + "MaleTest20.bmd";
  if (in(i, {{29, 33}})) return "Player/HDK_" + p + "Male" + two_digits(i - 28) + ".bmd";
  if (in(i, {{34, 38}})) return "Player/CW_" + p + "Male" + two_digits(i - 33) + ".bmd";
  return "Player/" + p + "Male" + two_digits(i + 1u) + ".bmd";
}

// The model path of a patterned group (0 to 11 and 15); nothing for an index without a row.
std::optional<std::string> patterned_path(std::uint8_t g, std::uint16_t i) {
  // File numbers start at 1 where indices start at 0: index 3 with the stem Axe gives
  // Item/Axe04.bmd.
  auto pattern = [&](std::string_view stem) { return "Item/" + std::string(stem) + two_digits(i + 1u) + ".bmd"; };
  switch (g) {
    case 0:
      // The range has to be settled before the switch, because the default case would make up a
      // path for whatever index reaches it. Indices 29 and 30 are a gap and get no model.
      if (!in(i, {{0, 28}, {31, 35}})) return std::nullopt;
      switch (i) {
        // The pattern would give Sword21 with a capital, so this spelling has to be written out;
        // the next case is alike.
        case 20: return "Item/sword21.bmd";
        case 21: return "Item/sword22.bmd";
        case 22: return "Item/HDK_Sword.bmd";
        case 23: return "Item/HDK_Sword2.bmd";
        case 24: return "Item/CW_Sword.bmd";
        case 25: return "Item/CW_Sword2.bmd";
        // An underscore and an unpadded number set these apart from the pattern: 26 gives
        // Item/Sword_27.bmd.
        case 26: case 27: case 28: return "Item/Sword_" + std::to_string(i + 1) + ".bmd";
        default: return pattern("Sword");
      }
    // The explicit std::optional gives the conditional a common type, which a string and
    // std::nullopt do not have.
    case 1: return i <= 8 ? std::optional(pattern("Axe")) : std::nullopt;
    case 2:
      if (i > 18) return std::nullopt;
      switch (i) {
        case 13: return "Item/saint.bmd";
        case 14: return "Item/HDK_Mace.bmd";
        case 15: return "Item/CW_Mace.bmd";
        case 16: return "Item/Mace_17.bmd";
        case 17: return "Item/Mace_18.bmd";
        case 18: return "Item/gamble_safter01.bmd";
        default: return pattern("Mace");
      }
    case 3:
      if (i > 11) return std::nullopt;
      if (i == 10) return "Item/spear11.bmd";
      if (i == 11) return "Item/gamble_scyder01.bmd";
      return pattern("Spear");
    case 4:
      if (i > 24) return std::nullopt;
      // These count from 1 again, so 8 gives CrossBow01 and 14 gives CrossBow07. Indices 16 and 19
      // below are CrossBow files too, but numbered index plus one, so they cannot join this range.
      if (in(i, {{8, 14}})) return "Item/CrossBow" + two_digits(i - 7u) + ".bmd";
      switch (i) {
        case 7: return "Item/Arrows01.bmd";
        case 15: return "Item/Arrows02.bmd";
        case 16: return "Item/CrossBow17.bmd";
        case 19: return "Item/CrossBow20.bmd";
        // One lower than the pattern, which would give Bow21 for index 20.
        case 20: return "Item/Bow20.bmd";
        case 21: return "Item/HDK_Bow.bmd";
        case 22: return "Item/CW_Bow.bmd";
        case 23: return "Item/Bow_24.bmd";
        case 24: return "Item/gamblebow.bmd";
        default: return pattern("Bow");
      }
    case 5:
      // Indices 24 to 29, 32 and 35 are gaps without a model.
      if (!in(i, {{0, 23}, {30, 31}, {33, 34}, {36, 36}})) return std::nullopt;
      switch (i) {
        case 12: return "Item/HDK_Staff.bmd";
        case 13: return "Item/CW_Staff.bmd";
        case 21: return "Item/Book_of_Quorveth.bmd";
        case 22: return "Item/Book_of_Brannoc.bmd";
        case 23: return "Item/Book_of_Ulmereth.bmd";
        case 30: return "Item/Staff_31.bmd";
        case 31: return "Item/Staff_32.bmd";
        case 33: return "Item/gamble_wand.bmd";
        case 34: return "Item/gamble_stick.bmd";
        case 36: return "Item/Zozadurezus.bmd";
        default: return pattern("Staff");
      }
    case 6:
      if (i > 21) return std::nullopt;
      if (i == 15) return "Item/shield16.bmd";
      if (i == 16) return "Item/shield17.bmd";
      if (in(i, {{17, 20}})) return "Item/Shield_" + std::to_string(i + 1) + ".bmd";
      if (i == 21) return "Item/crosssheild.bmd";
      return pattern("Shield");
    case 7:
      // Helms have gaps the other parts lack: 15, 20, 23, 32, 37, 47 and 48 get no model, although
      // the same indices have one in groups 8 to 11.
      if (!in(i, {{0, 14}, {16, 19}, {21, 22}, {24, 31}, {33, 36}, {38, 46}, {49, 52}, {59, 61}, {73, 73}}))
        return std::nullopt;
      return armour_path("Helm", i);
    case 8: return in(i, {{0, 52}, {59, 61}, {73, 73}}) ? armour_path("Armor", i) : std::nullopt;
    case 9:
      if (!in(i, {{0, 52}, {59, 61}, {73, 73}})) return std::nullopt;
      // Caught before armour_path, which would give PantMale19 without the prefix.
      if (i == 18) return "Player/t_PantMale19.bmd";
      return armour_path("Pant", i);
    // Gloves stop at 52: the indices 59 to 61 and 73 that the other four parts have get nothing
    // here.
    case 10: return i <= 52 ? armour_path("Glove", i) : std::nullopt;
    case 11: return in(i, {{0, 52}, {59, 61}, {73, 73}}) ? armour_path("Boot", i) : std::nullopt;
    case 15:
      if (!in(i, {{0, 24}, {26, 36}})) return std::nullopt;
      if (in(i, {{19, 24}, {26, 27}, {30, 36}})) return "Item/rollofpaper.bmd";
      // Index 17 reaches the same file through the pattern, so three kinds share Book18.
      if (i == 28 || i == 29) return "Item/Book18.bmd";
      return pattern("Book");
    default: return std::nullopt;
  }
}

// One kind with its own copy of the path, so that build_model_table can move the string into the
// table.
struct Listed {
  std::uint8_t group;
  std::uint16_t index;
  std::string path;
};

// Groups 12 to 14: every file with the indices that use it.
class UnpatternedRows {
 public:
  std::vector<Listed> rows;

  // Takes a list because several kinds may share one file; each index gets its own row. Duplicates
  // are not looked for here, as build_model_table settles those.
  void add(std::uint8_t g, std::string path, std::initializer_list<std::uint16_t> indices) {
    for (std::uint16_t i : indices) rows.push_back({g, i, path});
  }
  // prefix + NN + suffix for indices first..last, NN counting from number.
  void numbered(std::uint8_t g, std::string_view prefix, unsigned number, std::uint16_t first, std::uint16_t last,
                std::string_view suffix = ".bmd") {
    // With prefix Item/Gem, number 10 and indices 16 to 19, the offset i - first runs from 0 to 3
    // and gives Gem10 to Gem13.
    for (std::uint16_t i = first; i <= last; ++i)
      rows.push_back({g, i, std::string(prefix) + two_digits(number + (i - first)) + std::string(suffix)});
  }
  // Same as numbered but without the padding: number 1 over indices 32 to 37 gives FR_1 to FR_6,
  // where numbered would give FR_01.
  void numbered_plain(std::uint8_t g, std::string_view prefix, unsigned number, std::uint16_t first,
                      std::uint16_t last, std::string_view suffix = ".bmd") {
    for (std::uint16_t i = first; i <= last; ++i)
      rows.push_back({g, i, std::string(prefix) + std::to_string(number + (i - first)) + std::string(suffix)});
  }
};

std::vector<Listed> unpatterned_rows() {
  UnpatternedRows t;
  // Group 12: wings, orbs, jewels, skill scrolls, seeds and spheres, gift boxes.
  t.numbered(12, "Item/Wing", 1, 0, 6);
  t.numbered(12, "Item/Gem", 1, 7, 14);
  // Index 12 gets Gem06 as well, from the numbered run above.
  t.add(12, "Item/Gem06.bmd", {44, 45, 46, 47});
  t.add(12, "Item/Jewel15.bmd", {15, 141});
  t.numbered(12, "Item/Gem", 10, 16, 19);
  t.add(12, "Item/skillScroll.bmd", {21, 22, 23, 24, 35, 48});
  t.add(12, "Item/Jewel01.bmd", {30});
  t.add(12, "Item/Jewel02.bmd", {31});
  t.add(12, "Item/giftbox_r.bmd", {32});
  t.add(12, "Item/giftbox_g.bmd", {33});
  t.add(12, "Item/giftbox_b.bmd", {34});
  t.numbered(12, "Item/wing", 8, 36, 39);
  t.add(12, "Item/OstRaneRobe02.bmd", {40});
  t.numbered(12, "Item/Wing", 42, 41, 43);
  t.add(12, "Item/Wing50.bmd", {49, 135});
  t.add(12, "Item/Wing51.bmd", {50});
  t.add(12, "Item/s30_seed.bmd", {60, 61, 62, 63, 64, 65});
  t.numbered(12, "Item/s30_sphere_body", 1, 70, 74);
  // Thirty kinds in five blocks of six: k = 0 covers 100 to 105 with s30_sphere01, and k = 4
  // covers 124 to 129 with s30_sphere05.
  for (unsigned k = 0; k < 5; ++k)
    for (std::uint16_t i = static_cast<std::uint16_t>(100 + 6 * k); i < 106 + 6 * k; ++i)
      t.add(12, "Item/s30_sphere" + two_digits(k + 1) + ".bmd", {i});
  t.add(12, "Item/OstRaneRobe.bmd", {130});
  t.add(12, "Item/Ingameshop/tirrel1wing.bmd", {131});
  t.add(12, "Item/Ingameshop/lunethe_wing.bmd", {132});
  t.add(12, "Item/Ingameshop/angel_wing.bmd", {133});
  t.add(12, "Item/Ingameshop/devil_wing.bmd", {134});
  t.add(12, "Item/Jewel03.bmd", {136});
  t.add(12, "Item/jewel22.bmd", {137});
  t.add(12, "Item/suho.bmd", {138});
  t.add(12, "Item/rs.bmd", {139});
  t.add(12, "Item/jos.bmd", {140});
  t.add(12, "Item/LowRefineStone.bmd", {142});
  t.add(12, "Item/HighRefineStone.bmd", {143});

  // Group 13: pets and mounts, rings, pendants, event and special items.
  t.numbered(13, "Player/Helper", 1, 0, 3);
  t.add(13, "Item/DarkHorseHorn.bmd", {4, 145});
  t.add(13, "Item/spiritbill.bmd", {5});
  t.add(13, "Item/Ring01.bmd", {8, 10, 39, 40, 41, 42});
  t.add(13, "Item/Ring02.bmd", {9});
  t.add(13, "Item/SummonBook.bmd", {11});
  t.add(13, "Item/Necklace01.bmd", {12});
  t.add(13, "Item/Necklace02.bmd", {13});
  t.add(13, "Item/Quest04.bmd", {14});
  t.add(13, "Item/Quest05.bmd", {15});
  // Numbering from 0 gives files 00 to 02; file 03 of this series is the level look of group 14,
  // index 21.
  t.numbered(13, "Item/EventSkarvaneKeep", 0, 16, 18);
  t.add(13, "Item/Staff11.bmd", {19});
  t.add(13, "Item/MagicRing00.bmd", {20});
  t.add(13, "Item/firering.bmd", {21});
  t.add(13, "Item/groundring.bmd", {22});
  t.add(13, "Item/windring.bmd", {23});
  t.add(13, "Item/manaring.bmd", {24});
  t.add(13, "Item/icenecklace.bmd", {25});
  t.add(13, "Item/windnecklace.bmd", {26});
  t.add(13, "Item/waternecklace.bmd", {27});
  t.add(13, "Item/agnecklace.bmd", {28});
  t.add(13, "Item/EventZaldrinCastle.bmd", {29});
  t.add(13, "Item/OstRaneRobe.bmd", {30});
  t.add(13, "Item/DarkHorseSoul.bmd", {31});
  t.numbered_plain(13, "Item/FR_", 1, 32, 37);
  t.add(13, "Item/kanneck2.bmd", {38});
  t.add(13, "Item/partCharge1/monmark02.bmd", {44});
  t.add(13, "Item/scrollpaper.bmd", {49});
  t.add(13, "Item/oath.bmd", {50});
  t.add(13, "Item/songbl.bmd", {51});
  t.add(13, "Item/condolstone.bmd", {52});
  t.add(13, "Item/condolwing.bmd", {53});
  t.add(13, "Item/partcharge4/demon.bmd", {64});
  t.add(13, "Item/partcharge4/vennet.bmd", {65});
  t.add(13, "Item/xmas/xmas_deer.bmd", {67});
  t.add(13, "Item/xmas/xmasring.bmd", {68});
  t.add(13, "Item/RudavPetRing.bmd", {76});
  t.add(13, "Item/RudavPet.bmd", {80});
  t.add(13, "Item/partcharge7/pet_unicorn.bmd", {106});
  t.add(13, "Item/SkeletonRing.bmd", {122});
  t.add(13, "Item/skeletonpet.bmd", {123});
  t.add(13, "Item/LuckyItem/LuckyCardgreen.bmd", {125});

  // Group 14: potions, jewels, boxes, quest and event items, scrolls of the shop.
  t.numbered(14, "Item/Potion", 1, 0, 6);
  t.add(14, "Item/SpecialPotion.bmd", {7});
  t.add(14, "Item/Antidote01.bmd", {8});
  t.add(14, "Item/Beer01.bmd", {9});
  t.add(14, "Item/Scroll01.bmd", {10});
  t.add(14, "Item/MagicBox01.bmd", {11, 162});
  t.add(14, "Item/Jewel01.bmd", {13});
  t.add(14, "Item/Jewel02.bmd", {14});
  t.add(14, "Item/Jewel03.bmd", {16});
  t.numbered(14, "Item/Devil", 0, 17, 19);
  t.add(14, "Item/ConChip00.bmd", {21});
  t.add(14, "Item/jewel22.bmd", {22});
  // Indices 23 to 26 take Quest00 to Quest03; Quest04 and Quest05 are used in group 13, by indices
  // 14 and 15.
  t.numbered(14, "Item/Quest", 0, 23, 26);
  t.add(14, "Item/HELLASITEM00.bmd", {28});
  t.add(14, "Item/HELLASITEM01.bmd", {29});
  t.add(14, "Item/suho.bmd", {31});
  t.add(14, "Item/giftbox_bp.bmd", {32});
  t.add(14, "Item/giftbox_br.bmd", {33});
  t.add(14, "Item/giftbox_bb.bmd", {34});
  t.numbered(14, "Item/sdwater", 1, 35, 37);
  t.numbered(14, "Item/megawater", 1, 38, 40);
  t.add(14, "Item/rs.bmd", {41});
  t.add(14, "Item/jos.bmd", {42});
  t.add(14, "Item/LowRefineStone.bmd", {43});
  t.add(14, "Item/HighRefineStone.bmd", {44});
  t.add(14, "Item/hobakhead.bmd", {45});
  t.add(14, "Item/hellowinscroll.bmd", {46, 47, 48});
  t.add(14, "Item/Gogi.bmd", {49});
  t.add(14, "Item/pumpkincup.bmd", {50});
  t.add(14, "Item/MagicBox02.bmd", {51});
  t.add(14, "Item/GM02.bmd", {52});
  t.add(14, "Item/partCharge1/bujuck01.bmd", {53});
  t.add(14, "Item/GM01.bmd", {63});
  t.add(14, "Item/deathbeamstone.bmd", {65});
  t.add(14, "Item/hellhorn.bmd", {66});
  t.add(14, "Item/phoenixfeather.bmd", {67});
  t.add(14, "Item/Deye.bmd", {68});
  t.add(14, "Item/partCharge2/elitescroll_quick.bmd", {72});
  t.add(14, "Item/partCharge2/elitescroll_depence.bmd", {73});
  t.add(14, "Item/partCharge2/elitescroll_anger.bmd", {74});
  t.add(14, "Item/partCharge2/elitescroll_magic.bmd", {75, 163, 170});
  t.add(14, "Item/partCharge2/elitescroll_strenth.bmd", {76});
  t.add(14, "Item/partCharge2/elitescroll_mana.bmd", {77});
  t.add(14, "Item/cherryblossom/cherrybox.bmd", {84});
  t.add(14, "Item/cherryblossom/chwine.bmd", {85});
  t.add(14, "Item/cherryblossom/chgateaux.bmd", {86});
  t.add(14, "Item/cherryblossom/chpetal.bmd", {87});
  t.add(14, "Item/cherryblossom/chbranche_yellow.bmd", {90});
  t.add(14, "Item/xmas/xmasfire.bmd", {99});
  t.add(14, "Item/doubt_paper.bmd", {101});
  t.add(14, "Item/warrant.bmd", {102});
  t.add(14, "Item/secromicon_piece.bmd", {103, 104, 105, 106, 107, 108});
  t.add(14, "Item/secromicon.bmd", {109});
  t.add(14, "Item/indication.bmd", {110});
  t.add(14, "Item/speculum.bmd", {111});
  t.add(14, "Item/partcharge4/strengscroll.bmd", {171});
  t.add(14, "Item/partcharge4/battlescroll.bmd", {172});
  // t.rows is a member of a local, not a local itself, so without std::move the return would copy
  // the vector and its strings.
  return std::move(t.rows);
}

// Row r is spread over paths[r] and sizes[r], so the two vectors must grow together; row_of leads
// from a kind key to r. Paths are handed out as views, so the strings must not change or move once
// the table is built.
struct ModelTable {
  std::vector<std::string> paths;                  // one per row
  std::vector<std::int16_t> row_of;                // by kind key, -1 without a row
  std::vector<std::pair<std::uint8_t, std::uint8_t>> sizes;  // one per row
};

ModelTable build_model_table() {
  ModelTable t;
  t.row_of.assign(kItemGroups * kKindsPerGroup, -1);
  auto put = [&](std::uint8_t g, std::uint16_t i, std::string path) {
    const std::uint32_t key = item_kind_key(g, i);
    // Nothing is pushed for a repeat, which keeps paths, sizes and the row count at one per kind.
    if (t.row_of[key] != -1) return;  // the first listing of a kind stands
    const Size size = cell_size(g, i);
    // The row number is the size of paths before the push, so this line must stay ahead of
    // push_back. The narrow type holds row numbers up to 32767.
    t.row_of[key] = static_cast<std::int16_t>(t.paths.size());
    t.paths.push_back(std::move(path));
    t.sizes.emplace_back(size.w, size.h);
  };
  for (std::uint8_t g = 0; g < kItemGroups; ++g) {
    // patterned_path has no case for these groups; their rows are added from the list after this
    // loop.
    if (g >= 12 && g <= 14) continue;
    // Tries the whole index range; patterned_path answers nothing for gaps, and those keep -1 in
    // row_of.
    for (std::uint16_t i = 0; i < kKindsPerGroup; ++i)
      if (auto path = patterned_path(g, i)) put(g, i, std::move(*path));
  }
  for (Listed& row : unpatterned_rows()) put(row.group, row.index, std::move(row.path));
  return t;
}

const ModelTable& model_table() {
  // A function-local static is initialised once even when threads race to the first call; the
  // others wait until the table is complete.
  static const ModelTable table = build_model_table();
  return table;
}

// Both levels are inclusive. The path views a string literal, so it needs no owner.
struct LevelLook {
  std::uint8_t group;
  std::uint16_t index;
  std::uint8_t first_level;
  std::uint8_t last_level;
  std::string_view path;
};

// Levels without a row fall back to the kind's model: group 14, index 11 at level 4 or 7 keeps
// MagicBox01. The first match is taken, and the ranges of one kind do not overlap, so row order
// has no effect; keep it that way when adding one. No size is listed, because a look changes the
// model and not the cells the item takes.
constexpr LevelLook kLevelLooks[] = {
    {13, 11, 1, 1, "Item/LifestoneItem.bmd"},
    {13, 14, 1, 1, "Item/OstRaneSleeve.bmd"},
    {13, 19, 1, 1, "Item/Sword20.bmd"},
    {13, 19, 2, 2, "Item/Bow19.bmd"},
    {13, 20, 1, 3, "Item/RingOfLordEvent00.bmd"},
    {14, 9, 1, 1, "Item/Beer02.bmd"},
    {14, 11, 1, 1, "Item/MagicBox02.bmd"},
    {14, 11, 2, 2, "Item/MagicBox03.bmd"},
    {14, 11, 3, 3, "Item/MagicBox05.bmd"},
    {14, 11, 5, 5, "Item/MagicBox06.bmd"},
    {14, 11, 6, 6, "Item/MagicBox07.bmd"},
    {14, 11, 8, 12, "Item/MagicBox08.bmd"},
    {14, 11, 13, 13, "Item/MagicBox05.bmd"},
    {14, 11, 14, 15, "Item/MagicBox03.bmd"},
    {14, 21, 1, 2, "Item/EventSkarvaneKeep03.bmd"},
    {14, 23, 1, 1, "Item/QuestItem3rd00.bmd"},
    {14, 24, 1, 1, "Item/QuestItem3rd01.bmd"},
    {14, 32, 1, 1, "Item/p03box.bmd"},
    {14, 33, 1, 1, "Item/obox02.bmd"},
    {14, 34, 1, 1, "Item/blue01.bmd"},
};

struct LevelPose {
  std::uint8_t group;
  std::uint16_t index;
  std::uint8_t first_level;
  std::uint8_t last_level;
  CellPose pose;
};

// Each level look above has a pose here for the same levels; without one, the changed model would
// be shown in the pose of the kind's usual model. Indices 19 and 20 of group 13 also have a row
// for level 0, where the model is the kind's own and only the pose is set.
constexpr LevelPose kLevelPoses[] = {
    {13, 11, 1, 1, {0.5f, 0.5f, 0.0025f, 0, 0, 0, 270, -10, 0, 0}},
    {13, 14, 1, 1, {0.55f, 0.85f, 0.002f, 0, 0, 0, -90, 0, 0, 0}},
    {13, 19, 0, 0, {0.5f, 0.5f, 0.001f, 0, 0, 0, 180, 270, 15, 0}},
    {13, 19, 1, 1, {0.7f, 0.8f, 0.001f, 0, 0, 0, 180, 270, 15, 0}},
    {13, 19, 2, 2, {0.7f, 0.7f, 0.0015f, 0, 0, 0, 90, 180, 20, 0}},
    {13, 20, 0, 0, {0.5f, 0.65f, 0.0023f, 0, 0, 0, 270, 0, 0, 0}},
    {13, 20, 1, 3, {0.5f, 0.8f, 0.0028f, 0, 0, 0, 255, 160, 0, 0}},
    {14, 9, 1, 1, {0.5f, 0.8f, 0.0025f, 0, 0, 0, 270, 0, 0, 0}},
    {14, 11, 1, 1, {0.5f, 0.95f, 0.0025f, 0, 0, 0, 270, -10, 0, 0}},
    {14, 11, 2, 2, {0.5f, 0.95f, 0.0025f, 0, 0, 0, 270, 180, 0, 0}},
    {14, 11, 3, 3, {0.5f, 0.5f, 0.0039f, 0, 0, 0, 270, 90, 0, 0}},
    {14, 11, 13, 13, {0.5f, 0.5f, 0.0039f, 0, 0, 0, 270, 90, 0, 0}},
    {14, 11, 5, 5, {0.5f, 0.95f, 0.0015f, 0, 0, 0, 270, -10, 0, 0}},
    {14, 11, 6, 6, {0.5f, 0.95f, 0.0019f, 0, 0, 0, 270, -10, 0, 0}},
    {14, 11, 8, 12, {0.5f, 0.95f, 0.001f, 0, 0, 0, 270, -10, 0, 0}},
    {14, 11, 14, 15, {0.5f, 0.8f, 0.0025f, 0, 0, 0, 270, 180, 0, 0}},
    {14, 21, 1, 2, {0.4f, 0.8f, 0.0015f, 0, 0, 0, -90, -20, -20, 0}},
    {14, 23, 1, 1, {0.5f, 0.95f, 0.0012f, 0, 0, 0, 250, 140, 0, 0}},
    {14, 24, 1, 1, {0.5f, 0.8f, 0.0025f, 0, 0, 0, 270, -10, 0, 0}},
    {14, 32, 1, 1, {0.5f, 0.95f, 0.002f, 0, 0.08f, 0, 0, -10, 0, 0}},
    {14, 33, 1, 1, {0.5f, 0.95f, 0.002f, 0, 0.06f, 0, 0, -10, 0, 0}},
    {14, 34, 1, 1, {0.5f, 0.95f, 0.002f, 0, 0.06f, 0, 0, -10, 0, 0}},
};

// A template because LevelLook and LevelPose share the four key fields but no base type. A row for
// levels 8 to 12 matches at both 8 and 12.
template <class Row>
bool matches(const Row& row, const Item& item) {
  return row.group == item.group && row.index == item.index && item.level >= row.first_level &&
         item.level <= row.last_level;
}

// Null until set_item_box_pose runs; atomic so that installing a source needs no lock.
std::atomic<ItemBoxPose> g_box_pose{nullptr};

}  // namespace

std::optional<ItemModelRow> item_model_file(std::uint8_t group, std::uint16_t index) {
  // Group and index are checked before the key is made, because row_of has no entries beyond
  // kItemGroups * kKindsPerGroup.
  if (group >= kItemGroups || index >= kKindsPerGroup) return std::nullopt;
  const ModelTable& t = model_table();
  const std::int16_t r = t.row_of[item_kind_key(group, index)];
  if (r < 0) return std::nullopt;
  // The path is a view into the static table, not into this row, so it stays valid after the row
  // is gone, until the program's statics are destroyed.
  return ItemModelRow{t.paths[r], t.sizes[r].first, t.sizes[r].second};
}

std::optional<std::string_view> item_model_file_for(const Item& item) {
  for (const LevelLook& look : kLevelLooks)
    if (matches(look, item)) return look.path;
  if (auto row = item_model_file(item.group, item.index)) return row->path;
  return std::nullopt;
}

// Counts kinds, not files: kinds that share a model add one each. Builds the table if no lookup
// has done so yet.
std::size_t item_model_row_count() { return model_table().paths.size(); }

CellPose item_view_pose(const Item& item, const CellPose& kind_pose) {
  // For group 14, index 11 at level 9, the row for 8 to 12 answers and kind_pose is not used; at
  // level 4 no row matches and kind_pose comes back.
  for (const LevelPose& pose : kLevelPoses)
    if (matches(pose, item)) return pose.pose;
  return kind_pose;
}

// Release pairs with the acquire in item_view_pose, so data the installer prepared before this
// call is visible to a thread that sees the new pointer. Passing null goes back to the zero pose.
void set_item_box_pose(ItemBoxPose source) { g_box_pose.store(source, std::memory_order_release); }

CellPose item_view_pose(const Item& item) {
  // Loaded once into a local so that the null test and the call use the same pointer, even if
  // another thread swaps it in between. The source is called before the level poses are tried, and
  // its result is dropped when one of them matches.
  const ItemBoxPose source = g_box_pose.load(std::memory_order_acquire);
  return item_view_pose(item, source ? source(item.group, item.index) : CellPose{});
}

}  // namespace orv::items
