/*
 * Keeps the window's rectangle and opacity step in the Place resource and in a one-line text file.
 * load_window_place has to run first, as it inserts the Place that track_window_place later
 * changes and saves. What place_text writes, parse_place reads back, so the number and order of
 * the values must stay the same in both.
 */
#include "chatwin/desktop/placement.hpp"

#include "chatwin/lines/private_files.hpp"
#include "chatwin/log_target.hpp"
#include "engine/log/log.hpp"
#include "shell/switches.hpp"
#include "shell/text.hpp"
#include "ui/panes.hpp"
#include "ui/scroll_drag.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace orv::chatwin {
namespace {

constexpr float kCanvasW = 640.0f;
constexpr float kPaneAreaH = 429.0f;
constexpr float kMinW = 300.0f, kMinH = 200.0f;

// Words that do not parse as a float are skipped, so parse_place counts only the numbers.
std::vector<float> floats_of(std::string_view text) {
  std::vector<float> out;
  while (!text.empty()) {
    const std::size_t start = text.find_first_not_of(" \t\r\n\v\f");
    if (start == std::string_view::npos) break;
    text.remove_prefix(start);
    // At the last word find_first_of gives npos; the min turns it into the remaining length, which
    // remove_prefix needs.
    const std::size_t end = std::min(text.find_first_of(" \t\r\n\v\f"), text.size());
    if (auto v = shell::parse_float(text.substr(0, end))) out.push_back(*v);
    text.remove_prefix(end);
  }
  return out;
}

// Used before std::clamp, which would hand a NaN back unchanged. An infinity also becomes the
// fallback, not the nearest limit.
float finite_or(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

float opacity_of(std::uint8_t step) {
  switch (step) {
    case 1: return 0.75f;
    case 2: return 0.5f;
    case 3: return 0.25f;
    default: return 1.0f;
  }
}

Place parse_place(std::string_view text, bool phone) {
  const std::vector<float> v = floats_of(text);
  Place p;
  // The Place returned here has known 0, so save_window_place writes nothing for it.
  if (v.size() < 4 || v.size() > 6) return p;
  p.known = 1;
  p.x = v[0], p.y = v[1], p.w = v[2], p.h = v[3];
  if (v.size() >= 5) {
    // NaN and large values are dealt with before the cast, since converting a float outside the
    // integer's range is undefined. The fraction is dropped: 2.9 gives step 2, and 7 gives 3.
    const float step = std::isnan(v[4]) ? 0.0f : std::clamp(v[4], 0.0f, 255.0f);
    p.opacity_step = static_cast<std::uint8_t>(std::min(static_cast<int>(step), 3));
  }
  if (phone) return p;
  // Fewer than six values mark the older form, whose size is raised: 300 x 250 becomes 480 x 340.
  if (v.size() < 6) {
    p.w = std::isnan(p.w) ? 480.0f : std::max(p.w, 480.0f);
    p.h = std::isnan(p.h) ? 340.0f : std::max(p.h, 340.0f);
  }
  // Within what the toolkit's drag allows, so the window can always be reached and moved.
  p.w = std::clamp(finite_or(p.w, 480.0f), kMinW, kCanvasW);
  p.h = std::clamp(finite_or(p.h, 340.0f), kMinH, kPaneAreaH);
  // The size must be settled first, because the limits of the position come from it: a width of
  // 480 allows x up to 160, a height of 340 allows y up to 89.
  p.x = std::clamp(finite_or(p.x, 8.0f), 0.0f, kCanvasW - p.w);
  p.y = std::clamp(finite_or(p.y, 50.0f), 0.0f, kPaneAreaH - p.h);
  return p;
}

std::string plain_float(float value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (result.ec != std::errc{}) return "0";
  return std::string(buffer, result.ptr);
}

// The closing 1 makes six values, so a window saved smaller than 480 x 340 keeps its size when
// read again.
std::string place_text(const Place& place) {
  return plain_float(place.x) + " " + plain_float(place.y) + " " + plain_float(place.w) + " " + plain_float(place.h) + " " +
         std::to_string(place.opacity_step) + " 1";
}

void load_window_place(engine::World& world) {
  const Folder* folder = world.get_resource<Folder>();
  FileText read;
  if (folder) read = read_private_text(folder->place_file());
  if (read.unreadable) ORV_LOG(warn, kLog, "chat: chat_window.txt not read ({}): kept as it is, not saved this run", *read.unreadable);
  Place place = parse_place(read.text.value_or(std::string()), shell::switch_present("ORV_PHONE"));
  // Set after parsing, because parse_place returns a fresh Place. It blocks saving for the whole
  // run, so the unread file stays as it is.
  place.file_unreadable = read.unreadable.has_value();
  world.insert_resource(place);
}

void save_window_place(const Place& place, const Folder& folder) {
  if (place.known != 1 || place.file_unreadable) return;
  if (auto error = write_private_file(folder.place_file(), place_text(place)))
    ORV_LOG(warn, kLog, "chat: window place not saved: {}", *error);
}

void track_window_place(engine::World& world) {
  std::vector<bool> placed;
  for (const ui::Placed& p : world.read<ui::Placed>())
    if (p.pane == "chat_win") placed.push_back(true);
  if (placed.empty() || shell::switch_present("ORV_PHONE")) return;
  const auto* panes = world.get_resource<ui::Panes>();
  const auto rect = panes ? panes->rect_of("chat_win") : std::nullopt;
  // With no rectangle the last known place is kept.
  if (!rect) return;
  for (std::size_t i = 0; i < placed.size(); ++i) {
    Place& place = world.resource_mut<Place>();
    place.known = 1;
    // The opacity step is left alone, so the saved line carries the current one.
    place.x = rect->x0, place.y = rect->y0, place.w = rect->width(), place.h = rect->height();
    ORV_LOG(info, kLog, "chat: window at {:.0f},{:.0f} {:.0f}x{:.0f}", place.x, place.y, place.w, place.h);
    if (const Folder* folder = world.get_resource<Folder>()) save_window_place(place, *folder);
  }
}

}  // namespace orv::chatwin
