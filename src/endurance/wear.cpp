/*
 * Decides which worn items warn, in which colour and where their icons stand, and answers which
 * slot lies under a point. The warning list is the shared product: the log text and the hover test
 * read it as built, so its positions and tint layers must match what is drawn.
 */
#include "endurance/wear.hpp"

#include <array>
#include <fmt/format.h>

namespace orv::endurance {
namespace {

// Indexed by equipment slot; both ring slots share one picture.
constexpr std::array<std::string_view, 12> kSlotIcons = {"weapon", "shield", "cap",  "upper",    "lower", "gloves",
                                                         "boots",  "wing",   "",     "necklace", "ring",  "ring"};

bool never_warns(std::size_t slot, const items::Item& item) {
  if (slot == item_info::slot::kPet) return true;
  if (slot == 0 && item.group == 4 && item.index == 15) return true;  // arrows
  if (slot == 1 && item.group == 4 && item.index == 7) return true;   // bolts
  if ((slot == 10 || slot == 11) && item.group == 13 && item.index == 20 && (item.level == 1 || item.level == 2))
    return true;
  return false;
}

}  // namespace

std::string_view slot_icon_name(std::size_t slot) { return slot < kSlotIcons.size() ? kSlotIcons[slot] : ""; }

// The checks run from worst to best, so the first match wins. With a maximum of 100: 0 is red, 1
// to 20 orange-red, 21 to 30 orange, and above that yellow.
std::uint32_t wear_colour(std::uint8_t dur, std::uint16_t max) {
  const float m = static_cast<float>(max), d = static_cast<float>(dur);
  if (dur == 0) return 0x80FF0000u;
  if (d <= m * 0.2f) return 0x80FF3300u;
  if (d <= m * 0.3f) return 0x80FF8000u;
  return 0x80FFFF00u;
}

std::vector<Warning> worn_gear_warnings(const item_info::Equipment& worn, float right, MaxDurability max_of) {
  std::vector<Warning> out;
  float x = right - kIconSize - 2.0f, y = kIconTop;
  std::uint32_t placed = 0;
  for (std::size_t slot = 0; slot < worn.size(); ++slot) {
    if (!worn[slot] || never_warns(slot, *worn[slot])) continue;
    const items::Item& item = *worn[slot];
    const std::uint16_t max = max_of(item);
    // An item without a maximum has no half to fall below.
    if (max == 0) continue;
    if (static_cast<float>(item.durability) > static_cast<float>(max) * 0.5f) continue;
    const std::uint32_t colour = wear_colour(item.durability, max);
    // The second ring joins the first one's icon as layer 2 when both warn; alone it gets its own
    // icon, with just the right half tinted.
    if (slot == 11 && !out.empty() && out.back().tints.front().slot == 10) {
      out.back().tints.push_back({2, 11, colour});
      continue;
    }
    const std::uint8_t layer = slot == 10 ? 1 : slot == 11 ? 2 : 0;
    out.push_back({{{layer, static_cast<std::uint8_t>(slot), colour}}, slot_icon_name(slot), x, y});
    if (slot == 10) continue;  // the second ring may share this icon
    y += 25.0f;
    // Two icons make a column: the third starts 25 units further left, back at the top.
    if (placed % 2 == 1) {
      x -= 25.0f;
      y = kIconTop;
    }
    ++placed;
  }
  return out;
}

std::string warnings_log_text(const std::vector<Warning>& warnings) {
  std::string text;
  for (const Warning& w : warnings)
    for (const TintEntry& t : w.tints) {
      if (!text.empty()) text += ' ';
      text += fmt::format("{}:{:08X}", t.slot, t.colour);
    }
  return text;
}

// On a ring icon the left half answers 10 and the right half 11; a half without a tint answers
// nothing.
std::optional<std::uint8_t> hovered_slot(const std::vector<Warning>& warnings, float vx, float vy) {
  for (const Warning& w : warnings) {
    if (!(vy >= w.y && vy < w.y + kIconSize)) continue;
    for (const TintEntry& t : w.tints) {
      const float x0 = t.layer == 2 ? w.x + kIconSize / 2.0f : w.x;
      const float x1 = t.layer == 1 ? w.x + kIconSize / 2.0f : w.x + kIconSize;
      if (vx >= x0 && vx < x1) return t.slot;
    }
  }
  return std::nullopt;
}

// Uses the same steps as wear_colour, so tip text and icon tint change together.
float tip_green(std::uint8_t dur, std::uint16_t max) {
  const float m = static_cast<float>(max), d = static_cast<float>(dur);
  if (dur == 0) return 0.0f;
  if (d <= m * 0.2f) return 83.0f / 255.0f;
  if (d <= m * 0.3f) return 168.0f / 255.0f;
  return 1.0f;
}

}  // namespace orv::endurance
