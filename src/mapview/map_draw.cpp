/*
 * Draws the map pane and keeps its markers in place. draw_map_view gathers what the drawing
 * depends on, compares it with the previous run and rebuilds the pane's entities when something
 * differs. It leaves icons and pictures without a final position and tags them with components
 * such as Pin, MapQuad and MarkText. place_map_markers finds those components and sets positions,
 * sizes, visibility and distance texts from the hero's tile and the shared View. Walking, panning
 * and zooming therefore cost no rebuild, but fresh entities are unplaced until place_map_markers
 * has run after the drawing.
 */
#include "mapview/map_draw.hpp"

#include "canvas/canvas.hpp"
#include "actors/actor.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/time.hpp"
#include "engine/core/visibility.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "gm_map/gm_map.hpp"
#include "i18n/text_table.hpp"
#include "mapview/map_input.hpp"
#include "mapview/mapview.hpp"
#include "party_core/party.hpp"
#include "pings/marks.hpp"
#include "siege_war/brennisk.hpp"
#include "player/under_cursor.hpp"
#include "ui/art.hpp"
#include "ui/components.hpp"
#include "ui/painter.hpp"
#include "ui/panes.hpp"
#include "ui/window_env.hpp"
#include "world/terrain/terrain_map.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <span>

namespace orv::mapview {
namespace {

constexpr std::string_view kPane = "map";

// The default ordering lets the list be sorted and compared as a whole. Index, tile and name take
// part, so an NPC that changes its tile causes a redraw.
struct LiveNpc {
  std::uint16_t index = 0;
  std::int32_t x = 0, y = 0;
  std::string name;
  friend auto operator<=>(const LiveNpc&, const LiveNpc&) = default;
};

// The values whose change rebuilds the drawing. Something new that draw_map_view shows needs a
// field here, or its change will not appear until another field differs. The hero's position, zoom
// and pan are left out on purpose, because place_map_markers handles them without a rebuild.
struct DrawnInputs {
  bool up = false;
  std::uint64_t changes = 0;
  std::vector<std::string> party;
  std::vector<pings::PingMark> marks;
  std::vector<std::uint32_t> slots;
  std::string hero;
  std::vector<LiveNpc> npcs;
  std::vector<std::pair<std::string, std::uint8_t>> listed;  // name, flag byte
  bool fortress_held = false;
  bool touch_layout = false;
  std::optional<canvas::Virt> small_close;
  friend bool operator==(const DrawnInputs&, const DrawnInputs&) = default;
};

engine::Node canvas_node() {
  engine::Node n;
  n.position_type = engine::PositionType::Absolute;
  return n;
}

engine::Color slot_colour(std::uint32_t slot, float alpha = 1.0f) {
  const pings::Rgb8 c = pings::party_colour(slot);
  // alpha must lie between 0 and 1, as the product is narrowed to a byte; 0.5 gives 127.5, which
  // rounds to 128.
  return engine::Color::srgba_u8(c.r, c.g, c.b, static_cast<std::uint8_t>(std::lround(alpha * 255.0f)));
}

// An interface picture on the canvas rectangle, flipped and turned about its centre; none when the
// file does not load (nothing is drawn then).
std::optional<engine::Entity> map_image(ui::Painter& p, std::string_view file, ui::Rect rect, bool flip_x, bool flip_y,
                                        float degrees, std::int32_t z) {
  const std::optional<ui::ArtTexture> art = ui::interface_art(*p.world, file);
  if (!art) return std::nullopt;
  engine::ImageNode image;
  image.image = art->image;
  image.flip_x = flip_x;
  image.flip_y = flip_y;
  engine::EntityCommands e = p.spawn_node(canvas::Virt::from_rect(rect.x, rect.y, rect.w, rect.h), z);
  e.insert(std::move(image));
  // UiTransform takes radians, so 90 degrees becomes about 1.5708. An unturned picture gets no
  // transform at all.
  if (degrees != 0.0f) e.insert(engine::UiTransform{{}, {1.0f, 1.0f}, degrees * 3.14159265f / 180.0f});
  return e.id();
}

// Without a fill the inside stays open, as for a ping's square; with a border of 0 no border
// component is added.
engine::Entity box(ui::Painter& p, ui::Rect rect, std::optional<engine::Color> fill, float border, engine::Color border_colour,
                   std::int32_t z) {
  engine::EntityCommands e = p.spawn_node(canvas::Virt::from_rect(rect.x, rect.y, rect.w, rect.h), z);
  if (fill) e.insert(engine::BackgroundColor{*fill});
  if (border > 0.0f) {
    engine::Node node = canvas_node();
    node.border = engine::UiRect::all(engine::Val::px(border));
    e.insert(node, engine::BorderColor::all(border_colour));
  }
  return e.id();
}

}  // namespace

ListedLook listed_look(std::uint8_t flags) {
  // The tests run from the highest bit down, so the first match decides the colour: flags 5 gives
  // the grey of bit 4, not the colour of bit 1. With none of the three bits set the last colour
  // applies.
  if (flags & 4) return {150, 150, 150};
  if (flags & 2) return {255, 140, 40};
  if (flags & 1) return {170, 190, 200};
  return {255, 220, 90};
}

std::optional<canvas::Virt> small_close_box(engine::World& world) {
  const std::optional<ui::WindowMetrics> m = ui::primary_window_metrics(world);
  if (!m || !ui::placement_env().touch_active || m->height() >= 460.0f) return std::nullopt;
  // Dividing by the canvas scale keeps the button's size on screen independent of that scale. For
  // a height of 402 and a scale of 0.5 the factor is 1 and w is 88 canvas units, which is 44 once
  // scaled. The box hangs from the top edge and ends at x 643.
  const float s = ui::primary_canvas_fit(world).scale;
  const float w = std::clamp(m->height() / 402.0f, 0.85f, 1.6f) * 44.0f / s;
  return canvas::Virt{std::min(643.0f - w, 643.0f), 0.0f, 643.0f, w};
}

// The usual area is a little larger than the button's picture: the picture covers x 613 to 643 and
// y 3 to 28, the area x 610 to 643 and y 0 to 30.
canvas::Virt map_close_area(engine::World& world) { return small_close_box(world).value_or(canvas::Virt{610, 0, 643, 30}); }

// a is the ping's age in seconds. In the first second t runs from 0 to 1 three times, growing the
// side from 13.8 to 32 while alpha falls from 1 to 0.6; at 0.5 s, t is 0.5, the side 22.9 and
// alpha 0.8. After that the side stays at 32 and alpha fades from 1 to 0 at 4 s, so 2.5 s gives
// 0.5.
PingPulse ping_pulse(float a) {
  if (a < 1.0f) {
    const float t = 3.0f * a - std::floor(3.0f * a);
    return {(0.7f * t + 0.3f) * 26.0f + 6.0f, 1.0f - 0.4f * t};
  }
  return {32.0f, std::clamp((4.0f - a) / 3.0f, 0.0f, 1.0f)};
}

void draw_map_view(engine::World& world) {
  // Kept between runs. It starts with up false, so nothing is drawn or cleared until the map first
  // opens.
  DrawnInputs& last = world.local<DrawnInputs>();
  const auto* panes = world.get_resource<ui::Panes>();
  const MiniMap& mini = world.resource<MiniMap>();
  DrawnInputs now;
  // The picture must belong to the world the hero is in now, so a map loaded for the previous
  // world is not shown after a change. While up is false the other fields keep their defaults, and
  // a closed map compares equal from run to run.
  now.up = panes && panes->is_open(kPane) && mini.map != 0 && mini.map == world_number(world) && mini.picture;
  const auto* terrain = world.get_resource<world::TerrainMap>();
  if (now.up) {
    // The picture and the marks of mini are not compared themselves; a change in them reaches the
    // drawing through this counter.
    now.changes = mini.changes;
    if (const auto* party = world.get_resource<party::Party>())
      for (const party::PartyMember& m : party->members) now.party.push_back(m.name);
    // Set before the lists below, which use the name to leave the hero out of the members.
    if (const auto* stats = world.get_resource<canvas::Stats>()) now.hero = stats->name;
    for (auto [e, actor] : world.query<const actors::Actor>())
      if (player::actor_is_npc(actor)) now.npcs.push_back({actor.index, actor.tile.first, actor.tile.second, actor.name});
    // The order of a query is no promise. Sorting makes the same NPCs compare equal, where a mere
    // change of order would rebuild the map.
    std::sort(now.npcs.begin(), now.npcs.end());
    const std::uint16_t map = terrain ? terrain->record.map : 0;
    // The game master's list leaves out only the members drawn as such: on this map, not the hero.
    std::vector<std::string> members_here;
    if (const auto* party = world.get_resource<party::Party>())
      for (const party::PartyMember& m : party->members)
        if (m.name != now.hero && terrain && m.map == map) members_here.push_back(m.name);
    // Names and flags are kept but not positions, so a listed player who walks does not force a
    // rebuild; place_map_markers follows the movement.
    if (const auto* gm = world.get_resource<gm_map::GmPlayers>(); gm && gm->map == map)
      for (const gm_map::GmPlayer& g : gm->players)
        if (std::find(members_here.begin(), members_here.end(), g.name) == members_here.end()) now.listed.emplace_back(g.name, g.flags());
    const auto* fortress = world.get_resource<brennisk::Brennisk>();
    now.fortress_held = map == 34 && fortress && fortress->occupation != 0;
    now.small_close = small_close_box(world);
    now.touch_layout = now.small_close || map_touch_seen();
    // visible_marks is asked with the current time, so a mark it stops returning changes now.marks
    // and the map is redrawn without it.
    const float t = world.resource<engine::Time>().elapsed_secs;
    if (const auto* marks = world.get_resource<pings::Marks>())
      for (const pings::VisibleMark& v : pings::visible_marks(*marks, terrain ? terrain->record.map : 0, t, now.party, now.hero)) {
        // marks and slots grow together: slots[i] is the colour slot of the owner of marks[i].
        now.marks.push_back(v.mark);
        now.slots.push_back(v.slot);
      }
  }
  if (now == last) return;
  // Stored before the drawing and also when the map has just closed, so that closing is handled
  // once.
  last = now;
  bool had_root = false;
  // Looked for before the new drawing begins, so that the log line further down tells an opening
  // from a redraw.
  for ([[maybe_unused]] auto [e, backdrop] : world.query<const MapBackdrop>()) {
    had_root = true;
    break;
  }
  const auto* bold = world.get_resource<canvas::BoldFont>();
  // begin also runs when the map has just closed. A return before it would leave the old drawing
  // untouched, since last already matches and the next run stops at the comparison.
  ui::Painter p = ui::Painter::begin(world, bold ? bold->font : engine::text::kDefaultFont, kPane);
  if (!now.up) return;
  if (!had_root) ORV_LOG(info, kLog, "mapview: map drawn over the windows");
  p.on_top = true;
  // The z values passed below set the layers: 0 backdrop, 10 icons, 20 to 23 frame and close
  // button, 30 and 31 pings and pins, 40 and 41 legend, 50 hover label.
  p.z = 3900;

  // The backdrop clips the picture to the map area.
  const engine::Entity backdrop = p.fill({0, 0, 640, 430}, engine::Color::linear_rgba(0, 0, 0, 217.0f / 255.0f), 0);
  engine::Node clip = canvas_node();
  clip.overflow = engine::Overflow::clip();
  p.commands.entity(backdrop).insert(clip, MapBackdrop{});
  // The pictures are children of the backdrop, so its clip cuts them at the map area. They get no
  // size here; place_map_markers finds them by MapQuad and sets it.
  const auto quad = [&](const engine::Handle<engine::Image>& image) {
    engine::Node node;
    node.position_type = engine::PositionType::Absolute;
    engine::ImageNode picture;
    picture.image = image;
    p.commands.spawn(node, picture, MapQuad{}, engine::ChildOf{backdrop});
  };
  quad(*mini.picture);
  if (mini.overlay) quad(*mini.overlay);

  // Icons: the marks in force, the party on this map, the hero.
  struct Marker {
    // kind also picks the row in kIcons. name is the key by which place_map_markers finds a player
    // again, and stays empty for gates and NPCs; pos is in tiles and rotation in degrees.
    MarkerKind kind;
    std::string label, name;
    glm::vec2 pos;
    float rotation;
  };
  std::vector<Marker> markers;
  for (const MapMark& m : mini.marks()) markers.push_back({m.gate ? MarkerKind::Gate : MarkerKind::Npc, m.name, {}, m.pos, m.rotation});
  // Half a tile is added to reach the centre: tile 10, 20 becomes 10.5, 20.5.
  for (const LiveNpc& n : now.npcs) markers.push_back({MarkerKind::Npc, n.name, {}, {n.x + 0.5f, n.y + 0.5f}, 0.0f});
  // The fortress's own NPC is not there while the fortress is held (positions are tile centres).
  if (now.fortress_held)
    std::erase_if(markers, [](const Marker& m) {
      // floor brings a centre such as 228.5, 48.5 back to its tile. The test of the kind keeps a
      // gate on that tile in the list.
      return m.kind == MarkerKind::Npc && std::floor(m.pos.x) == 228.0f && std::floor(m.pos.y) == 48.0f;
    });
  if (const auto* party = world.get_resource<party::Party>())
    for (const party::PartyMember& m : party->members)
      if (m.name != now.hero && terrain && m.map == terrain->record.map)
        markers.push_back({MarkerKind::Member, m.name, m.name, {static_cast<float>(m.x), static_cast<float>(m.y)}, 0.0f});
  const auto* gm = world.get_resource<gm_map::GmPlayers>();
  // gm is used without a null test in this loop because now.listed gets its entries from that same
  // resource earlier in this call; with no resource the list is empty.
  for (const auto& [name, flags] : now.listed) {
    glm::vec2 at{0.0f};
    for (const gm_map::GmPlayer& g : gm->players)
      if (g.name == name) at = {static_cast<float>(g.x), static_cast<float>(g.y)};
    markers.push_back({MarkerKind::Listed, name, name, at, 0.0f});
  }
  markers.push_back({MarkerKind::Hero, now.hero, now.hero, hero_tile_pos(world), 0.0f});
  for (const Marker& m : markers) {
    // Indexed by the value of MarkerKind, so the rows must follow the enum's order. Flag has no
    // row here, because pings and pins are drawn as squares further down and do not enter markers.
    static constexpr std::pair<const char*, float> kIcons[] = {{"mini_map_ui_npc.OZT", 15},   {"mini_map_ui_portal.OZT", 30},
                                                               {"mini_map_ui_party.OZT", 12}, {"mini_map_ui_party.OZT", 12},
                                                               {"mini_map_ui_cha.OZT", 12}};
    const auto [file, size] = kIcons[static_cast<std::size_t>(m.kind)];
    // The rectangle at the origin only carries the size; place_map_markers moves the icon to its
    // tile.
    const std::optional<engine::Entity> e = map_image(p, file, {0, 0, size, size}, false, false, -m.rotation, 10);
    if (!e) continue;
    p.commands.entity(*e).insert(Pin{m.label, static_cast<std::uint8_t>(m.kind), 0, m.name, 0.0f, m.pos, size});
    if (m.kind != MarkerKind::Listed) continue;
    std::uint8_t flags = 0;
    for (const auto& [name, f] : now.listed)
      if (name == m.name) flags = f;
    const ListedLook look = listed_look(flags);
    const engine::Color tint = engine::Color::linear_rgba(look.r / 255.0f, look.g / 255.0f, look.b / 255.0f, 1.0f);
    engine::ImageNode image;
    // This replaces the ImageNode that map_image inserted, so the picture must be set again along
    // with the tint. The result is read without a test because map_image has just got its icon
    // from the same file name.
    image.image = ui::interface_art(world, file)->image;
    image.color = tint;
    p.commands.entity(*e).insert(std::move(image));
    // The suffix is for display alone. ListedName keeps the bare name, since place_map_markers
    // matches it against the icon's Pin.
    const engine::Entity label = p.plain_text(flags & 1 ? m.name + " (AI)" : m.name, {0, 0, 110}, tint, ui::Justify::Left, 11);
    p.commands.entity(label).insert(ListedName{m.name}, engine::BackgroundColor{engine::Color::linear_rgba(0, 0, 0, 140.0f / 255.0f)});
  }
  if (!now.listed.empty())
    ORV_LOG(info, kLog, "mapview: GM sees {} players on map {}", now.listed.size(), terrain ? terrain->record.map : 0);

  // The frame and the close button.
  for (int j = 0; j <= 24; ++j) {
    map_image(p, "mini_map_ui_line.OZJ", {35.0f * j, 0, 35, 6}, false, true, 0, 20);
    map_image(p, "mini_map_ui_line.OZJ", {35.0f * j, 424, 35, 6}, false, false, 0, 20);
  }
  for (int j = 0; j <= 13; ++j) {
    // The piece turns about its centre: placed at x -14.5 with a width of 35 its centre is x 3, so
    // once upright it covers x 0 to 6. The right side covers 634 to 640 in the same way. Pieces 35
    // long stand 32 apart and overlap by 3.
    map_image(p, "mini_map_ui_line.OZJ", {-14.5f, 32.0f * j - 3, 35, 6}, false, false, 90, 20);
    map_image(p, "mini_map_ui_line.OZJ", {619.5f, 32.0f * j - 3, 35, 6}, false, false, -90, 20);
  }
  // One picture serves the four corners through its flips; 605 and 395 are 640 and 430 less its
  // side of 35. It lies a layer above the lines and covers their joints.
  map_image(p, "mini_map_ui_corner.OZT", {0, 0, 35, 35}, false, false, 0, 21);
  map_image(p, "mini_map_ui_corner.OZT", {605, 0, 35, 35}, true, false, 0, 21);
  map_image(p, "mini_map_ui_corner.OZT", {0, 395, 35, 35}, false, true, 0, 21);
  map_image(p, "mini_map_ui_corner.OZT", {605, 395, 35, 35}, true, true, 0, 21);
  if (const std::optional<canvas::Virt> box = now.small_close) {
    // Small screens: a square for the finger, the art drawn larger over it.
    const float w = box->width(), cx = (box->x0 + box->x1) / 2.0f, cy = (box->y0 + box->y1) / 2.0f;
    // The art is 1.4 times as wide as the square and keeps the picture's ratio of 30 to 25: a w of
    // 44 gives 61.6 by about 51.3.
    const float aw = 1.4f * w, ah = 1.4f * w * 25.0f / 30.0f;
    if (auto art = map_image(p, "mini_map_ui_cancel.OZT", {cx - aw / 2.0f, cy - ah / 2.0f, aw, ah}, false, false, 0, 22))
      p.commands.entity(*art).insert(MapCloseArt{});
    // The button is an entity of its own, so the map can be closed by touch even if the art did
    // not load.
    p.spawn_node(*box, 23).insert(engine::Button{}, engine::Interaction::None, ui::Close{kPane}, MapClose{});
    ORV_LOG(info, kLog, "mapview: close button {:.0f} px across", w * ui::primary_canvas_fit(world).scale);
  } else {
    std::optional<engine::Entity> close = map_image(p, "mini_map_ui_cancel.OZT", {613, 3, 30, 25}, false, false, 0, 22);
    // If the art does not load, a plain dark square takes its place and still carries the button.
    if (!close) close = p.fill({613, 3, 24, 24}, engine::Color::linear_rgba(0.3f, 0.08f, 0.05f, 0.9f), 22);
    p.commands.entity(*close).insert(engine::Button{}, engine::Interaction::None, ui::Close{kPane}, MapClose{}, MapCloseArt{});
  }

  // Pings and pins: squares in the owner's colour, standing on their tile as the mapping places it.
  for (std::size_t i = 0; i < now.marks.size(); ++i) {
    const pings::PingMark& m = now.marks[i];
    const bool pin = m.kind == 1;
    // A pin is a filled square with a white border. A ping is hollow with its owner's colour in
    // the border, whose alpha place_map_markers changes as it pulses; its side of 14 is replaced
    // there too.
    const float side = pin ? 12.0f : 14.0f;
    const engine::Entity square = box(p, {0, 0, side, side}, pin ? std::optional(slot_colour(now.slots[i])) : std::nullopt,
                                      pin ? 2.0f : 3.0f, pin ? engine::colors::white : slot_colour(now.slots[i]), 30);
    p.commands.entity(square).insert(Pin{m.owner, static_cast<std::uint8_t>(MarkerKind::Flag), static_cast<std::uint8_t>(pin), m.owner,
                                         m.placed_at, {static_cast<float>(m.x), static_cast<float>(m.y)}, side});
    if (pin) {
      // The text starts empty; place_map_markers writes the owner's name and distance into it and
      // keeps it under the square.
      const engine::Entity label = p.plain_text({}, {0, 0, 125}, slot_colour(now.slots[i]), ui::Justify::Left, 31);
      p.commands.entity(label).insert(MarkText{m.owner, false}, engine::BackgroundColor{engine::Color::linear_rgba(0, 0, 0, 160.0f / 255.0f)});
    }
  }
  if (!now.marks.empty()) ORV_LOG(info, kLog, "mapview: {} party marks drawn", now.marks.size());

  // The legend: the party (or the hero alone) in their colours, the controls, the samples.
  std::vector<std::string> rows = now.party.empty() ? std::vector<std::string>{now.hero} : now.party;
  static constexpr const char* kMouseHelp[] = {"mapview.ctrl_click_ping", "mapview.shift_click_pin_remove",
                                               "mapview.right_click_pin_remove", "mapview.wheel_zoom", "mapview.drag_move",
                                               "mapview.double_click_reset"};
  static constexpr const char* kTouchHelp[] = {"mapview.tap_ping", "mapview.hold_pin_remove", "mapview.pinch_zoom", "mapview.drag_move",
                                               "mapview.pinch_all_the_way_out"};
  const std::span<const char* const> help = now.touch_layout ? std::span<const char* const>(kTouchHelp) : std::span<const char* const>(kMouseHelp);
  const float help_lines = static_cast<float>(help.size()), n = static_cast<float>(rows.size());
  // Lines are 11 units high. Six help lines and three members give 11 * (6 + 3 + 2) + 26 = 147, so
  // the panel starts at y 12 and is 135 high.
  const float bottom = std::max(11.0f * (help_lines + n + 2.0f) + 26.0f, 12.0f);
  box(p, {12, 12, 136, bottom - 12}, engine::Color::linear_rgba(0, 0, 0, 205.0f / 255.0f), 1.0f, ui::rgb255(140, 118, 76), 40);
  const auto* marks = world.get_resource<pings::Marks>();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const float y = 15.0f + 11.0f * static_cast<float>(i);
    const bool has_pin = marks && marks->pin_of(rows[i]);
    // A white border marks a member who has a pin placed; otherwise the border has the member's
    // own colour.
    box(p, {12, y + 2, 12, 7}, slot_colour(static_cast<std::uint32_t>(i)), 1.0f,
        has_pin ? engine::colors::white : slot_colour(static_cast<std::uint32_t>(i)), 41);
    p.plain_text(rows[i], {28, y, 70}, slot_colour(static_cast<std::uint32_t>(i)), ui::Justify::Left, 41);
    const engine::Entity d = p.plain_text({}, {96, y, 46}, ui::rgb255(200, 200, 200), ui::Justify::Left, 41);
    p.commands.entity(d).insert(MarkText{rows[i], true});
  }
  const float help_top = 19.0f + 11.0f * n;
  for (std::size_t i = 0; i < help.size(); ++i)
    p.plain_text(std::string(i18n::tr(help[i])), {17, help_top + 11.0f * static_cast<float>(i), 128}, ui::rgb255(230, 220, 190),
                 ui::Justify::Left, 41);
  const float t = help_top + 11.0f * help_lines;
  box(p, {17, t + 5, 9, 9}, std::nullopt, 2.0f, slot_colour(0), 41);
  p.plain_text(std::string(i18n::tr("mapview.ping")), {28, t + 4, 26}, ui::rgb255(200, 200, 200), ui::Justify::Left, 41);
  box(p, {52, t + 5, 9, 9}, slot_colour(0), 1.0f, engine::colors::white, 41);
  p.plain_text(std::string(i18n::tr("mapview.pin")), {63, t + 4, 18}, ui::rgb255(200, 200, 200), ui::Justify::Left, 41);
  map_image(p, "mini_map_ui_npc.OZT", {82, t + 4, 10, 10}, false, false, 0, 41);
  p.plain_text("NPC", {93, t + 4, 22}, ui::rgb255(200, 200, 200), ui::Justify::Left, 41);
  map_image(p, "mini_map_ui_portal.OZT", {113, t + 4, 10, 10}, false, false, 0, 41);
  p.plain_text(std::string(i18n::tr("mapview.gate")), {124, t + 4, 22}, ui::rgb255(200, 200, 200), ui::Justify::Left, 41);

  // The hover label, filled by map_hover_label.
  engine::Node hidden = canvas_node();
  // Taken out of the layout until there is something to show, so no empty box appears on the map.
  hidden.display = engine::Display::None;
  const engine::Entity hover = p.spawn_node({}, 50).insert(hidden, engine::BackgroundColor{engine::Color::linear_rgba(0, 0, 0, 180.0f / 255.0f)}, MapLabel{}).id();
  p.commands.spawn(engine::Node{}, engine::Text{}, engine::TextFont{engine::text::kDefaultFont, 12.0f}, engine::TextColor{engine::colors::white},
                   engine::ChildOf{hover});
}

namespace {

// A member or listed player: the middle of the tile where the character in view stands, else the
// position the party list or the game master's list gives, as it is.
glm::vec2 player_place(engine::World& world, const Pin& pin) {
  for (auto [e, actor] : world.query<const actors::Actor>())
    if (actor.kind == actors::ActorKind::Player && actor.name == pin.name) return {actor.tile.first + 0.5f, actor.tile.second + 0.5f};
  if (pin.kind == static_cast<std::uint8_t>(MarkerKind::Member)) {
    if (const auto* party = world.get_resource<party::Party>())
      for (const party::PartyMember& m : party->members)
        if (m.name == pin.name) return {static_cast<float>(m.x), static_cast<float>(m.y)};
  } else if (const auto* gm = world.get_resource<gm_map::GmPlayers>()) {
    for (const gm_map::GmPlayer& g : gm->players)
      if (g.name == pin.name) return {static_cast<float>(g.x), static_cast<float>(g.y)};
  }
  // A player missing from both the view and the list keeps the last known position until the next
  // redraw.
  return pin.pos;
}

}  // namespace

void place_map_markers(engine::World& world) {
  std::optional<engine::Entity> backdrop;
  for (auto [e, b] : world.query<const MapBackdrop>()) backdrop = e;
  if (!backdrop) return;
  const View& view = world.resource<View>();
  const glm::vec2 hero = hero_tile_pos(world);
  const float now = world.resource<engine::Time>().elapsed_secs;
  // Pixels per canvas unit, read back from the backdrop's placed width.
  const engine::Node* back = world.get<engine::Node>(*backdrop);
  // A backdrop 1280 pixels wide gives 2. Until its width is set in pixels, a scale of 1 is
  // assumed.
  const float s = back && back->width.kind == engine::Val::Kind::Px ? back->width.value / 640.0f : 1.0f;
  const float z = view.zoom;
  std::vector<engine::Entity> quads;
  // The entities are collected first, so that the components are written after the walk over the
  // query has ended.
  for (auto [e, q] : world.query<const MapQuad>()) quads.push_back(e);
  for (engine::Entity e : quads) {
    engine::Node node = *world.get<engine::Node>(e);
    node.position_type = engine::PositionType::Absolute;
    // The picture moves against the hero: one tile more in x shifts it left and up by kTileUnit
    // times the zoom. With zoom 1, no pan and the hero at 0, 0, left is 320 and top is 240 -
    // 565.6854, half the picture's side, so the middle of its left edge lies at 320, 240.
    node.left = engine::Val::px((kTileUnit * z * (-hero.x - hero.y) + view.pan.x + 320.0f) * s);
    node.top = engine::Val::px((-565.6854f * z + kTileUnit * z * (hero.y - hero.x) + view.pan.y + 240.0f) * s);
    node.width = node.height = engine::Val::px(1131.3708f * z * s);
    world.set_if_neq(e, node);
  }
  // Distances by pin owner, filled in the loop over the pins and read by the texts at the end, so
  // the loops must keep this order.
  std::map<std::string, std::int32_t, std::less<>> pin_distance;
  std::vector<engine::Entity> pins;
  for (auto [e, pin] : world.query<const Pin>()) pins.push_back(e);
  for (engine::Entity e : pins) {
    Pin pin = *world.get<Pin>(e);
    if (pin.kind == static_cast<std::uint8_t>(MarkerKind::Hero)) pin.pos = hero;
    if (pin.kind == static_cast<std::uint8_t>(MarkerKind::Member) || pin.kind == static_cast<std::uint8_t>(MarkerKind::Listed))
      pin.pos = player_place(world, pin);
    // Written back only after a real move, which avoids needless mutable access to the component.
    if (!(pin.pos == world.get<Pin>(e)->pos)) world.get_mut<Pin>(e)->pos = pin.pos;
    const glm::vec2 q = tile_to_canvas(pin.pos, hero, view);
    float w = pin.size;
    if (pin.kind == static_cast<std::uint8_t>(MarkerKind::Flag)) {
      if (pin.flag) {
        // Measured in tiles and rounded: from the hero at 10, 10 to a pin at 13, 14 it is 5.
        pin_distance[pin.name] = static_cast<std::int32_t>(std::lround(glm::length(pin.pos - hero)));
      } else {
        const PingPulse pulse = ping_pulse(now - pin.placed);
        w = pulse.side;
        if (const auto* border = world.get<engine::BorderColor>(e)) {
          engine::BorderColor b = *border;
          b.top.a = b.right.a = b.bottom.a = b.left.a = pulse.alpha;
          world.set_if_neq(e, b);
        }
      }
    }
    const bool stands = pin.kind == static_cast<std::uint8_t>(MarkerKind::Member) || pin.kind == static_cast<std::uint8_t>(MarkerKind::Listed) ||
                        pin.kind == static_cast<std::uint8_t>(MarkerKind::Hero);
    // Player icons stand on their tile with the middle of the bottom edge, the others are centred
    // on it. For a point 100, 100 and a side of 12, a player covers y 88 to 100 and an NPC y 94 to
    // 106.
    const canvas::Virt rect = stands ? canvas::Virt{q.x - w / 2, q.y - w, q.x + w / 2, q.y} : canvas::Virt{q.x - w / 2, q.y - w / 2, q.x + w / 2, q.y + w / 2};
    world.set_if_neq(e, rect);
    // The icons are not spawned as children of the backdrop, so they are hidden by this test. It
    // looks at the point alone, and an icon close to the edge may reach past it by part of its
    // size.
    const bool inside = q.x >= 0 && q.x <= 640 && q.y >= 0 && q.y <= 430;
    world.set_if_neq(e, inside ? engine::Visibility::Inherited : engine::Visibility::Hidden);
  }
  // A listed player's name beside the icon, moving with it.
  std::vector<std::pair<engine::Entity, std::string>> names;
  for (auto [e, n] : world.query<const ListedName>()) names.emplace_back(e, n.name);
  for (const auto& [e, name] : names)
    for (engine::Entity p : pins)
      if (const Pin* pin = world.get<Pin>(p); pin && pin->kind == static_cast<std::uint8_t>(MarkerKind::Listed) && pin->name == name)
        if (const auto* r = world.get<canvas::Virt>(p)) {
          // Position and visibility are copied from the icon, which the loop above has already
          // placed; run earlier, the name would trail by one pass.
          world.set_if_neq(e, canvas::Virt{r->x1 + 4, r->y0, r->x1 + 114, r->y0 + 11});
          if (const auto* v = world.get<engine::Visibility>(p)) world.set_if_neq(e, *v);
        }
  std::vector<std::pair<engine::Entity, MarkText>> texts;
  for (auto [e, t] : world.query<const MarkText>()) texts.emplace_back(e, t);
  for (auto& [e, t] : texts) {
    // The text stays empty for an owner without a pin, which clears the distance in the legend
    // once the pin is gone.
    std::string text;
    if (auto it = pin_distance.find(t.name); it != pin_distance.end())
      text = t.legend ? i18n::fill_placeholders(i18n::tr("mapview.pin_d_m"), {{"d", std::to_string(it->second)}})
                      : fmt::format("{} {}m", t.name, it->second);
    // An equal text is left alone, so the component is not touched on passes where the distance
    // stays the same.
    if (const auto* now_text = world.get<engine::Text>(e); now_text && now_text->text != text) world.get_mut<engine::Text>(e)->text = text;
    // The label under a pin square follows its square.
    if (!t.legend)
      for (engine::Entity p : pins)
        if (const Pin* pin = world.get<Pin>(p); pin && pin->flag && pin->name == t.name)
          if (const auto* r = world.get<canvas::Virt>(p)) world.set_if_neq(e, canvas::Virt{r->x0, r->y1 + 2, r->x0 + 125, r->y1 + 14});
  }
}

}  // namespace orv::mapview
