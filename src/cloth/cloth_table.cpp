/*
 * Holds the fixed table of cloth pieces and picks which of them a wearer gets. The table is built
 * once, on first use, and handed out as a view. The chooser returns positions in that table, not
 * specs, so the order of the rows and the numbers in the chooser must change together.
 */
#include "cloth/cloth.hpp"

#include <array>

namespace orv::cloth {
namespace {

std::vector<ClothSpec> make_specs() {
  const std::vector<ClothCollider> shoulders{{-10, 20, 20, 27, 17}, {10, 20, 20, 27, 17}};
  std::vector<ClothSpec> rows;
  rows.push_back({"Monster/iui06.jpg", shoulders, 20, 6, 5, 30, 70, 0, 0, 20, kCurved | kTapered, kRandomLift,
                  kGlowing, 10, 50});
  rows.push_back({"Monster/iui06.jpg", shoulders, 20, 5, 5, 30, 70, 0, 5, 18, kCurved | kTapered,
                  kRandomLift | kAdditive, 0, 8, 40});
  rows.push_back({"Player/OstranneRobe.tga",
                  {{-10, -10, -10, 25, 17}, {10, -10, -10, 25, 17}, {-10, -10, 20, 27, 17}, {10, -10, 20, 27, 17}},
                  19, 10, 10, 180, 180, 0, 8, 10, kCurved | kTapered, 0, 0, 0, 0});
  rows.push_back({"Player/kaa.tga", {{0, -15, -20, 30, 2}}, 18, 5, 5, 50, 90, 0, 10, -5, kFlat | kTapered, kHeavy, 0,
                  0, 0});
  rows.push_back({"Monster/magic_H.tga", {{0, 0, 40, 30, 10}}, 10, 5, 12, 15, 240, 0, -10, 0, 0, kSteadyLift, 0, 0, 0});
  return rows;
}

}  // namespace

std::span<const ClothSpec> cloth_specs() {
  static const std::vector<ClothSpec> rows = make_specs();
  return rows;
}

// Packs three fields into one number: bone 20 with 6 columns and 5 rows gives 20065.
std::uint64_t cloth_key(const ClothSpec& spec) { return spec.attach_bone * 1000 + spec.columns * 10 + spec.rows; }

bool has_bone(const bmd::BmdModel& model, std::uint64_t bone) {
  return bone < model.bones.size() && model.bones[static_cast<std::size_t>(bone)].has_value();
}

// Returns nothing for a wearer without parts. The monster_77 test comes first, so such a wearer
// gets row 4 whatever zaldrin says.
std::vector<std::size_t> choose_cloth_rows(const ClothWearer& wearer, bool zaldrin, const bmd::BmdModel& model) {
  std::vector<std::size_t> rows;
  if (!wearer.has_parts) return rows;
  if (wearer.monster_77) {
    rows.push_back(4);
  } else if (!zaldrin) {
    const bool code_5 = wearer.class_code == 5;
    if (code_5) rows.insert(rows.end(), {0, 1});
    if (wearer.wears_robe) rows.push_back(2);
    if (code_5 && wearer.armour_empty) rows.push_back(3);
  }
  // Runs last, over whatever was chosen, so no returned row names a bone the model lacks.
  std::erase_if(rows, [&](std::size_t row) { return !has_bone(model, cloth_specs()[row].attach_bone); });
  return rows;
}

}  // namespace orv::cloth
