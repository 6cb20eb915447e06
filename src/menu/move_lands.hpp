#pragma once
// The game menu's Move list: the lands the Move window offers and the /move and /warp commands
// accept, filtered by the content release the web front announces (the release table of
// shell::content_releases) and sorted for display.
#include "shell/statics.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace orv::menu {

struct MoveLand {
  std::string name;  // the land's map folder name, as the release table (content_releases) spells it
  std::uint32_t cost = 0;  // pelk
  std::uint16_t entry = 0;
  std::uint16_t min_level = 0;
  std::uint32_t map = 0;
};

// Every land the client knows, in its built-in order; `later` holds the lands of the later content.
struct LandTable {
  std::span<const MoveLand> first;
  std::span<const MoveLand> later;
};
LandTable move_land_table();

// The web front's (server kind, stage) pairs; called after each version answer (any thread).
void set_open_lands(std::vector<std::pair<std::string, std::string>> pairs);
// The release group in force: ORV_STAGE, else the front's stage for this server's kind (the
// playground at world offset 0, the low-experience world at 1000, none at any other offset);
// none when unknown.
std::optional<std::size_t> current_release_group();

// The rows for a release group (none: every land of the tier), sorted by move_entry_rank.
std::vector<MoveLand> build_move_list(std::optional<std::size_t> group, bool later_tier, const LandTable& table,
                                      const shell::ContentReleases& releases);
std::uint32_t move_entry_rank(std::uint16_t entry);

// The level a land asks of a hero of that class: classes 4 and 5 need two thirds of it, except
// for the lands of level 400.
std::uint16_t warp_level(std::uint16_t min_level, std::uint32_t class_code);

// The Move list for the group in force, built once per group and kept.
std::span<const MoveLand> move_land_list();

}  // namespace orv::menu
