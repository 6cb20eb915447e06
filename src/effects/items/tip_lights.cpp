/*
 * Keeps fixed tables of glow rows for certain staffs, maces, an axe and a sword, and turns the
 * held item's table into sprites each tick. The tables are constant arrays built at compile time;
 * tip_light_table picks one by group and index and returns a view of it with its pulse kind.
 * light_tip_table then draws one pulse and one spin angle for the whole table, so its rows swell
 * and turn together, and pushes each row that passes its own chance.
 */
#include "effects/items/tip_lights.hpp"

#include "effects/log_target.hpp"
#include "effects/machinery/spawn.hpp"
#include "engine/log/debug_form.hpp"
#include "engine/log/log.hpp"

#include <array>
#include <cmath>

namespace orv::effects {
namespace {

// Rows with this chance skip the random draw altogether, so they do not advance the shared
// generator.
constexpr float kTipEveryTick = 1.0f;

// A row placed by its offset on the item itself: has_bone is 0 and the bone number is not read.
constexpr TipLight tip_row(std::string_view texture, glm::vec3 offset, float size, glm::vec3 colour,
                           bool size_pulse, bool colour_pulse, float chance = kTipEveryTick) {
  return TipLight{0, 0, texture, offset, size, colour, chance, size_pulse, colour_pulse, 0};
}
// A row sitting exactly on an item bone. It appears every tick and its size never pulses; only the
// colour may.
constexpr TipLight tip_bone_row(std::uint64_t bone, std::string_view texture, float size, glm::vec3 colour,
                                bool colour_pulse, std::uint8_t spin = 0) {
  return TipLight{1, bone, texture, glm::vec3(0.0f), size, colour, kTipEveryTick, false, colour_pulse, spin};
}

// A column of rows along the item's y axis.
template <std::size_t N>
constexpr std::array<TipLight, N> tip_column(std::string_view texture, const std::array<float, N>& ys, float size,
                                             glm::vec3 colour, float chance) {
  // N is given by hand at each use because it can't be deduced from a braced list. A list shorter
  // than N still compiles and leaves its last rows at y = 0.
  std::array<TipLight, N> rows{};
  for (std::size_t i = 0; i < N; ++i) rows[i] = tip_row(texture, {0.0f, ys[i], 0.0f}, size, colour, false, true, chance);
  return rows;
}

// Copies a's rows, then b's, into one array, so that a single span can cover the whole table. The
// order is also the order in which chancy rows draw.
template <std::size_t A, std::size_t B>
constexpr std::array<TipLight, A + B> tip_join(const std::array<TipLight, A>& a, const std::array<TipLight, B>& b) {
  std::array<TipLight, A + B> out{};
  for (std::size_t i = 0; i < A; ++i) out[i] = a[i];
  for (std::size_t i = 0; i < B; ++i) out[A + i] = b[i];
  return out;
}

constexpr glm::vec3 kStaffBlue{0.4f, 0.6f, 1.0f};
constexpr glm::vec3 kEmberRed{1.0f, 0.2f, 0.1f};

constexpr std::array kStaff4{tip_row("Effect/Shiny02.OZJ", {0, -90, 0}, 2, {0.4f, 0.8f, 0.6f}, false, true)};
constexpr std::array kStaff5{tip_row("Effect/Shiny02.OZJ", {0, -145, 0}, 1.5f, kStaffBlue, false, true),
                             tip_row("Effect/lightning2.OZJ", {0, -145, 0}, 0.3f, kStaffBlue, false, true)};
// Twelve rows: two steady ones at the tip and ten along the shaft, each of the ten shown in about
// three ticks of four.
constexpr auto kStaff6 = tip_join(
    std::array{tip_row("Effect/Spark02.OZJ", {0, -145, 0}, 3, {1, 0.6f, 0.4f}, false, true),
               tip_row("Effect/Shiny03.OZJ", {0, -145, 0}, 1.5f, {1, 0.6f, 0.4f}, false, true)},
    tip_column<10>("Effect/flare01.OZJ", {60, 40, 20, 0, -20, -40, -60, -80, -100, -120}, 1, kEmberRed, 0.75f));
constexpr std::array kStaff7{
    tip_bone_row(27, "Effect/Shiny02.OZJ", 2, kStaffBlue, true),  tip_bone_row(28, "Effect/flare01.OZJ", 1.5f, kStaffBlue, true),
    tip_bone_row(29, "Effect/flare01.OZJ", 1.5f, kStaffBlue, true), tip_bone_row(30, "Effect/flare01.OZJ", 1.5f, kStaffBlue, true),
    tip_bone_row(31, "Effect/flare01.OZJ", 1.5f, kStaffBlue, true), tip_bone_row(32, "Effect/flare01.OZJ", 1.5f, kStaffBlue, true),
    tip_bone_row(33, "Effect/flare01.OZJ", 1.5f, kStaffBlue, true), tip_bone_row(34, "Effect/flare01.OZJ", 1.5f, kStaffBlue, true),
    tip_bone_row(35, "Effect/flare01.OZJ", 1.5f, kStaffBlue, true), tip_bone_row(36, "Effect/flare01.OZJ", 1.5f, kStaffBlue, true),
    tip_bone_row(37, "Effect/flare01.OZJ", 1.5f, kStaffBlue, true)};
// Blue stays above 1 even at the lowest Hand pulse: 2.0 times 0.7 is 1.4.
constexpr glm::vec3 kStaff9Blue{0.6f, 0.6f, 2.0f};
constexpr std::array kStaff9{tip_row("Effect/Shiny02.OZJ", {0, -120, 5}, 1.5f, kStaff9Blue, false, true),
                             tip_row("Effect/flare01.OZJ", {0, -120, 5}, 1, kStaff9Blue, true, true),
                             tip_row("Effect/flare01.OZJ", {0, 100, 10}, 1, kStaff9Blue, true, true)};
constexpr glm::vec3 kSinBlue{0.0f, 0.5f, 1.0f};
constexpr glm::vec3 kSinGrey{0.5f, 0.5f, 0.5f};
// Bones 5, 6 and 8 each carry a blue flare that pulses and two grey sprites of constant colour
// turning opposite ways.
constexpr std::array kStaff11{
    tip_bone_row(5, "Effect/flare01.OZJ", 1, kSinBlue, true), tip_bone_row(5, "Effect/Shiny02.OZJ", 0.5f, kSinGrey, false, 1),
    tip_bone_row(5, "Effect/Shiny02.OZJ", 0.5f, kSinGrey, false, 2), tip_bone_row(6, "Effect/flare01.OZJ", 1, kSinBlue, true),
    tip_bone_row(6, "Effect/Shiny02.OZJ", 0.5f, kSinGrey, false, 1), tip_bone_row(6, "Effect/Shiny02.OZJ", 0.5f, kSinGrey, false, 2),
    tip_bone_row(8, "Effect/flare01.OZJ", 2, kSinBlue, true), tip_bone_row(8, "Effect/Shiny02.OZJ", 1, kSinGrey, false, 1),
    tip_bone_row(8, "Effect/Shiny02.OZJ", 1, kSinGrey, false, 2)};
constexpr std::array kSword18{tip_row("Effect/Shiny02.OZJ", {0, -20, 15}, 1, {0.2f, 0.2f, 1}, true, true)};
constexpr auto kMace5 =
    tip_column<8>("Effect/flare01.OZJ", {-30, -50, -70, -90, -110, -130, -150, -170}, 1, {1, 0.6f, 0.4f}, 0.75f);
// Eight rows. The first also pulses in size: the Axe pulse of 0.4 to 1.0 is added to 1.5, giving
// 1.9 to 2.5.
constexpr auto kAxe6 = tip_join(
    tip_join(std::array{tip_row("Effect/Shiny02.OZJ", {0, -84, 0}, 1.5f, kEmberRed, true, true)},
             tip_column<5>("Effect/Shiny02.OZJ", {-10, -30, -50, -70, -90}, 1, kEmberRed, kTipEveryTick)),
    std::array{tip_bone_row(2, "Effect/Shiny02.OZJ", 1, {0.5f, 0.1f, 0.05f}, true),
               tip_bone_row(6, "Effect/Shiny02.OZJ", 1, {0.5f, 0.1f, 0.05f}, true)});

}  // namespace

std::string_view tip_light_kind_name(TipLightKind kind) {
  switch (kind) {
    case TipLightKind::Hand: return "Hand";
    case TipLightKind::Sin: return "Sin";
    case TipLightKind::Axe: return "Axe";
    case TipLightKind::Thunder: return "Thunder";
  }
  return "Hand";
}

// The rows are a view of arrays that live as long as the program, so the result may be kept. An
// item without a table gets empty rows, which light_tip_table takes as nothing to do.
TipLightTable tip_light_table(std::uint8_t group, std::uint16_t index) {
  using K = TipLightKind;
  if (group == 5) {
    switch (index) {
      case 4: return {K::Hand, kStaff4};
      case 5: return {K::Hand, kStaff5};
      case 6: return {K::Hand, kStaff6};
      case 7: return {K::Hand, kStaff7};
      case 9: return {K::Hand, kStaff9};
      case 11: return {K::Sin, kStaff11};
      default: return {};
    }
  }
  if (group == 0 && index == 18) return {K::Thunder, kSword18};
  if (group == 2 && index == 5) return {K::Hand, kMace5};
  if (group == 2 && index == 6) return {K::Axe, kAxe6};
  return {};
}

// Hand flickers at random between 0.7 and 0.99. Sin swings from 0.4 to 1.0 in about 3.1 seconds,
// Axe covers the same range in half that time, and Thunder runs from 0 to 0.6, so its colour goes
// fully dark at the low point.
float tip_light_pulse(TipLightKind kind, float t_ms) {
  switch (kind) {
    case TipLightKind::Hand: return 0.7f + 0.29f * fx_rand_unit();
    case TipLightKind::Sin: return 0.7f + 0.3f * std::sin(0.002f * t_ms);
    case TipLightKind::Axe: return 0.7f + 0.3f * std::sin(0.004f * t_ms);
    case TipLightKind::Thunder: return 0.3f + 0.3f * std::sin(0.004f * t_ms);
  }
  return 1.0f;
}

void light_tip_table(HeldGlowTick& tick, const GlowItem& item, const TipLightTable& table) {
  // Leaves before any draw, so items without a table do not change the random values others get.
  if (table.rows.empty()) return;
  const float m = tip_light_pulse(table.kind, item.t_ms);
  // Drawn even when no row spins; a table's use of the generator thus depends only on its kind and
  // its chancy rows.
  const float s = 360.0f * fx_rand_unit();
  for (const TipLight& row : table.rows) {
    if (row.chance < 1.0f && !(fx_rand_unit() < row.chance)) continue;
    const float c = row.colour_pulse ? m : 1.0f;
    // The pulse is added to the size but multiplies the colour: at 0.5, a size of 1 becomes 1.5
    // while the colour is halved.
    const float size = row.size + (row.size_pulse ? m : 0.0f);
    // Spin 2 mirrors spin 1: with a draw of 90 degrees, one sprite is turned by 90 and the other
    // by 270.
    const float angle = row.spin == 1 ? s : row.spin == 2 ? 360.0f - s : 0.0f;
    const std::optional<std::size_t> bone = row.has_bone ? std::optional<std::size_t>(row.item_bone) : std::nullopt;
    push_bone_glow(tick.scene, item, bone, row.offset, row.texture, size, row.colour * c, angle);
  }
  if (first_sight(tick.state.logged_items, *item.held)) {
    // The count is the table's row total, including rows that failed their chance this tick.
    ORV_LOG(info, kLog, "item_glow: staff {} tip lights ({} sprites, {})",
            engine::debug_form(ItemKey{item.held->group, item.held->index}), table.rows.size(),
            tip_light_kind_name(table.kind));
  }
}

}  // namespace orv::effects
