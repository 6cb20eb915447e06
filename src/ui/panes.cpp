/*
 * Keeps the list of open panes, whose order is the stacking order: the last entry is on top, and
 * lookups by name take the first match. Opening and raising append an entry with a fresh stamp
 * from next_raise(), while open_beneath() puts a new one at the front without a stamp.
 * Right-column panes enter through open_right(), which empties the column first and ends in
 * move_right(), the step that fits the column to canvas_width. finger_rect() and finger_hit() read
 * the same list to test touches, using the scale grow_for_phone() stores.
 */
#include "ui/panes.hpp"

#include "engine/log/log.hpp"
#include "touch_core/touch.hpp"
#include "ui/log_target.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace orv::ui {
namespace {

constexpr std::array<std::string_view, 10> kNpcWindows = {
    "sollith",     "soldier",     "ev_enter",     "quest npc",    "guildmaster",
    "siege_guard", "siege_lever", "siege_senior", "siege_trials", "siege_catapult"};

bool in_column(const PaneEntry& e) { return e.column != Column::Free; }

}  // namespace

bool is_npc_window(std::string_view name) {
  return std::find(kNpcWindows.begin(), kNpcWindows.end(), name) != kNpcWindows.end();
}

void Panes::open(std::string_view name, float x, float y, float w, float h) {
  // An entry of that name goes first, even one in the right column, so reopening leaves no
  // duplicate and the pane comes back as Free.
  std::erase_if(entries, [&](const PaneEntry& e) { return e.name == name; });
  entries.push_back({name, canvas::Virt::from_rect(x, y, w, h), Column::Free});
  entries.back().raised = next_raise();
}

void Panes::open_beneath(std::string_view name, float x, float y, float w, float h) {
  const canvas::Virt rect = canvas::Virt::from_rect(x, y, w, h);
  for (PaneEntry& e : entries) {
    if (e.name != name) continue;
    e.rect = rect;
    e.column = Column::Free;
    return;
  }
  // Stamp 0 ranks it under the windows drawn outside the list as well.
  entries.insert(entries.begin(), PaneEntry{name, rect, Column::Free});
}

bool Panes::raise(std::string_view name) {
  auto it = std::find_if(entries.begin(), entries.end(), [&](const PaneEntry& e) { return e.name == name; });
  if (it == entries.end()) return false;
  // Copied because erase() invalidates the iterator; the copy keeps rectangle and column and gets
  // only a new stamp.
  PaneEntry entry = *it;
  entries.erase(it);
  entry.raised = next_raise();
  entries.push_back(entry);
  return true;
}

bool Panes::close(std::string_view name) {
  auto it = std::find_if(entries.begin(), entries.end(), [&](const PaneEntry& e) { return e.name == name; });
  if (it == entries.end()) return false;
  if (in_column(*it)) ORV_LOG(info, kLog, "ui: {} closes", name);
  entries.erase(it);
  return true;
}

bool Panes::toggle_right(std::string_view name) {
  if (close(name)) return false;
  open_right(name);
  return true;
}

void Panes::open_right(std::string_view name) {
  for (const PaneEntry& e : entries)
    if (in_column(e) && e.name != name) ORV_LOG(info, kLog, "ui: {} closes: {} takes the right column", e.name, name);
  // Also drops a free pane of the same name, so the new entry is the only one with that name and
  // the only one in the column.
  std::erase_if(entries, [&](const PaneEntry& e) { return in_column(e) || e.name == name; });
  const Column kind = is_npc_window(name) ? Column::RightNpc : Column::Right;
  const float x = canvas_width > 0.0f ? canvas_width - kRightColumnWidth : 450.0f;
  ORV_LOG(info, kLog, "ui: {} opens in the right column at x {} (right edge {}){}", name, x, right_edge(),
          kind == Column::RightNpc ? ", an NPC's window" : "");
  entries.push_back({name, {x, 0.0f, x + kRightColumnWidth, kPaneAreaHeight}, kind});
  entries.back().raised = next_raise();
  right_opened += 1;
  // On a canvas known to be narrower than the column, this closes the pane just added.
  move_right();
}

bool Panes::close_right() {
  std::string names;
  for (const PaneEntry& e : entries) {
    if (!in_column(e)) continue;
    if (!names.empty()) names += ", ";
    names += e.name;
  }
  if (names.empty()) return false;
  ORV_LOG(info, kLog, "ui: {} closes (right column: right edge {})", names, right_edge());
  std::erase_if(entries, in_column);
  return true;
}

bool Panes::move_right() {
  // A width of 0 or below counts as 640, so only a positive width under 190 closes the column.
  if (canvas_width > 0.0f && canvas_width - kRightColumnWidth < 0.0f) return close_right();
  const float edge = right_edge();
  bool moved = false;
  for (PaneEntry& e : entries) {
    if (!in_column(e)) continue;
    // The pane keeps its own width, so one widened by span_right() stays wide: at 400 units, an
    // edge going from 640 to 800 moves it from x 240 to x 400.
    const float w = e.rect.x1 - e.rect.x0;
    const float x = edge - w;
    if (e.rect.x0 == x) continue;
    ORV_LOG(info, kLog, "ui: {} moves to x {} in the right column (right edge {})", e.name, x, edge);
    e.rect.x0 = x;
    e.rect.x1 = edge;
    moved = true;
  }
  return moved;
}

bool Panes::span_right(std::string_view name, float width) {
  auto it = std::find_if(entries.begin(), entries.end(), [&](const PaneEntry& e) { return e.name == name; });
  if (it == entries.end() || !in_column(*it)) return false;
  const float edge = right_edge();
  canvas::Virt r = canvas::Virt::from_rect(edge - width, it->rect.y0, width, it->rect.y1 - it->rect.y0);
  // The vertical edges are copied back exactly, since y0 + (y1 - y0) can round differently and
  // make the comparison below report a change.
  r.y0 = it->rect.y0;
  r.y1 = it->rect.y1;
  if (r == it->rect) return false;
  ORV_LOG(info, kLog, "ui: {} spans x {} to {}", name, r.x0, edge);
  it->rect = r;
  return true;
}

const PaneEntry* Panes::find(std::string_view name) const {
  auto it = std::find_if(entries.begin(), entries.end(), [&](const PaneEntry& e) { return e.name == name; });
  return it == entries.end() ? nullptr : &*it;
}

std::optional<canvas::Virt> Panes::rect_of(std::string_view name) const {
  const PaneEntry* e = find(name);
  if (!e) return std::nullopt;
  return e->rect;
}

bool window_is_open(const Panes& panes, std::string_view name) { return panes.is_open(name); }

canvas::Virt finger_rect(const PaneEntry& entry, float finger_scale) {
  const canvas::Virt& r = entry.rect;
  // pane_rect() in phone_growth.cpp makes the same exclusions for the drawn nodes; change both
  // together, or touches no longer match what is seen.
  if (entry.column != Column::Free || !(finger_scale > 1.0f) || r.x1 - r.x0 > 250.0f ||
      entry.name == "sidebar target" || entry.name == "sidebar xp")
    return r;
  const canvas::Zoom z = touch::finger_zoom(r, finger_scale);
  // Scales a coordinate about the zoom's fixed point: with scale 1.5 and f at 100, c at 140 maps
  // to 160.
  auto map = [&](float c, float f) { return f + (c - f) * z.scale; };
  const float ax = map(r.x0, z.cx), bx = map(r.x1, z.cx), ay = map(r.y0, z.cy), by = map(r.y1, z.cy);
  return {std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
}

bool finger_hit(const Panes& panes, float x, float y) {
  for (const PaneEntry& entry : panes.entries) {
    const canvas::Virt r = finger_rect(entry, panes.finger_scale);
    if (r.x0 <= x && x <= r.x1 && r.y0 <= y && y <= r.y1) return true;
  }
  return false;
}

}  // namespace orv::ui
