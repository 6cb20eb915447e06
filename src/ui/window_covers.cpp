/*
 * Keeps cover nodes in step with what is drawn, in two passes on either side of the engine's
 * stacking. cover_windows reads the ranked WindowStack and updates, spawns or despawns one cover
 * node per window, matched by name through CoverOf. cover_see_through_backs then reads the
 * engine's finished UiStack and puts covers directly on interface nodes, marked with BackCover so
 * that it can take them off again. Both use see_through_back to judge a node.
 */
#include "ui/window_covers.hpp"

#include "canvas/canvas.hpp"
#include "canvas/stacking.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/ui_plugin.hpp"
#include "ui/art.hpp"
#include "ui/components.hpp"
#include "ui/panes.hpp"
#include "ui/stacking.hpp"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace orv::ui {

bool covers_beneath(std::string_view window) { return window != "map"; }

void cover_windows(engine::World& world) {
  const auto* stack = world.get_resource<WindowStack>();
  if (!stack) return;
  struct Wanted {
    std::string_view window;
    canvas::Virt rect;
    std::int64_t rank;
    bool see_through = false;
  };
  std::vector<Wanted> wanted;
  for (const StackedWindow& w : stack->order) {
    if (w.layer != canvas::Layer::Windows && w.layer != canvas::Layer::Boxes) continue;
    // Written as a negated test, this drops a rectangle with a NaN edge as well as an empty one.
    if (!covers_beneath(w.name) || !(w.rect.x1 > w.rect.x0 && w.rect.y1 > w.rect.y0)) continue;
    wanted.push_back({w.name, w.rect, w.rank});
  }
  // A window whose body is see-through (a back over half its rectangle) lets the windows ranked
  // under it show dimmed: its cover hides only the labels over the world and the HUD.
  const auto area = [](const canvas::Virt& r) { return std::max(r.x1 - r.x0, 0.0f) * std::max(r.y1 - r.y0, 0.0f); };
  if (!wanted.empty())
    for (auto [e, rank, rect, node] : world.query<const engine::StackRank, const canvas::Virt, const engine::Node>()) {
      if (node.display == engine::Display::None) continue;
      const std::int64_t value = rank.value;
      // A node is matched to its window by equal rank alone, so rank_interface has to run before
      // this in the frame.
      const auto it = std::find_if(wanted.begin(), wanted.end(), [value](const Wanted& w) { return w.rank == value; });
      // Exactly half is enough: in a 200 x 100 window a back of 100 x 100 counts, one of 90 x 100
      // does not. One such back settles the window, so later nodes are skipped.
      if (it == wanted.end() || it->see_through || area(rect) * 2.0f < area(it->rect)) continue;
      it->see_through = see_through_back(world, e);
    }
  // A pane grown about a point (a phone's larger windows) is covered as it shows.
  std::vector<std::pair<std::string_view, canvas::Zoom>> zooms;
  if (const auto* panes = world.get_resource<Panes>())
    for (auto [e, part, zoom] : world.query<const Part, const canvas::Zoom>()) {
      // A zoom on a part with a pane name of its own counts for the window it stacks with; the
      // first one found is used.
      const std::string_view window = pane_class(part.pane, panes->is_open(part.pane)).window;
      if (std::none_of(zooms.begin(), zooms.end(), [&](const auto& z) { return z.first == window; }))
        zooms.emplace_back(window, zoom);
    }
  const auto zoom_of = [&](std::string_view window) -> std::optional<canvas::Zoom> {
    for (const auto& [name, zoom] : zooms)
      if (name == window) return zoom;
    return std::nullopt;
  };
  // The labels over the world and everything above them; the 3D scene's picture stays.
  const auto cover_of = [](const Wanted& w) {
    engine::UiCover cover{canvas::layer_rank(canvas::Layer::WorldLabels)};
    // The ceiling stops the cover short of the windows' layer, so windows ranked beneath stay
    // visible through the body.
    if (w.see_through) cover.ceiling = canvas::layer_rank(canvas::Layer::Windows);
    return cover;
  };
  std::vector<engine::Entity> gone;
  std::vector<std::string_view> kept;
  std::vector<std::pair<engine::Entity, const Wanted*>> moved;
  for (auto [e, of] : world.query<const CoverOf>()) {
    const std::string_view name = of.window;
    const auto it = std::find_if(wanted.begin(), wanted.end(), [&](const Wanted& w) { return w.window == name; });
    // A second cover for a window already kept is despawned along with those whose window has
    // gone.
    if (it == wanted.end() || std::find(kept.begin(), kept.end(), name) != kept.end()) {
      gone.push_back(e);
      continue;
    }
    kept.push_back(name);
    // This points into wanted, which must not grow or be reordered from here on.
    moved.emplace_back(e, &*it);
  }
  for (const auto& [e, w] : moved) {
    world.set_if_neq(e, w->rect);
    world.set_if_neq(e, engine::StackRank{w->rank});
    world.set_if_neq(e, cover_of(*w));
    const std::optional<canvas::Zoom> zoom = zoom_of(w->window);
    const canvas::Zoom* has = world.get<canvas::Zoom>(e);
    // A window that is no longer grown must lose its old zoom, or its cover would keep the larger
    // shape.
    if (zoom) world.set_if_neq(e, *zoom);
    else if (has) world.remove<canvas::Zoom>(e);
  }
  auto commands = world.commands();
  for (engine::Entity e : gone) commands.entity(e).despawn();
  for (const Wanted& w : wanted) {
    if (std::find(kept.begin(), kept.end(), w.window) != kept.end()) continue;
    engine::Node node;
    node.position_type = engine::PositionType::Absolute;
    // CoverOf holds only a view of the name, so the name's characters must outlive this node.
    engine::EntityCommands spawned = commands.spawn(std::move(node), w.rect, engine::StackRank{w.rank}, cover_of(w),
                                                    CoverOf{w.window}, engine::GlobalZIndex{0}, engine::Pickable::ignore());
    if (const std::optional<canvas::Zoom> zoom = zoom_of(w.window)) spawned.insert(*zoom);
  }
}

bool see_through_back(const engine::World& world, engine::Entity node) {
  const auto dimmed = [](float alpha) { return alpha > 0.0f && alpha < 1.0f; };
  // A fill with alpha 0 or 1 does not settle the answer; the picture is still looked at.
  if (const auto* back = world.get<engine::BackgroundColor>(node); back && dimmed(back->color.a)) return true;
  const auto* picture = world.get<engine::ImageNode>(node);
  // A picture tinted to alpha 0 shows nothing, so its art is not consulted.
  if (!picture || picture->color.a <= 0.0f) return false;
  return dimmed(picture->color.a) || see_through_art(world, picture->image);
}

void cover_see_through_backs(engine::World& world) {
  const auto* stack = world.get_resource<engine::UiStack>();
  // Ranks and nodes are paired by index, so nothing is done while the two lists differ in length.
  if (!stack || stack->ranks.size() != stack->nodes.size()) return;
  std::vector<engine::Entity> wanted;
  for (std::size_t i = 0; i < stack->nodes.size(); ++i)
    if (canvas::rank_layer(stack->ranks[i]) == canvas::Layer::Interface && see_through_back(world, stack->nodes[i]))
      wanted.push_back(stack->nodes[i]);
  std::vector<engine::Entity> gone;
  for (auto [e] : world.query<>(engine::With<BackCover>{}))
    if (std::find(wanted.begin(), wanted.end(), e) == wanted.end()) gone.push_back(e);
  for (engine::Entity e : gone) {
    world.remove<engine::UiCover>(e);
    world.remove<BackCover>(e);
  }
  // The labels over the world, and nothing of the interface's own layer beneath the back.
  const engine::UiCover cover{canvas::layer_rank(canvas::Layer::WorldLabels)};
  // A node that already has a cover is passed over, so BackCover marks only covers inserted here
  // and the removal above leaves the others in place.
  for (engine::Entity e : wanted)
    if (!world.has<engine::UiCover>(e)) world.insert(e, cover, BackCover{});
}

}  // namespace orv::ui
