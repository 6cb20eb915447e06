/*
 * Measures interface activity and leftovers for the log, each meter behind its own switch and with
 * its own world-local state. The churn meter counts changes on every call and reports their peaks
 * about once a second. The census instead counts existing entities at most once a second and logs
 * when the resulting line differs from the last one logged. Both line builders are free of world
 * access and take plain counts.
 */
#include "dev/ui_meters.hpp"

#include "canvas/canvas.hpp"
#include "canvas/world_text.hpp"
#include "dev/log_target.hpp"
#include "dev_core/switches.hpp"
#include "shell/utf8.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "screen/screen.hpp"
#include "windows_core/components.hpp"
#include "windows_core/item_view.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace orv::dev {
namespace {

// Counts entities, not writes: one whose T was written several times since the last look adds one.
template <class T> std::uint32_t touched(engine::World& world) {
  std::uint32_t n = 0;
  for ([[maybe_unused]] auto [e, c] : world.query<const T>(engine::Changed<T>{})) ++n;
  return n;
}

template <class T> std::size_t count_of(engine::World& world) {
  std::size_t n = 0;
  for ([[maybe_unused]] auto [e, c] : world.query<const T>()) ++n;
  return n;
}

}  // namespace

std::string churn_line(const ChurnPeaks& p) {
  return fmt::format("churn per frame (max over 1 s): node {} text {} span {} font {} image {} new {}", p[0], p[1], p[2], p[3],
                     p[4], p[5]);
}

// Windows come out in ascending number, as the map orders them: two nodes of window 3 and one of
// window 7 give "[3=2 7=1]".
std::string census_line(const CensusCounts& c) {
  std::string windows;
  for (const auto& [number, count] : c.windows) {
    if (!windows.empty()) windows += ' ';
    windows += fmt::format("{}={}", number, count);
  }
  return fmt::format("{} nodes, windows left: cell_tint={} win_part={} item_view={} place_square={} [{}]", c.nodes, c.cell_tint,
                     c.win_part, c.item_view, c.place_square, windows);
}

void measure_ui_churn(engine::World& world) {
  struct Meter {
    ChurnPeaks peaks{};
    float next_report = 0.0f;
  };
  // Leaves before any counting, so the queries cost nothing while the switch is off.
  if (!switch_set("ORV_CHURN")) return;
  Meter& m = world.local<Meter>();
  std::uint32_t spawned = 0;
  for ([[maybe_unused]] auto [e, n] : world.query<const engine::Node>(engine::Added<engine::Node>{})) ++spawned;
  // The order must match the placeholders in churn_line, which reads the slots by index.
  const ChurnPeaks frame{touched<engine::Node>(world), touched<engine::Text>(world), touched<engine::TextSpan>(world),
                         touched<engine::TextFont>(world), touched<engine::ImageNode>(world), spawned};
  // Each slot keeps its own maximum, so the six numbers of a report may come from different
  // frames.
  for (std::size_t i = 0; i < frame.size(); ++i) m.peaks[i] = std::max(m.peaks[i], frame[i]);
  const float now = world.resource<engine::Time>().elapsed_secs;
  // The comparison is strict and next_report starts at 0, so the first frame with a time above 0
  // reports at once, on that frame's counts.
  if (now <= m.next_report) return;
  m.next_report = now + 1.0f;
  ORV_LOG(info, kLog, "{}", churn_line(m.peaks));
  // Lists the texts changed in this frame only; the text peak above may stem from an earlier frame
  // and be larger than this list.
  for (auto [e, text] : world.query<const engine::Text>(engine::Changed<engine::Text>{})) {
    const canvas::Virt* virt = world.get<canvas::Virt>(e);
    ORV_LOG(info, kLog, "  changed: text {:?} world-text {} virt {}", shell::first_chars(text.text, 20), world.has<canvas::WorldText>(e),
            virt ? fmt::format("({}, {})-({}, {})", virt->x0, virt->y0, virt->x1, virt->y1) : std::string("none"));
  }
  // Cleared only after a report, so the next one covers just the frames since then.
  m.peaks = {};
}

void ui_census(engine::World& world) {
  struct Census {
    float last_run = 0.0f;
    std::string last_line;
  };
  if (!switch_set("ORV_UI_CENSUS") || screen::current_screen(world) == screen::Screen::World) return;
  Census& c = world.local<Census>();
  const float now = world.resource<engine::Time>().elapsed_secs;
  // With last_run at 0, the first census comes once the clock reaches 1 s.
  if (now - c.last_run < 1.0f) return;
  c.last_run = now;
  CensusCounts counts;
  counts.nodes = count_of<engine::Node>(world);
  // Windows are counted by their exit buttons, grouped by the button's kind.
  for (auto [e, exit] : world.query<const windows::ExitButton>()) ++counts.windows[static_cast<std::uint64_t>(exit.kind)];
  counts.cell_tint = count_of<windows::CellTint>(world);
  counts.win_part = count_of<windows::WinPart>(world);
  counts.item_view = count_of<windows::ItemView>(world);
  counts.place_square = count_of<windows::PlaceSquare>(world);
  std::string line = census_line(counts);
  // Whole lines are compared, so a window that opens and closes between two runs leaves no trace.
  if (line == c.last_line) return;
  ORV_LOG(info, kLog, "dev: ui census {}", line);
  c.last_line = std::move(line);
}

}  // namespace orv::dev
