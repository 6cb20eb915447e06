#pragma once
// Speech balloons: one or two short timed rows over a speaker's head under its name line (and,
// for players, its guild label), kept over the speaker by the HUD's world-anchored placement.
#include "engine/core/entity.hpp"
#include "engine/core/world.hpp"
#include "guild_core/guild.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::chat {

inline constexpr float kDefaultLabelHeight = 220.0f;
inline constexpr float kBalloonFadeSecs = 0.4f;

// On the balloon's root node (with its WorldText placement).
struct Balloon {
  struct Row {
    std::string text;
    float until = 0.0f;  // frame-clock second after which the row is gone
  };
  std::vector<Row> rows;  // oldest first, at most 2
  engine::Entity speaker = engine::Entity::null();
  bool gm = false;
  // The speaker has a store title box, which shows the line under its title: the balloon stays
  // hidden meanwhile (the trade module sets it, only when it changes).
  bool under_title = false;
};

// On each row's text node.
struct BalloonRow {
  float until = 0.0f;
};

// The hero when the name is the hero's; else, among the living actors of that exact name, the
// first player character, else the first of them; none when no actor has the name.
std::optional<engine::Entity> find_speaker(engine::World& world, std::string_view name);

// 2 when the index's guild is the one we are at war with, 1 when it is ours, 0 otherwise (512:
// the hero, with our own guild when it is known).
std::uint8_t speaker_relation(const guild::Guild& guild, std::uint16_t index);

// The balloon's rows: a line of two pieces fills both rows; a short line goes under the row
// carried over from the speaker's last balloon.
std::vector<Balloon::Row> balloon_rows(std::string_view text, float until, const std::optional<Balloon::Row>& carried);

// Shows the text over the speaker for life ÷ 25 seconds, replacing the speaker's last balloon.
void spawn_balloon(engine::World& world, std::optional<engine::Entity> speaker, std::string_view name,
                   std::string_view text, float life, bool gm);

// Each frame: removes balloons whose last row expired and rows that expired, dims rows in their
// last 0.4 s, keeps text sizes at 10 × the canvas scale and the offset over the rows.
void update_balloons(engine::World& world);

}  // namespace orv::chat
