/*
 * Finds the guide page for the stat figure under the pointer and hands it to the web module under
 * the name "stat". stat_look_up_spot turns the pointer into a canvas point, builds the list of
 * rectangles for the current layout and class, and takes the first that contains the point. The
 * rectangles repeat the geometry of the two builders in character_window.cpp, so lines moved there
 * must be moved here as well.
 */
#include "windows/character/stat_look_up.hpp"

#include "canvas/canvas.hpp"
#include "i18n/text_table.hpp"
#include "ui/canvas_placement.hpp"
#include "ui/window_env.hpp"
#include "web/under.hpp"
#include "windows/character/character_window.hpp"
#include "windows_core/open.hpp"
#include "windows_core/stat_layout.hpp"

#include <array>

namespace orv::windows {
namespace {

constexpr std::string_view kHealthGuide = "guide-health-mana-and-ag.html";
constexpr std::string_view kRateGuide = "guide-attack-rate-and-defense-rate.html";

struct RowGuide {
  std::string_view label, target;
};
// Indexed by stat section, so the order must match the sections of the character window.
constexpr std::array<RowGuide, 5> kRowGuides{{{"windows.strength", "guide-strength.html"},
                                              {"windows.agility", "guide-agility.html"},
                                              {"windows.vitality", "guide-vitality.html"},
                                              {"windows.energy", "guide-energy.html"},
                                              {"windows.command", "guide-command.html"}}};

// A figure line under a stat row: the row's guide, but for health, mana and the PvP rates.
RowGuide sub_line_guide(std::size_t row, std::size_t line) {
  if (row == 2 && line == 0) return {"HP", kHealthGuide};
  if (row == 3 && line == 0) return {"windows.mana", kHealthGuide};
  if ((row == 0 && line == 1) || (row == 1 && line == 2)) return {"windows.pvp_rate", kRateGuide};
  return kRowGuides[row];
}

std::optional<ui::CanvasPoint> stat_pointer(engine::World& world) {
  const std::optional<ui::WindowMetrics> m = ui::primary_window_metrics(world);
  if (!m || !m->pointer_physical) return std::nullopt;
  // Physical pixels become logical ones, the unit that the window size and the placements use:
  // 1200 at a scale factor of 2 is 600.
  const float lx = m->pointer_physical->x / m->scale_factor, ly = m->pointer_physical->y / m->scale_factor;
  if (lx < 0.0f || ly < 0.0f || lx >= m->width() || ly >= m->height()) return std::nullopt;
  const ui::PlacementEnv env = ui::placement_env();
  const ui::CanvasPlacement sliding = ui::ui_canvas_fit_sliding(*m, env);
  const float sx = (lx - sliding.x) / sliding.scale;
  // The sliding placement is tried first and the plain one only if this x falls left of 429.
  // Whichever accepts x also converts y, since the two may differ in offset and scale. With
  // sliding.x 0 and scale 1.5, a pointer at 900 gives 600 and is accepted; at 600 it gives 400 and
  // the plain fit is asked.
  if (sx >= 429.0f) return ui::CanvasPoint{sx, (ly - sliding.y) / sliding.scale};
  const ui::CanvasPlacement plain = ui::ui_canvas_fit(*m, env);
  const float px = (lx - plain.x) / plain.scale;
  // Left of 429 in both placements means no look-up at all.
  if (px >= 429.0f) return std::nullopt;
  return ui::CanvasPoint{px, (ly - plain.y) / plain.scale};
}

}  // namespace

std::vector<StatSpot> stat_look_up_spots(const DockLayout& layout, std::uint32_t class_number) {
  std::vector<StatSpot> out;
  const std::uint32_t rows = stat_sections(class_number);
  // Null both when the layout is not docked and when no docked slot shows the stats; the test
  // after this block tells the two apart.
  const DockedSlot* docked = layout.docked() ? slot_showing(layout, SpotKind::Stats) : nullptr;
  if (docked) {
    const StatPanelLayout p = stat_panel_layout(class_number, docked->rect.x0, docked->rect.x1);
    const float x = p.left, y = p.top, s = p.scale;
    out.push_back({"guide-experience.html#exp-needed-for-each-level", {x, y, x + 90 * s, y + 20 * s}, "windows.level"});
    out.push_back({"guide-stats-and-builds.html#points-per-level", {x + 99 * s, y, x + 249 * s, y + 20 * s}, "windows.points"});
    out.push_back({"guide-experience.html", {x, y + 22 * s, x + 262 * s, y + 36 * s}, "windows.experience"});
    // Starts at 35 while the experience spot ends at 36. In that shared strip experience wins,
    // because it comes earlier in the list.
    out.push_back({"guide-stats-and-builds.html#fruits", {x, y + 35 * s, x + 262 * s, y + 62 * s}, "windows.fruits"});
    // Bounded by p.tops as well, like the loop that draws the docked sections.
    for (std::uint32_t k = 0; k < rows && k < p.tops.size(); ++k) {
      const float r = p.tops[k];
      out.push_back({kRowGuides[k].target, {x, y + r * s, x + 76 * s, y + (r + 22) * s}, kRowGuides[k].label});
      const std::size_t n = stat_section_rows(k, class_number).size();
      for (std::size_t j = 0; j < n; ++j) {
        const float fj = static_cast<float>(j);
        const RowGuide g = sub_line_guide(k, j);
        // Each figure line gets a band 13 units high, and the bands meet without gaps: for r = 66
        // they run 68 to 81, then 81 to 94.
        out.push_back({g.target, {x + 84 * s, y + (r + 2 + 13 * fj) * s, x + 232 * s, y + (r + 15 + 13 * fj) * s}, g.label});
      }
    }
    return out;
  }
  // Leaves the list empty when docked without a stats slot, or undocked with the character window
  // closed.
  if (layout.docked() || !layout.character.present) return out;
  const float l = layout.character.x;
  out.push_back({"guide-experience.html#exp-needed-for-each-level", {l + 11, 52, l + 101, 72}, "windows.level"});
  out.push_back({"guide-stats-and-builds.html#points-per-level", {l + 110, 52, l + 180, 72}, "windows.points"});
  out.push_back({"guide-experience.html", {l + 18, 73, l + 178, 85}, "windows.experience"});
  // One rectangle covers both fruit lines, which the window draws at 88 and 101.
  out.push_back({"guide-stats-and-builds.html#fruits", {l + 18, 86, l + 173, 112}, "windows.fruits"});
  // Same values as kSectionTops in character_window.cpp.
  constexpr std::array<float, 5> kTops{120, 175, 240, 295, 350};
  for (std::uint32_t k = 0; k < rows; ++k) {
    const float y = kTops[k];
    out.push_back({kRowGuides[k].target, {l + 11, y - 1, l + 87, y + 21}, kRowGuides[k].label});
    const std::vector<SectionLine> lines = stat_section_rows(k, class_number);
    for (std::size_t j = 0; j < lines.size(); ++j) {
      const RowGuide g = sub_line_guide(k, j);
      const SectionLine& o = lines[j];
      // Undocked, a band starts 1 unit above the text and is 11 high, placed by the row offsets
      // the window itself uses.
      out.push_back({g.target, {l + o.x, y + o.y - 1, l + o.x + 165, y + o.y + 10}, g.label});
    }
  }
  return out;
}

// The order of the list settles overlaps. The spot is returned by value, so it outlives the
// temporary list that stat_look_up_spot passes in.
std::optional<StatSpot> stat_spot_at(const std::vector<StatSpot>& spots, float x, float y) {
  for (const StatSpot& s : spots)
    if (s.rect.contains(x, y)) return s;
  return std::nullopt;
}

void stat_look_up_spot(engine::World& world) {
  const Open* open = world.get_resource<Open>();
  const auto* stats = world.get_resource<canvas::Stats>();
  std::optional<StatSpot> spot;
  // Stats is required because the class code decides how many rows there are and which figures
  // they hold.
  if (open && stats)
    if (const std::optional<ui::CanvasPoint> p = stat_pointer(world))
      spot = stat_spot_at(stat_look_up_spots(dock_slots(*open), stats->class_code), p->x, p->y);
  std::optional<web::Spot> put;
  if (spot)
    put = web::Spot{std::string(i18n::tr(spot->label)), web::GuidePage{std::string(spot->target)},
                    {spot->rect.x0, spot->rect.y0, spot->rect.x1, spot->rect.y1}};
  // Reached on every path; when nothing is hit, the optional passed on is empty.
  web::put_spot(world, "stat", std::move(put));
}

}  // namespace orv::windows
