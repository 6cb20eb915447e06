/*
 * Places canvas nodes in the window and sizes their text and tiled pictures to match. Each frame
 * place_virt_nodes builds one LayoutFrame from the window and placement settings, lets place_node
 * choose a scale and offset per node from its markers, and writes back what changed. Alongside it,
 * slide_bottom_bar moves the bar's slide value held by the touch code, and show_phone_exp_digit
 * keeps the phone's large experience digit current.
 */
#include "hud/hud_layout.hpp"

#include "canvas/canvas.hpp"
#include "engine/core/time.hpp"
#include "engine/core/visibility.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "hud/bar/bar_parts.hpp"
#include "hud/hud_types.hpp"
#include "hud/log_target.hpp"
#include "screen/screen.hpp"
#include "touch_core/touch.hpp"
#include "ui/art.hpp"
#include "ui/window_env.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace orv::hud {
namespace {

// A finished placement held between the query that computes it and the loop that writes it.
struct LaidVirtNode {
  engine::Entity node;
  canvas::Virt rect;
  float sx, sy, ox, oy, zoom;
  bool own_text;  // its text follows the canvas size (not a CanvasText)
};

}  // namespace

LayoutFrame layout_frame(const ui::WindowMetrics& w, const ui::PlacementEnv& env, bool chat_open) {
  LayoutFrame f;
  f.plain = ui::ui_canvas_fit(w, env);
  f.sliding = ui::ui_canvas_fit_sliding(w, env);
  f.chat = ui::chat_line_placement(w, env, chat_open);
  f.bottom_list = ui::bottom_bar_offset(w, env);
  f.short_side = ui::usable_height(w, env);
  f.small_screen = ui::small_touch(w, env);
  // A small screen always counts as a phone too, so code that tests phone need not test both.
  f.phone = f.small_screen || ui::phone_layout(w, env);
  f.upright = env.upright_on;
  f.upright_wide = env.upright_wide;
  f.corner_factor = ui::phone_bar_factor(w, env);
  f.stretch_x = w.width() / ui::kCanvasWidth;
  f.stretch_y = f.short_side / ui::kCanvasHeight;
  f.safe = env.safe;
  f.inset = ui::inset_offset(env);
  f.scale_factor = w.scale_factor;
  return f;
}

NodePlacement place_node(const LayoutFrame& f, canvas::Virt rect, const std::optional<canvas::Zoom>& zoom, const Markers& m) {
  NodePlacement out;
  if (zoom) {
    // Scales a coordinate about the zoom centre: an edge at 100 with centre 120 and scale 1.5
    // lands at 90.
    const auto about = [](float p, float c, float t) { return c + (p - c) * t; };
    const float x0 = about(rect.x0, zoom->cx, zoom->scale), x1 = about(rect.x1, zoom->cx, zoom->scale);
    const float y0 = about(rect.y0, zoom->cy, zoom->scale), y1 = about(rect.y1, zoom->cy, zoom->scale);
    // A negative scale would swap the edges; min and max keep x0 and y0 the smaller ones, as the
    // width, height and bar test expect.
    rect = {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
    out.zoom = zoom->scale;
  }
  out.rect = rect;

  // The first matching rule wins, so the order is the priority. Nodes marked on_bar slide with the
  // bar wherever they stand, except on phones, where they fall through to the position test. That
  // test uses the zoomed rectangle: a top edge above kBarTop takes the plain canvas, and one at or
  // below it slides unless the node is stretched or is a non-HUD node in upright mode.
  ui::CanvasPlacement p;
  if (m.chat_scaled) p = f.chat;
  else if (m.list_part) p = f.bottom_list;  // the skill list keeps to the window's bottom edge
  else if (m.on_bar && !f.phone) p = f.sliding;
  else if (m.pin_corner) p = {f.small_screen ? f.corner_factor : f.plain.scale, f.plain.x, f.plain.y};
  else if (!(rect.y0 >= ui::kBarTop) || m.pin_top) p = f.plain;
  else if (m.stretched || (f.upright && !m.hud_part)) p = f.plain;
  else p = f.sliding;

  // Pinning replaces offsets after the scale is chosen: a corner pin sets both x and y, while a
  // top pin moves only y and keeps the horizontal place.
  if (m.pin_corner) {
    if (f.small_screen) p.x = 0.0f, p.y = f.inset.top;
    else p.x = f.safe.left, p.y = f.safe.top;  // the larger side inset; the right one also holds the split chat column
  } else if (m.pin_top) {
    p.y = f.safe.top;
  }

  // Stretched nodes ignore the placement chosen above, offsets included, and may scale differently
  // along x and y.
  if (m.stretched) {
    out.sx = f.stretch_x, out.sy = f.stretch_y, out.ox = 0.0f, out.oy = 0.0f;
  } else {
    out.sx = out.sy = p.scale, out.ox = p.x, out.oy = p.y;
  }
  return out;
}

void place_virt_nodes(engine::World& world) {
  const auto metrics = ui::primary_window_metrics(world);
  // With no window to measure, nodes keep their last placement.
  if (!metrics) return;
  // The chat's nodes stand where its hit tests look for them: raised while the chat line is open.
  const canvas::Typing* typing = world.get_resource<canvas::Typing>();
  const LayoutFrame frame = layout_frame(*metrics, ui::placement_env(), typing != nullptr && typing->chat_typing);
  // Placements are gathered first and written after the query is done, so components are not
  // changed while it is being walked.
  std::vector<LaidVirtNode> nodes;
  for (auto [e, rect, zoom, on_bar, in_list, corner, top, stretched, chat, hud, own_size] :
       world.query<const canvas::Virt, engine::Maybe<const canvas::Zoom>, engine::Maybe<const canvas::OnBar>,
                   engine::Maybe<const canvas::ListPart>, engine::Maybe<const canvas::PinCorner>, engine::Maybe<const canvas::PinTop>,
                   engine::Maybe<const canvas::Stretched>, engine::Maybe<const canvas::ChatScaled>,
                   engine::Maybe<const canvas::HudPart>, engine::Maybe<const canvas::CanvasText>>(
           engine::With<engine::Node>{}, engine::Without<Gauge>{}, engine::Without<ExpBar>{})) {
    // Filled by position: the order must follow the fields of Markers, since swapping two of these
    // bools would still compile.
    const Markers m{on_bar != nullptr, in_list != nullptr, corner != nullptr, top != nullptr,
                    stretched != nullptr, chat != nullptr, hud != nullptr};
    const NodePlacement p = place_node(frame, rect, zoom ? std::optional<canvas::Zoom>(*zoom) : std::nullopt, m);
    nodes.push_back(LaidVirtNode{e, p.rect, p.sx, p.sy, p.ox, p.oy, p.zoom, own_size == nullptr});
  }

  for (const LaidVirtNode& p : nodes) {
    const engine::Node* node = world.get<engine::Node>(p.node);
    // Starts from a copy so that fields not set here survive; an unchanged result is then not
    // written back.
    engine::Node next = *node;
    next.position_type = engine::PositionType::Absolute;
    // Canvas units become logical pixels: offset 40, scale 2 and x0 100 give 240, and a width of
    // 50 becomes 100.
    next.left = engine::Val::px(p.ox + p.sx * p.rect.x0);
    next.top = engine::Val::px(p.oy + p.sy * p.rect.y0);
    next.width = engine::Val::px(p.sx * p.rect.width());
    next.height = engine::Val::px(p.sy * p.rect.height());
    world.set_if_neq(p.node, next);

    if (p.own_text) {
      // Ten canvas units is the base size: a vertical scale of 1.5 with zoom 1.2 and no FontScale
      // gives 18 px.
      const float px = 10.0f * p.sy * p.zoom * (world.has<canvas::FontScale>(p.node) ? world.get<canvas::FontScale>(p.node)->value : 1.0f);
      const auto size_text = [&](engine::Entity e) {
        const engine::TextFont* font = world.get<engine::TextFont>(e);
        // Text with a CanvasText is skipped, also on children, because the pass at the end sizes
        // it; otherwise the two would overwrite each other every frame.
        if (font && font->font_size != px && !world.has<canvas::CanvasText>(e)) world.get_mut<engine::TextFont>(e)->font_size = px;
      };
      size_text(p.node);
      if (const engine::Children* children = world.get<engine::Children>(p.node)) {
        // A copy of the list, so the loop does not depend on the Children component while fonts
        // are being written. Only direct children are reached.
        const std::vector<engine::Entity> kids = children->entities;
        for (engine::Entity child : kids) size_text(child);
      }
    }

    if (const engine::ImageNode* image = world.get<engine::ImageNode>(p.node);
        image && image->image_mode.kind == engine::NodeImageMode::Kind::Tiled && !world.has<canvas::OwnTileSize>(p.node)) {
      // Stretch is in physical pixels per texel, hence the window's scale factor: at three texels
      // per unit, scale 1.5, zoom 1 and factor 2 give 1.0.
      const float per_texel = p.sy * p.zoom * metrics->scale_factor / ui::kTexelsPerUnit;
      if (image->image_mode.stretch_value != per_texel) world.get_mut<engine::ImageNode>(p.node)->image_mode.stretch_value = per_texel;
    }
  }

  // Text sized in canvas units, on the placed nodes and on their children (labels, field lines).
  const float s = frame.plain.scale;
  std::vector<std::pair<engine::Entity, float>> texts;
  for (auto [e, size, font, scale] : world.query<const canvas::CanvasText, const engine::TextFont, engine::Maybe<const canvas::FontScale>>()) {
    // Uses the plain canvas scale whatever placement the node has, so neither a node's zoom nor
    // its stretching alters this text.
    const float px = size.size * s * (scale ? scale->value : 1.0f);
    if (font.font_size != px) texts.emplace_back(e, px);
  }
  for (auto [e, px] : texts) world.get_mut<engine::TextFont>(e)->font_size = px;
}

// Moves linearly and stops at the ends: a frame of 0.05 s is a step of 0.25, so 0.9 moving away
// becomes 1.0, not 1.15.
float next_bar_slide(float slide, float dt, bool away) {
  const float step = dt / 0.2f;
  return std::clamp(away ? slide + step : slide - step, 0.0f, 1.0f);
}

void slide_bottom_bar(engine::World& world) {
  const engine::Time* time = world.get_resource<engine::Time>();
  if (time == nullptr) return;
  const float now = touch::bar_slide();
  const float next = next_bar_slide(now, time->delta_secs, touch::bar_out_of_the_way());
  if (next != now) touch::set_bar_slide(next);
}

std::optional<float> small_touch_screen(engine::World& world) {
  const auto m = ui::primary_window_metrics(world);
  if (!m) return std::nullopt;
  return ui::small_touch_factor(*m, ui::placement_env());
}

// The level's span runs from exp_for_level(level - 1) to exp_for_level(level). With a span of 1000
// to 2000, 1370 points give 3.7 and so the digit 3.
std::uint32_t exp_tenth_digit(std::uint16_t level, std::uint64_t experience) {
  const std::uint64_t lo = level == 0 ? 0 : exp_for_level(level - 1u);
  const std::uint64_t hi = exp_for_level(level);
  // Guards the unsigned subtraction and the division below against an empty or reversed span.
  if (hi <= lo) return 0;
  // Experience under the level's start counts as zero; the unsigned difference would otherwise
  // wrap to a huge number.
  const double gained = experience > lo ? static_cast<double>(experience - lo) : 0.0;
  // The cap keeps a full or overfull level at 9, as 10 would not fit in one digit.
  const double tenth = std::min(10.0 * gained / static_cast<double>(hi - lo), 9.999);
  return static_cast<std::uint32_t>(tenth);
}

void show_phone_exp_digit(engine::World& world) {
  const auto m = ui::primary_window_metrics(world);
  const ui::PlacementEnv env = ui::placement_env();
  // The phone_env setting alone is enough, even when there is no window to measure.
  const bool phone = (m && ui::small_touch(*m, env)) || env.phone_env;
  const bool in_world = screen::current_screen(world) == screen::Screen::World;
  const engine::Visibility wanted = phone && in_world ? engine::Visibility::Inherited : engine::Visibility::Hidden;
  const canvas::Stats* stats = world.get_resource<canvas::Stats>();
  const canvas::BoldFont* bold = world.get_resource<canvas::BoldFont>();
  std::vector<engine::Entity> bigs;
  for (auto [e] : world.query<>(engine::With<ExpTenthBig>{})) bigs.push_back(e);
  for (engine::Entity big : bigs) {
    world.set_if_neq(big, wanted);
    // Shown on phones only: the node is laid out while it is in view.
    engine::Node node = *world.get<engine::Node>(big);
    node.display = phone && in_world ? engine::Display::Flex : engine::Display::None;
    world.set_if_neq(big, node);
    const engine::Children* children = world.get<engine::Children>(big);
    // Visibility and display are already set by now; without Stats or a text child only the digit
    // is left as it was.
    if (stats == nullptr || children == nullptr || children->empty()) continue;
    const engine::Entity text = children->entities.front();
    if (const engine::TextFont* font = world.get<engine::TextFont>(text); phone && bold && font && font->font != bold->font)
      world.get_mut<engine::TextFont>(text)->font = bold->font;
    const std::string digit = std::to_string(exp_tenth_digit(stats->level, stats->experience));
    // Writes and logs only when the digit changes, not every frame. This also runs while the node
    // is hidden, so the digit is current when it appears.
    if (const engine::Text* t = world.get<engine::Text>(text); t && t->text != digit) {
      ORV_LOG(info, kLog, "hud: exp tenth {} in the strip's middle (phone)", digit);
      world.get_mut<engine::Text>(text)->text = digit;
    }
  }
}

}  // namespace orv::hud
