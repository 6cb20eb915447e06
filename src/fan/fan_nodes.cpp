// The fan's nodes: built when it shows or its rows open, placed each frame from the (cached)
// layout with the hit targets, and flown out of the fan's key while it opens.
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "fan/fan_layout.hpp"
#include "fan/fan_systems.hpp"
#include "fan/log_target.hpp"
#include "touch_core/pictures.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace orv::fan {
namespace {

// Keys, labels and rows all share this depth, so none of them is ranked above another by it.
constexpr std::int32_t kFanDepth = 62;

// A key: its round face, the touch controls' "face_38" with the pictures' margin round it, and the
// key's own picture centred over it.
void spawn_key(engine::Commands& commands, const touch::TouchPictures& pictures, std::size_t i, float s) {
  // The key is spawned at the corner; lay_out_fan writes its real place to the Node, and
  // animate_fan writes only the UiTransform, so the fly-out never disturbs the layout.
  engine::Node key = touch::absolute_node(0.0f, 0.0f, 38.0f * s, 38.0f * s);
  key.align_items = engine::AlignItems::Center;
  key.justify_content = engine::JustifyContent::Center;
  const engine::Entity e = commands.spawn(key, engine::Button{}, engine::UiTransform{}, engine::GlobalZIndex{kFanDepth},
                                          FanNode{}, FanKeyButton{i})
                               .id();
  // The face and the picture carry no FanNode, so build_fan_nodes removes them only through their
  // parent, the key.
  commands.spawn(touch::image_node(38.0f * s, s), engine::ImageNode{touch::image_by_name(pictures, "face_38")},
                 engine::ChildOf{e});
  engine::Node glyph;
  glyph.width = glyph.height = engine::Val::px(0.52f * 38.0f * s);
  glyph.flex_shrink = 0.0f;
  commands.spawn(glyph, engine::ImageNode{touch::image_by_name(pictures, kFanKeys[i].picture)}, engine::ChildOf{e});

  // The label is a node of its own, not a child of the key, so the key's scaling and pressed state
  // do not reach it. Its size stays zero until lay_out_fan gives it the box chosen for it.
  engine::Node label = touch::absolute_node(0.0f, 0.0f, 0.0f, 0.0f);
  // Hidden until animate_fan finds that its key has begun to move; otherwise an empty box would
  // take part in the layout from the start.
  label.display = engine::Display::None;
  label.align_items = engine::AlignItems::Center;
  label.justify_content = engine::JustifyContent::Center;
  const engine::Entity box =
      commands
          .spawn(label, engine::BackgroundColor{engine::Color::linear_rgba(0.0f, 0.0f, 0.0f, 0.0f)},
                 engine::BorderRadius::all(engine::Val::px(8.75f * s)), engine::GlobalZIndex{kFanDepth}, FanNode{},
                 FanKeyLabel{i})
          .id();
  // One line: the drawn face runs a little wider than the advances the box is sized by.
  engine::Node line;
  line.flex_shrink = 0.0f;
  commands.spawn(line, engine::Text{std::string(kFanKeys[i].label)}, engine::TextFont{{}, 12.5f * s, {}, 400},
                 engine::TextLayout{engine::Justify::Center, engine::LineBreak::NoWrap},
                 engine::TextColor{engine::Color::linear_rgba(1.0f, 1.0f, 1.0f, 0.0f)}, engine::ChildOf{box});
}

void spawn_row(engine::Commands& commands, std::size_t i, float s) {
  // lay_out_fan writes this same size again when it places the row, so the two must be changed
  // together. Rows have no fly-out and are spawned at full colour.
  engine::Node row = touch::absolute_node(0.0f, 0.0f, 140.0f * s, 44.0f * s);
  row.padding.left = engine::Val::px(12.0f * s);
  row.border.bottom = engine::Val::px(1.0f);
  row.align_items = engine::AlignItems::Center;
  const ChatRowEntry& r = kChatRows[i];
  engine::BorderColor border;
  border.bottom = engine::Color::srgba(0.5f, 0.4f, 0.2f, 0.6f);
  const engine::Entity e = commands
                               .spawn(row, engine::BackgroundColor{engine::Color::srgba(0.09f, 0.07f, 0.05f, 0.94f)}, border,
                                      engine::Button{}, engine::GlobalZIndex{kFanDepth}, FanNode{}, FanRowButton{i})
                               .id();
  commands.spawn(engine::Node{}, engine::Text{std::string(r.label)}, engine::TextFont{{}, 15.0f * s, {}, 400},
                 engine::TextColor{engine::Color::linear_rgba(r.r / 255.0f, r.g / 255.0f, r.b / 255.0f, 1.0f)},
                 engine::ChildOf{e});
}

// Sorting by marker index makes the result independent of the query's order, which lay_out_fan
// needs to fill the targets in key order. The returned list is a copy, so callers can write
// components while walking it.
template <class Marker>
std::vector<std::pair<std::size_t, engine::Entity>> nodes_in_order(engine::World& world) {
  std::vector<std::pair<std::size_t, engine::Entity>> out;
  for (auto [e, marker] : world.query<const Marker>()) out.emplace_back(marker.index, e);
  std::sort(out.begin(), out.end());
  return out;
}

// Starts from a copy of the current Node, so fields set elsewhere survive, such as the display
// that animate_fan switches. Writing only on a difference leaves an unmoved node untouched each
// frame.
void place(engine::World& world, engine::Entity e, float x, float y, float w, float h) {
  const engine::Node* node = world.get<engine::Node>(e);
  if (!node) return;
  engine::Node next = *node;
  next.left = engine::Val::px(x);
  next.top = engine::Val::px(y);
  next.width = engine::Val::px(w);
  next.height = engine::Val::px(h);
  world.set_if_neq(e, next);
}

// Called only when the layout is recomputed, so it does not log every frame. The empty check
// protects front() and back().
void log_layout(const FanLayout& l) {
  if (l.keys.empty()) return;
  const LayoutInputs& in = l.inputs;
  const auto mid = [](const Box& b) { return Point{(b.x0 + b.x1) / 2.0f, (b.y0 + b.y1) / 2.0f}; };
  const Point more = mid(in.fan_key), chat = mid(in.chat_key);
  ORV_LOG(info, kLog,
          "fan: layout {} keys, key radius {:.1f}, first {:.0f},{:.0f}, last {:.0f},{:.0f} on {:.0f}x{:.0f}, more {:.0f},{:.0f}, "
          "chat {:.0f},{:.0f}",
          l.keys.size(), l.keys.front().radius, l.keys.front().x, l.keys.front().y, l.keys.back().x, l.keys.back().y,
          in.width, in.height, more.x, more.y, chat.x, chat.y);
}

}  // namespace

// Rebuilds all the nodes when either the fan's visibility or the rows' changes, so opening the
// rows also respawns keys that are showing. It has to come before lay_out_fan, which places the
// nodes, and that before animate_fan, which reads the targets.
void build_fan_nodes(engine::World& world) {
  const Fan& fan = world.resource<Fan>();
  // Progress above zero counts as showing, so the keys stay while the fan closes.
  const std::pair<bool, bool> now{fan.open || fan.progress > 0.0f, fan.rows_open};
  // Empty on the first run, which therefore never matches and always goes on to build.
  auto& kept = world.local<std::optional<std::pair<bool, bool>>>();
  if (kept == now) return;
  kept = now;
  // The entities are gathered first, so nothing is despawned while the query is being walked.
  std::vector<engine::Entity> old;
  for (auto [e, node] : world.query<const FanNode>()) old.push_back(e);
  auto commands = world.commands();
  for (engine::Entity e : old) commands.entity(e).despawn();
  const std::optional<LayoutInputs> in = layout_inputs(world);
  const auto* pictures = world.get_resource<touch::TouchPictures>();
  if (!in || !pictures) return;
  if (now.first)
    for (std::size_t i = 0; i < kFanKeys.size(); ++i) spawn_key(commands, *pictures, i, in->scale);
  if (now.second)
    for (std::size_t i = 0; i < kChatRows.size(); ++i) spawn_row(commands, i, in->scale);
}

void lay_out_fan(engine::World& world) {
  const Fan& seen = world.resource<Fan>();
  if (!seen.open && seen.progress <= 0.0f && !seen.rows_open) {
    // The resource is taken mutably only when there are targets to drop, not on each idle frame.
    if (!seen.targets.empty()) world.resource_mut<Fan>().targets.clear();
    return;
  }
  const std::optional<LayoutInputs> in = layout_inputs(world);
  if (!in) return;
  Fan& fan = world.resource_mut<Fan>();
  std::vector<FanTarget> targets;
  const float s = in->scale;
  if (fan.open || fan.progress > 0.0f) {
    // The label search is costly, so the layout is kept until an input differs, such as the size,
    // an inset or a key's box. Angles, centre and radius are copied to the Fan here for
    // fan_entry_offset and must change together with the layout.
    if (!fan.layout || !(fan.layout->inputs == *in)) {
      fan.layout = compute_fan_layout(*in);
      fan.key_angles.clear();
      if (!in->column)
        for (const KeyPoint& k : fan.layout->keys) fan.key_angles.push_back(k.angle);
      fan.arc_centre = fan.layout->arc_centre;
      fan.arc_radius = fan.layout->arc_radius;
      log_layout(*fan.layout);
    }
    const FanLayout& layout = *fan.layout;
    std::size_t n = 0;
    // Targets are pushed in index order, keys before rows, because animate_fan and
    // fan_entry_offset look up key i as targets[i].
    for (const auto& [index, e] : nodes_in_order<FanKeyButton>(world)) {
      if (n >= layout.keys.size() || index >= kFanKeys.size()) break;
      const KeyPoint& k = layout.keys[n++];
      // The node keeps the full 38 s even when the arc was shrunk; animate_fan scales it down
      // instead. The target below carries the shrunk radius.
      place(world, e, k.x - 19.0f * s, k.y - 19.0f * s, 38.0f * s, 38.0f * s);
      targets.push_back({k.x, k.y, kKeyTarget, static_cast<std::uint8_t>(kFanKeys[index].action), k.radius});
    }
    for (const auto& [index, e] : nodes_in_order<FanKeyLabel>(world)) {
      if (index >= layout.labels.size()) continue;
      const Box& b = layout.labels[index];
      place(world, e, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
    }
    fan.origin = {(in->fan_key.x0 + in->fan_key.x1) / 2.0f, (in->fan_key.y0 + in->fan_key.y1) / 2.0f};
    fan.key_radius = 19.0f * s;
  }
  if (fan.rows_open) {
    const std::vector<RowPlace> rows = row_places(in->chat_key, s, in->height, in->insets[0], in->insets[1]);
    for (const auto& [index, e] : nodes_in_order<FanRowButton>(world)) {
      if (index >= rows.size()) continue;
      const RowPlace& r = rows[index];
      place(world, e, r.top_left.x, r.top_left.y, 140.0f * s, 44.0f * s);
      targets.push_back({r.centre.x, r.centre.y, kRowTarget, static_cast<std::uint8_t>(kChatRows[index].channel), 0.0f});
    }
  }
  // The list is built aside and swapped in whole, so targets of closed rows or a closed fan do not
  // linger.
  fan.targets = std::move(targets);
}

void animate_fan(engine::World& world) {
  const Fan& fan = world.resource<Fan>();
  // With only the rows open, the targets hold no keys, so the first test must stop the run before
  // targets[index] is read as a key. The size test covers frames in which not every key has a
  // target yet.
  if ((!fan.open && fan.progress <= 0.0f) || fan.targets.size() < kFanKeys.size()) return;
  for (const auto& [index, e] : nodes_in_order<FanKeyButton>(world)) {
    if (index >= kFanKeys.size() || fan.key_radius <= 0.0f) continue;
    const EntryOffset o = fan_entry_offset(fan, index);
    const engine::Interaction* interaction = world.get<engine::Interaction>(e);
    const float pressed = interaction && *interaction == engine::Interaction::Pressed ? 0.9f : 1.0f;
    // Grows from 0.3 to 1 with the eased progress, passing 1 slightly on the overshoot. The last
    // factor applies the arc's shrink: at 0.78 and s = 1, it is 14.82 / 19 = 0.78.
    const float scale = (0.3f + 0.7f * o.f) * pressed * fan.targets[index].radius / fan.key_radius;
    engine::UiTransform t;
    t.translation = {engine::Val::px(o.dx), engine::Val::px(o.dy)};
    t.scale = {scale, scale};
    world.set_if_neq(e, t);
  }
  for (const auto& [index, e] : nodes_in_order<FanKeyLabel>(world)) {
    const EntryOffset o = fan_entry_offset(fan, index);
    // The label stays clear for the first 0.4 of its key's flight, then fades in: d = 0.7 gives a
    // = 0.5 and a background alpha of 0.31.
    const float a = std::clamp((o.d - 0.4f) / 0.6f, 0.0f, 1.0f);
    const engine::Node* node = world.get<engine::Node>(e);
    const engine::Display want = o.d <= 0.0f ? engine::Display::None : engine::Display::Flex;
    if (node && node->display != want) world.get_mut<engine::Node>(e)->display = want;
    world.set_if_neq(e, engine::BackgroundColor{engine::Color::linear_rgba(0.0f, 0.0f, 0.0f, 0.62f * a)});
    if (const engine::Children* children = world.get<engine::Children>(e)) {
      // Copied so that the loop holds no reference into the world while it writes text colours to
      // it.
      const std::vector<engine::Entity> kids = children->entities;
      for (engine::Entity c : kids) world.set_if_neq(c, engine::TextColor{engine::Color::linear_rgba(1.0f, 1.0f, 1.0f, a)});
    }
  }
}

}  // namespace orv::fan
