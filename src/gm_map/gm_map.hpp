#pragma once
// The players of the current map as the server lists them for a game master with the full map
// open: asked every 1.5 s while the map is up, emptied as soon as it is not.
#include "engine/core/app.hpp"
#include "engine/core/world.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orv::gm_map {

inline constexpr const char* kLog = "orv_client::gm_map";
inline constexpr float kAskEverySecs = 1.5f;

struct GmPlayer {
  std::string name;
  std::uint32_t x = 0, y = 0;
  bool ai = false, b1 = false, b2 = false;
  std::uint8_t flags() const { return static_cast<std::uint8_t>(ai | (b1 << 1) | (b2 << 2)); }
  friend bool operator==(const GmPlayer&, const GmPlayer&) = default;
};

struct GmPlayers {
  std::vector<GmPlayer> players;
  std::uint16_t map = 0;
};

struct GmList {
  std::uint16_t map = 0;
  std::vector<GmPlayer> players;
};
// A C2 7D 00 list; nothing when it is no list or an entry is cut short. Names lose the trailing
// NUL bytes of their field.
std::optional<GmList> read_gm_list(std::span<const std::uint8_t> packet);

// A game master (the hero's effect 28) with the full map open, not on a small touch screen.
bool gm_map_up(engine::World& world);

void ask_gm_players(engine::World& world);
void read_gm_players(engine::World& world);
void forget_gm_players(engine::World& world);

struct GmMapPlugin {
  void build(engine::App& app);
};

}  // namespace orv::gm_map
