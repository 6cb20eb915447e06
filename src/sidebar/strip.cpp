/*
 * Works out where the tab strip, the party box and an automatically placed panel go on the canvas,
 * and makes the pixels of the tab icons. strip_layout turns a Dock, or home_dock's when there is
 * none, into rectangles, and auto_panel_spot places a panel against that result. dock_from_drop
 * goes the other way, from a dropped position to a Dock. The functions share no state; their
 * results depend on their arguments alone.
 */
#include "sidebar/strip.hpp"

#include <algorithm>
#include <cmath>

namespace orv::sidebar {
namespace {

// How near an edge, or the automatic home, a dropped strip must be to snap to it.
constexpr float kSnap = 12.0f;
// The strip's size as a column; a row swaps the two.
constexpr float kColumnW = 24.0f, kColumnH = 66.0f;
constexpr float kHomeY = 34.0f;

float strip_round(float v) { return std::round(v); }  // halves away from zero

// Q slides left past every obstacle that overlaps the band y0..y1 and holds x = Q - 0.5.
float slide_left(float q, float y0, float y1, const std::vector<ui::CanvasRect>& obstacles) {
  // Each pass that goes on moves q to the left edge of an obstacle, which then no longer holds it,
  // so one pass per obstacle plus a last check is enough. From 640, an obstacle over 500..640
  // gives 500, and another over 450..510 then gives 450.
  for (std::size_t guard = 0; guard <= obstacles.size(); ++guard) {
    std::optional<float> next;
    for (const ui::CanvasRect& o : obstacles) {
      if (!(o.y0 < y1 && o.y1 > y0)) continue;
      if (!(o.x0 < q - 0.5f && q - 0.5f <= o.x1)) continue;
      next = next ? std::min(*next, o.x0) : o.x0;
    }
    if (!next) break;
    q = *next;
  }
  return q;
}

}  // namespace

Dock home_dock(std::size_t party_members) {
  Dock d;
  d.right = true;
  d.bottom = false;
  d.across = false;
  // The party box ends at 24 * members + 14, so the strip starts 6 below it: one member gives 44,
  // three give 92, and none leaves 34.
  d.off = {0.0f, party_members > 0 ? std::max(kHomeY, 24.0f * static_cast<float>(party_members) + 20.0f) : kHomeY};
  return d;
}

float area_left(const ui::CanvasPlacement& fit) {
  // Room to the left of the canvas has negative x: an offset of 100 at scale 2 gives -50. The
  // floor on the scale prevents a division by zero.
  return std::min(strip_round(-fit.x / std::max(fit.scale, 0.01f)), 0.0f);
}

StripLayout strip_layout(const StripScene& scene, const std::optional<Dock>& dock_in) {
  StripLayout out;
  const float w_edge = scene.canvas_width > 0.0f ? scene.canvas_width : 640.0f;
  out.left = area_left(scene.fit);
  out.right = w_edge;
  const Dock dock = dock_in ? *dock_in : home_dock(scene.party_members);

  std::vector<ui::CanvasRect> obstacles;
  if (scene.docked_edge) obstacles.push_back({*scene.docked_edge, 0.0f, w_edge, kUsableHeight});
  obstacles.insert(obstacles.end(), scene.other_panes.begin(), scene.other_panes.end());

  if (scene.party_members > 0) {
    const float bottom = 24.0f * static_cast<float>(scene.party_members) + 14.0f;
    const float q = slide_left(w_edge, 14.0f, bottom, obstacles);
    out.party_box = ui::CanvasRect{q - 79.0f, 14.0f, q, bottom};
  }

  out.row = dock.across;
  const float w = out.row ? kColumnH : kColumnW, h = out.row ? kColumnW : kColumnH;
  // y is settled before x because slide_left needs the strip's vertical band to tell which
  // obstacles are in its way. Only a strip docked right gives way to them.
  float y = dock.bottom ? kUsableHeight - dock.off.y - h : dock.off.y;
  y = std::clamp(y, 0.0f, kUsableHeight - h);
  float x;
  if (dock.right) {
    const float wr = slide_left(w_edge, y, y + h, obstacles);
    x = wr - dock.off.x - w;
  } else {
    x = out.left + dock.off.x;
  }
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
  // not allow, when the area is narrower than the strip.
  x = strip_round(std::clamp(x, out.left, std::max(out.left, w_edge - w)));
  y = strip_round(y);
  out.strip = {x, y, x + w, y + h};
  return out;
}

std::optional<Dock> dock_from_drop(float x, float y, float left, float right) {
  const float dh = std::min(x - left, right - x - kColumnW);
  const float dv = std::min(y, kUsableHeight - y - kColumnW);
  Dock d;
  // Near the top or bottom but away from both sides the strip becomes a row; elsewhere, corners
  // included, a column. A drop at (300, 5) in an area 0..640 gives a row whose middle, 333, is
  // past 320, so it docks right with off.x = 640 - 300 - 66 = 274.
  d.across = dh > kSnap && dv <= kSnap;
  const float w = d.across ? kColumnH : kColumnW;
  d.right = dh <= kSnap ? (right - x - kColumnW <= kSnap) : (x + w / 2.0f > (left + right) / 2.0f);
  if (d.across) {
    d.bottom = kUsableHeight - y - kColumnW <= kSnap;
    d.off.y = 0.0f;
  } else if (y <= kSnap || kUsableHeight - y - kColumnH <= kSnap) {
    d.off.y = 0.0f;
    d.bottom = kUsableHeight - y - kColumnH <= kSnap;
  } else {
    d.bottom = y + kColumnH / 2.0f > kUsableHeight / 2.0f;
    d.off.y = d.bottom ? kUsableHeight - y - kColumnH : y;
  }
  d.off.x = dh <= kSnap ? 0.0f : (d.right ? right - x - w : x - left);
  d.off.x = strip_round(std::max(d.off.x, 0.0f));
  d.off.y = strip_round(std::max(d.off.y, 0.0f));
  // A column dropped at the right edge with its top between 22 and 46 goes back to having no dock,
  // so it follows home_dock again and moves with the party's size.
  if (!d.across && dh <= kSnap && d.right && !d.bottom && std::abs(d.off.y - kHomeY) <= kSnap) return std::nullopt;
  return d;
}

CanvasXY auto_panel_spot(const StripLayout& layout, float h, bool phone, const ui::CanvasPlacement& fit) {
  if (phone) {
    const float s = fit.scale != 0.0f ? fit.scale : 1.0f;
    return {(70.0f - fit.x) / s, std::max((54.0f - fit.y) / s, 0.0f)};
  }
  const ui::CanvasRect& r = layout.strip;
  float x, y;
  if (!layout.row) {
    // The panel goes on the strip's side that faces the middle, with a gap of 2.
    x = (r.x0 + r.x1) / 2.0f > (layout.left + layout.right) / 2.0f ? r.x0 - kPanelWidth - 2.0f : r.x1 + 2.0f;
    y = r.y0;
  } else {
    y = (r.y0 + r.y1) / 2.0f < kUsableHeight / 2.0f ? r.y1 + 2.0f : r.y0 - h - 2.0f;
    x = r.x0;
  }
  x = std::clamp(x, layout.left, std::max(layout.left, layout.right - kPanelWidth));
  y = std::clamp(y, 0.0f, std::max(0.0f, kUsableHeight - h));
  // Tested after the clamps, since they can push the panel into the box; it then moves left of the
  // box, but not past the area's left edge.
  if (const auto& p = layout.party_box) {
    const float ox = std::min(x + kPanelWidth, p->x1) - std::max(x, p->x0);
    const float oy = std::min(y + h, p->y1) - std::max(y, p->y0);
    if (ox > 0.0f && oy > 0.0f) x = std::max(p->x0 - kPanelWidth - 2.0f, layout.left);
  }
  return {x, y};
}

ui::CanvasRect tab_rect(const ui::CanvasRect& s, bool row, int k) {
  // Tabs are 24 long with a gap of 5, so the two cover 4..28 and 33..57 of the strip's 66.
  const float step = 29.0f * static_cast<float>(k);
  if (row) return {s.x0 + 4.0f + step, s.y0 + 2.0f, s.x0 + 28.0f + step, s.y0 + 22.0f};
  return {s.x0 + 2.0f, s.y0 + 4.0f + step, s.x0 + 22.0f, s.y0 + 28.0f + step};
}

engine::ImageData tab_icon_pixels(PanelKind kind) {
  constexpr std::uint32_t n = 60;
  engine::ImageData img;
  img.width = img.height = n;
  img.format = engine::ImageFormat::rgba8;
  img.pixels.assign(n * n * 4, 0);
  auto put = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= static_cast<int>(n) || y >= static_cast<int>(n)) return;
    std::uint8_t* p = &img.pixels[(static_cast<std::size_t>(y) * n + static_cast<std::size_t>(x)) * 4];
    p[0] = p[1] = p[2] = p[3] = 255;
  };
  for (int y = 0; y < static_cast<int>(n); ++y)
    for (int x = 0; x < static_cast<int>(n); ++x) {
      const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
      bool on = false;
      if (kind == PanelKind::Xp) {
        const bool bar = fy >= 48.0f && fy < 54.0f && fx >= 8.0f && fx < 52.0f;
        const bool shaft = fx >= 25.0f && fx < 35.0f && fy >= 24.0f && fy < 44.0f;
        // The arrow head widens downwards from its tip at y = 6 to a half width of about 19 at y =
        // 26, overlapping the shaft by 2 so no gap shows.
        const bool head = fy >= 6.0f && fy < 26.0f && std::abs(fx - 30.0f) <= (fy - 6.0f) * 0.95f;
        on = bar || shaft || head;
      } else {
        const float dx = fx - 30.0f, dy = fy - 30.0f, r = std::sqrt(dx * dx + dy * dy);
        const bool ring = r >= 19.0f && r < 25.0f;
        const bool dot = r < 5.0f;
        // The arms start at radius 10, clear of the dot, and run through the ring to 29.
        const bool cross = (std::abs(dx) < 2.5f || std::abs(dy) < 2.5f) && r >= 10.0f && r < 29.0f;
        on = ring || dot || cross;
      }
      if (on) put(x, y);
    }
  return img;
}

}  // namespace orv::sidebar
