#pragma once
// The siege war's systems: its packets into War and the process-wide flags, the siege frame with
// the battle mini-map and the guild orders, the lever and catapult windows, the gates in the
// world, the overlays on the siege field and the message box, with SiegeWarPlugin.
#include "engine/core/app.hpp"
#include "siege_war/war.hpp"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv::net {
struct Server;
}

namespace orv::siege_war {

inline constexpr std::string_view kFramePane = "siege_frame";
inline constexpr std::string_view kLeverPane = "siege_lever";
inline constexpr std::string_view kCatapultPane = "siege_catapult";

struct SiegeWarPlugin {
  void build(engine::App& app);
};

// War back to its start and the three flags cleared.
void reset_war(engine::World& world);
// Logs the request with its label and bytes; sends it only while the session is online.
void send_war_packet(const net::Server* server, std::string_view label, std::span<const std::uint8_t> bytes);
// Shows the message box for `seconds` from `now`, replacing any box shown before.
void show_war_box(War& war, std::vector<std::string> lines, float seconds, float now);
// The name of the actor with the network index (low 15 bits), or nothing.
std::optional<std::string> actor_name_by_index(engine::World& world, std::uint16_t index);

// The scroll of the mini-map, in tiles, for the hero's tile and the zoom.
struct MapScroll {
  int sx = 0, sy = 0;
};
MapScroll map_scroll(int hx, int hy, std::uint8_t zoom);
// A tile's point in the map area (0..127 each way when drawn), or nothing outside it.
std::optional<std::pair<int, int>> map_point(int tx, int ty, std::uint8_t zoom, MapScroll scroll);
// The tile a click at (u, v) in the map area orders to.
std::pair<std::uint8_t, std::uint8_t> order_tile(float u, float v, std::uint8_t zoom, MapScroll scroll);
// Our side: War.side when told, else the side of the hero's own buff list.
std::uint8_t our_side(engine::World& world);
// 0 cloaked foe, 1 visible foe, 2 ally.
std::uint8_t foe_kind(std::uint8_t our, std::span<const std::uint8_t> buffs);
// The side mark kind 0..7 of a side and leader flag; nothing for side 0.
std::optional<std::uint8_t> mark_kind(std::uint8_t side, bool leader);

void read_war_packets(engine::World& world);
void toggle_siege_frame(engine::World& world);
void draw_siege_frame(engine::World& world);
void send_guild_order(engine::World& world);
void watch_siege_talk(engine::World& world);
void draw_lever_window(engine::World& world);
void draw_catapult_window(engine::World& world);
void siege_buttons(engine::World& world);
void animate_gates(engine::World& world);
// A side mark over a player's head on the siege field.
struct Mark {};
// A life stone's building bar (its red fill is its one child).
struct StoneBar {};

void track_foes(engine::World& world);
void place_stone_bars(engine::World& world);
void place_side_marks(engine::World& world);
void show_siege_objects(engine::World& world);
void draw_siege_box(engine::World& world);

}  // namespace orv::siege_war
