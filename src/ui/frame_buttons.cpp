/*
 * Picks the drawn frame of a picture button from its Interaction, carries the hover over a redraw,
 * and closes the panes whose Close button is pressed. frame_buttons reacts to changes during the
 * main update, and keep_hover runs later to correct buttons spawned since. A redrawn button is a
 * new entity, so keep_hover and hover_trace know it by its integer rectangle, which each remembers
 * between runs in its own local memory.
 */
#include "ui/frame_buttons.hpp"

#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "shell/switches.hpp"
#include "ui/components.hpp"
#include "ui/log_target.hpp"
#include "ui/painter.hpp"
#include "ui/panes.hpp"
#include "ui/window_env.hpp"

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace orv::ui {
namespace {

int frame_of(engine::Interaction i) {
  switch (i) {
    case engine::Interaction::Pressed: return 2;
    case engine::Interaction::Hovered: return 1;
    case engine::Interaction::None: return 0;
  }
  return 0;
}

// Casting a NaN or an out-of-range float to an integer is undefined in C++, so those cases are
// settled first. 2147483647.0f is stored as 2147483648, and the next float below it, 2147483520,
// still fits.
std::int32_t to_int(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0f) return std::numeric_limits<std::int32_t>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

}  // namespace

IntRect int_rect(const canvas::Virt& r) { return {to_int(r.x0), to_int(r.y0), to_int(r.x1), to_int(r.y1)}; }

void frame_buttons(engine::World& world) {
  for (auto [e, frames, image, interaction] :
       world.query<const Frames, engine::ImageNode, const engine::Interaction>(engine::Changed<engine::Interaction>{}))
    image.rect = frame_rect(frames.w, frames.h, frame_of(interaction));
}

void close_buttons(engine::World& world) {
  const Panes* seen = world.get_resource<Panes>();
  if (!seen) return;
  // Counts down by one per run until zero, whether or not a button was pressed.
  if (seen->click_guard > 0) world.resource_mut<Panes>().click_guard -= 1;
  // The panes are gathered first and closed only when the query is done.
  std::vector<std::string_view> to_close;
  for (auto [e, close, interaction] :
       world.query<const Close, const engine::Interaction>(engine::Changed<engine::Interaction>{}))
    if (interaction == engine::Interaction::Pressed) to_close.push_back(close.pane);
  for (std::string_view pane : to_close) world.resource_mut<Panes>().close(pane);
}

void keep_hover(engine::World& world) {
  struct Memory {
    bool read = false;
    bool off = false;
    std::set<IntRect> kept;
  };
  Memory& m = world.local<Memory>();
  // The variable is read on the first run only; "nokeep" turns the keeping off for the rest of the
  // program.
  if (!m.read) {
    m.read = true;
    m.off = shell::env_text("ORV_HOVER_TRACE") == std::optional<std::string>("nokeep");
  }
  if (m.off) return;
  std::vector<engine::Entity> revived;
  for (auto [e, frames, rect, interaction] :
       world.query<const Frames, const canvas::Virt, const engine::Interaction>(engine::Added<Frames>{}, engine::With<engine::ImageNode>{}))
    if (interaction == engine::Interaction::None && m.kept.contains(int_rect(rect))) revived.push_back(e);
  for (engine::Entity e : revived) {
    world.set_if_neq(e, engine::Interaction::Hovered);
    const Frames frames = *world.get<Frames>(e);
    // The picture is set here as well because frame_buttons has already run this frame; otherwise
    // the button would be drawn normal once.
    if (engine::ImageNode* image = world.get_mut<engine::ImageNode>(e)) image->rect = frame_rect(frames.w, frames.h, 1);
  }
  // Rebuilt after the revival, so that a revived button counts as hovered at the next redraw too.
  m.kept.clear();
  for (auto [e, frames, rect, interaction] :
       world.query<const Frames, const canvas::Virt, const engine::Interaction>(engine::With<engine::ImageNode>{}))
    if (interaction == engine::Interaction::Hovered || interaction == engine::Interaction::Pressed)
      m.kept.insert(int_rect(rect));
}

void hover_trace(engine::World& world) {
  struct Memory {
    std::map<IntRect, int> drawn;
    std::uint64_t frames = 0, on = 0, mismatches = 0;
    double last_report = 0.0;
  };
  if (!shell::switch_present("ORV_HOVER_TRACE")) return;
  Memory& m = world.local<Memory>();
  const double now = world.has_resource<engine::Time>() ? world.resource<engine::Time>().elapsed_secs_f64 : 0.0;
  const std::optional<CanvasPoint> p = pointer_canvas_pos(world);
  std::map<IntRect, int> drawn;
  bool on_button = false;
  int hit_frame = 0;
  for (auto [e, frames, rect, image] : world.query<const Frames, const canvas::Virt, const engine::ImageNode>()) {
    int frame = 0;
    // Turns the rectangle back into its frame number, as frame k starts at 3hk: with h 20, a top
    // of 120 gives 120 / 3 / 20 = 2. No rectangle or a zero height counts as frame 0.
    if (image.rect && frames.h > 0.0f) frame = std::max(0, static_cast<int>(std::lround(image.rect->min.y / 3.0f / frames.h)));
    drawn[int_rect(rect)] = frame;
    if (p && rect.x0 <= p->x && p->x <= rect.x1 && rect.y0 <= p->y && p->y <= rect.y1) {
      on_button = true;
      hit_frame = frame;
    }
  }
  for (const auto& [r, frame] : drawn) {
    auto old = m.drawn.find(r);
    // Only rectangles present in both runs are compared, so a button that has just appeared is not
    // logged as a change.
    if (old != m.drawn.end() && old->second != frame)
      ORV_LOG(info, kLog, "ui: hover trace: button at [{}, {}, {}, {}] drawn {} -> {} at {:.3f}", r[0], r[1], r[2], r[3],
              old->second, frame, now);
  }
  m.drawn = std::move(drawn);
  m.frames += 1;
  if (on_button) {
    m.on += 1;
    if (hit_frame == 0) m.mismatches += 1;
  }
  if (now >= m.last_report + 1.0) {
    if (m.on > 0)
      ORV_LOG(info, kLog, "ui: hover trace: {} frames with the pointer on a button, {} mismatch (drawn normal) of {} frames",
              m.on, m.mismatches, m.frames);
    // The counters start over after each period, even when nothing was logged.
    m.frames = m.on = m.mismatches = 0;
    m.last_report = now;
  }
}

}  // namespace orv::ui
