// The siege frame in the lower right corner: the battle mini-map with everybody in view, the time
// left, the clearness and zoom buttons, and for a leading guild master the member and object dots
// with the group and order buttons; a click on the map sends the armed order.
#include "actors/actor.hpp"
#include "canvas/canvas.hpp"
#include "effects_core/buffs.hpp"
#include "engine/core/time.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "guild_core/guild.hpp"
#include "net/server.hpp"
#include "npc/window_art.hpp"
#include "player/under_cursor.hpp"
#include "player_core/hero_control.hpp"
#include "siege/log_target.hpp"
#include "siege/war_systems.hpp"
#include "siege_war/guild_lookups.hpp"
#include "siege_war/siege_war.hpp"
#include "ui/art.hpp"
#include "ui/asks.hpp"
#include "ui/components.hpp"
#include "ui/painter.hpp"
#include "ui/panes.hpp"
#include "ui/window_env.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace orv::siege_war {
namespace {

using siege::kLog;

constexpr std::string_view kMapPicture = "../World31/map1.OZJ";
// The map's upper left corner on the canvas. The drawing adds it and send_guild_order subtracts
// it, so picture, dots and clicks agree only while all use these values.
constexpr float kMapX = 511.0f, kMapY = 262.0f;
constexpr float kClockTextSize = 14.0f;  // the battle time, larger than the frame's other texts

// Without a player entity the tile is 0, 0, so callers get a valid position in every case.
std::pair<int, int> hero_tile(engine::World& world) {
  for (auto [e, hero] : world.query<const player::Player>()) return {hero.tile.first, hero.tile.second};
  return {0, 0};
}

// Having no resource and having no entry for the index both give an empty span. The span points
// into Buffs and holds only as long as that entry is unchanged.
std::span<const std::uint8_t> buffs_of(const effects::Buffs* buffs, std::uint32_t index) {
  if (!buffs) return {};
  const auto it = buffs->by_index.find(index);
  return it == buffs->by_index.end() ? std::span<const std::uint8_t>{} : std::span<const std::uint8_t>(it->second);
}

// True for a guild master who has a side and who is either in no alliance or leads it, which shows
// in the alliance bearing his own guild's name.
bool order_giver(engine::World& world, std::uint8_t side) {
  const auto* guild = world.get_resource<guild::Guild>();
  const auto entry = guild ? own_guild_entry(*guild) : std::nullopt;
  return entry && entry->rank == kGuildMaster && (entry->alliance.empty() || entry->alliance == entry->guild) && side != 0;
}

// The colour is set by a queued command, once the node can be looked up in the world. A picture
// that gave no node, or a node without an ImageNode, is passed over.
void tint(ui::Painter& p, std::optional<engine::Entity> node, engine::Color colour) {
  if (!node) return;
  p.commands.push([e = *node, colour](engine::World& w) {
    if (auto* img = w.get_mut<engine::ImageNode>(e)) img->color = colour;
  });
}

engine::Color faded(engine::Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

void dot(ui::Painter& p, std::pair<int, int> at, engine::Color colour, std::int32_t z) {
  p.fill({kMapX + at.first - 1.0f, kMapY + at.second - 1.0f, 3.0f, 3.0f}, colour, z);
}

// Writes the icon's size through w and h, so neither may be null, and returns its picture; the
// comma expressions do both in one statement. Any order but 0 and 1 gets the wait icon.
std::string_view order_icon(std::uint8_t order, float* w, float* h) {
  if (order == 0) return *w = 13.0f, *h = 13.0f, "i_attack.OZT";
  if (order == 1) return *w = 18.0f, *h = 15.0f, "i_defense.OZT";
  return *w = 11.0f, *h = 12.0f, "i_wait.OZT";
}

void draw(engine::World& world, ui::Painter& p, float now, long q) {
  const War& war = world.resource<War>();
  // Held between 50 and 100, so the frame never gets fainter than half, even with a clearness of
  // 0.
  const float alpha = static_cast<float>(std::clamp<int>(war.clearness, 50, 100)) / 100.0f;
  const engine::Color white = faded(engine::colors::white, alpha);
  const auto [hx, hy] = hero_tile(world);
  // Worked out once and used for the picture and all the dots, so they can't drift apart within a
  // drawing.
  const MapScroll scroll = map_scroll(hx, hy, war.zoom);
  const int c = war.zoom + 1;

  if (const auto art = ui::interface_art(world, kMapPicture)) {
    // The picture spans 256 tiles, so one 512 wide has 2 pixels per tile. The part cut out is 128
    // tiles wide at zoom 0 and all 256 at zoom 1, where the scroll is 0.
    const float px = static_cast<float>(art->width) / 256.0f;  // picture pixels (canvas units) per tile
    const ui::Source src{scroll.sx * px, scroll.sy * px, (scroll.sx + 128.0f * c) * px, (scroll.sy + 128.0f * c) * px};
    const auto node = p.image_part(kMapPicture, {kMapX, kMapY, 128.0f, 128.0f}, src, 5);
    if (node) {
      tint(p, node, white);
      p.commands.entity(*node).insert(engine::Button{}, Ctl{Ctl::Kind::Map, 0});
    }
  }
  tint(p, p.image("newui_SW_Minimap_Frame.OZT", {486.0f, 234.0f, 154.0f, 162.0f}, 6), white);
  tint(p, p.image("newui_SW_Time_Frame.OZT", {506.0f, 392.0f, 134.0f, 37.0f}, 6), white);
  const engine::Entity clear =
      npc::picture_button(p, "newui_SW_MiniMap_Bt_clearness.OZJ", {544.0f, 238.0f, 38.0f, 23.0f}, ui::Source{0, 0, 38, 23}, 7);
  p.commands.entity(clear).insert(ui::Frames{38.0f, 23.0f}, Ctl{Ctl::Kind::Clearness, 0});
  p.text(std::to_string(static_cast<int>(std::lround(alpha * 100.0f))), {544.0f, 243.0f, 38.0f}, white, ui::Justify::Centre, 8);
  // Fully transparent: it only gives the zoom button drawn on the frame picture an area to press.
  const engine::Entity zoom = p.fill({620.0f, 241.0f, 13.0f, 12.0f}, ui::rgb255(0, 0, 0, 0), 8);
  p.commands.entity(zoom).insert(engine::Button{}, Ctl{Ctl::Kind::Zoom, 0});
  if (war.battle && war.time_left) {
    // The minutes were right at the moment `at`, so the time since then is taken off. 90 minutes
    // received at second 100 are 89.5 at second 130, shown as 1:29.
    const double remaining = std::max(0.0, war.time_left->minutes + (static_cast<double>(war.time_left->at) - now) / 60.0);
    const auto m = static_cast<std::uint64_t>(remaining);
    // Changes every half second, which makes the colon blink.
    const bool colon = static_cast<long>(std::floor(2.0 * now)) % 2 == 0;
    const engine::Entity clock =
        p.text(fmt::format("{}{}{:02}", m / 60, colon ? ":" : " ", m % 60), {506.0f, 402.0f, 134.0f}, white, ui::Justify::Centre, 8);
    p.commands.entity(clock).insert(canvas::CanvasText{kClockTextSize});
  }
  const std::uint8_t side = our_side(world);
  const auto* buffs = world.get_resource<effects::Buffs>();
  std::vector<std::pair<std::pair<int, int>, engine::Color>> dots;
  for (auto [e, a] : world.query<const actors::Actor>()) {
    if (a.dying) continue;  // leaving the view
    const auto at = map_point(a.tile.first, a.tile.second, war.zoom, scroll);
    if (!at) continue;
    // Red is for whoever is neither an NPC nor known to be on our side. With side 0 nobody can
    // match, so all other players are red.
    engine::Color colour = ui::rgb255(255, 60, 40);
    if (player::actor_is_npc(a)) colour = ui::rgb255(80, 220, 80);
    else if (side != 0 && siege_side_of(buffs_of(buffs, a.index)) == side) colour = ui::rgb255(80, 160, 255);
    dots.push_back({*at, faded(colour, alpha)});
  }
  for (const auto& [at, colour] : dots) dot(p, at, colour, 7);
  const bool giver = order_giver(world, side);
  if (giver) {
    for (const Tile2& m : war.members)
      if (const auto at = map_point(m.x, m.y, war.zoom, scroll)) dot(p, *at, faded(ui::rgb255(80, 160, 255), alpha), 7);
    for (const WarNpc& n : war.npcs)
      if (const auto at = map_point(n.x, n.y, war.zoom, scroll)) dot(p, *at, white, 7);
  }
  for (const Order& o : war.orders) {
    const auto at = map_point(o.x, o.y, war.zoom, scroll);
    if (!at) continue;
    // A new order flashes for 4 seconds: q counts quarter seconds, so the colour changes at each
    // redraw.
    const engine::Color colour = faded(now - o.at < 4.0f && q % 2 == 0 ? ui::rgb255(255, 80, 80) : engine::colors::white, alpha);
    float w = 0, h = 0;
    const std::string_view icon = order_icon(o.order, &w, &h);
    tint(p, p.image(icon, {kMapX + at->first - 7.0f, kMapY + at->second - 7.0f, w, h}, 8), colour);
    p.text(std::to_string(o.group + 1), {kMapX + at->first - 12.0f, kMapY + at->second - 5.0f, 8.0f}, colour, ui::Justify::Left, 8);
  }
  // Drawn on a higher layer than the other dots and the orders, so the hero stays visible among
  // them.
  if (const auto at = map_point(hx, hy, war.zoom, scroll)) dot(p, *at, faded(ui::rgb255(255, 255, 0), alpha), 9);
  if (!giver) return;
  for (std::uint8_t i = 0; i < 7; ++i) {
    const bool picked = war.order_mode && war.order_group == i;
    const float y = 239.0f + 22.0f * i;
    const engine::Entity g = npc::picture_button(p, "newui_SW_Minimap_Bt_group.OZT", {460.0f, y, 26.0f, 22.0f},
                                                 ui::Source{0.0f, picked ? 44.0f : 0.0f, 26.0f, picked ? 66.0f : 22.0f}, 8);
    p.commands.entity(g).insert(Ctl{Ctl::Kind::Group, i});
    p.text(std::to_string(i + 1), {460.0f, y + 5.0f, 26.0f}, engine::colors::white, ui::Justify::Centre, 9);
  }
  // Once an order kind is chosen and the map click is awaited, the choices are hidden; they come
  // back after the order is sent.
  if (!war.order_mode || war.awaiting_click) return;
  // The three choices start beside the picked group but no lower than the fifth: from y 327 they
  // end at 393, level with the seventh group button. Groups 6 and 7 would otherwise push them
  // below the column.
  const float y0 = 239.0f + 22.0f * std::min<std::uint8_t>(war.order_group, 4);
  // For each order kind: x on the canvas, y from y0, then width and height. The sizes order_icon
  // reports are not used here.
  const std::array<std::array<float, 4>, 3> icons{{{438, 5, 13, 13}, {436, 27, 18, 15}, {440, 49, 11, 12}}};
  for (std::uint8_t k = 0; k < 3; ++k) {
    const engine::Entity b = npc::picture_button(p, "newui_SW_Minimap_Bt_command.OZT", {430.0f, y0 + 22.0f * k, 30.0f, 22.0f},
                                                 ui::Source{0, 0, 30, 22}, 8);
    p.commands.entity(b).insert(Ctl{Ctl::Kind::Order, k});
    float w = 0, h = 0;
    p.image(order_icon(k, &w, &h), {icons[k][0], y0 + icons[k][1], icons[k][2], icons[k][3]}, 9);
  }
}

}  // namespace

// At zoom 1 the whole field fits, so nothing scrolls. At zoom 0 the hero is kept in the middle as
// far as the edges allow: tile 100, 150 gives 36 and 42, as y is turned over (256 - 150 = 106).
// The upper limit of 128 is where the view meets the far edge.
MapScroll map_scroll(int hx, int hy, std::uint8_t zoom) {
  if (zoom == 1) return {0, 0};
  const int c = zoom + 1;
  return {std::clamp(hx / c - 64 * c, 0, 128), std::clamp((256 - hy) / c - 64 * c, 0, 128)};
}

// From tile to map pixel, or nothing when the tile is out of view. At zoom 1 tile 101, 56 gives
// 50, 100; tile 100 shares that x, since the division drops the rest.
std::optional<std::pair<int, int>> map_point(int tx, int ty, std::uint8_t zoom, MapScroll scroll) {
  const int c = zoom + 1;
  const int px = tx / c - scroll.sx, py = (256 - ty) / c - scroll.sy;
  if (px < 0 || px >= 128 || py < 0 || py >= 128) return std::nullopt;
  return std::pair{px, py};
}

// The way back from map_point; the shift equals its divisor for zooms 0 and 1. Pixel 50, 100 at
// zoom 1 gives tile 100, 56. The top row would give y 256, so the clamp has to come before the
// narrowing to a byte.
std::pair<std::uint8_t, std::uint8_t> order_tile(float u, float v, std::uint8_t zoom, MapScroll scroll) {
  const int iu = static_cast<int>(u), iv = static_cast<int>(v);
  const int x = std::clamp((iu + scroll.sx) << zoom, 0, 255);
  const int y = std::clamp(256 - ((iv + scroll.sy) << zoom), 0, 255);
  return {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)};
}

// A side already stored in War wins; only without one is it read from the hero's buffs. Callers
// take 0 as no side.
std::uint8_t our_side(engine::World& world) {
  const War& war = world.resource<War>();
  if (war.side != 0) return war.side;
  return siege_side_of(buffs_of(world.get_resource<effects::Buffs>(), kHeroIndex));
}

void toggle_siege_frame(engine::World& world) {
  if (!siege_on_field()) return;
  const auto* typing = world.get_resource<canvas::Typing>();
  // Tab is left to whatever is being typed in, and below to an open question that holds the input.
  if (typing && (typing->chat_typing || typing->in_field || typing->ui_input)) return;
  if (const auto* asks = world.get_resource<ui::Asks>(); asks && asks->holds_input()) return;
  auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>();
  if (!keys || !keys->just_pressed(engine::KeyCode::Tab)) return;
  ui::Panes& panes = world.resource_mut<ui::Panes>();
  if (panes.is_open(kFramePane)) {
    panes.close(kFramePane);
    return;
  }
  War& war = world.resource_mut<War>();
  // Zero stands for never set. Without this the first opening would be drawn at the lower limit of
  // 50; a clearness chosen earlier is kept.
  if (war.clearness == 0) war.clearness = 100;
  panes.open(kFramePane, 456.0f, 234.0f, 184.0f, 196.0f);
  ORV_LOG(info, kLog, "siege_war: the siege frame opens");
}

void draw_siege_frame(engine::World& world) {
  long& last_q = world.local<long>();
  const auto* time = world.get_resource<engine::Time>();
  const float now = time ? time->elapsed_secs : 0.0f;
  // Quarter seconds: the frame is redrawn at this pace even when no data changed, as the dots,
  // clock and flashing orders move on their own.
  const long q = static_cast<long>(std::floor(4.0 * now));
  if (!world.resource_changed<War>() && !world.resource_changed<ui::Panes>() && q == last_q) return;
  last_q = q;
  // Started before the open check, so that a closed frame is emptied instead of leaving its last
  // drawing behind.
  ui::Painter p = ui::Painter::begin(world, npc::bold_font(world), kFramePane);
  const auto* panes = world.get_resource<ui::Panes>();
  if (!panes || !panes->is_open(kFramePane)) return;
  draw(world, p, now, q);
}

void send_guild_order(engine::World& world) {
  bool pressed = false;
  // The Changed filter lets a press count only in the run that first sees it; holding the button
  // down sends nothing more.
  for (auto [e, c, state] : world.query<const Ctl, const engine::Interaction>(engine::Changed<engine::Interaction>{}))
    if (c.kind == Ctl::Kind::Map && state == engine::Interaction::Pressed) pressed = true;
  if (!pressed) return;
  const War& war = world.resource<War>();
  if (!war.order_mode || !war.awaiting_click) return;
  const auto at = ui::pointer_canvas_pos(world);
  if (!at) return;
  const auto [hx, hy] = hero_tile(world);
  // Uses the hero's present tile for the scroll, as the drawing does, so the order goes to the
  // tile seen under the pointer.
  const auto [x, y] = order_tile(at->x - kMapX, at->y - kMapY, war.zoom, map_scroll(hx, hy, war.zoom));
  // The last four bytes are the group counted from 0, tile x, tile y and the order kind.
  const std::array<std::uint8_t, 8> packet{0xC1, 0x08, 0xB2, 0x1D, war.order_group, x, y, war.order_kind};
  send_war_packet(world.get_resource<net::Server>(), "guild order", packet);
  // One click sends one order. Order mode stays on, and the change to War makes the frame redraw
  // with the choices back. Write access is taken only here, so that runs which send nothing don't
  // mark War as changed.
  world.resource_mut<War>().awaiting_click = 0;
}

}  // namespace orv::siege_war
