#pragma once
// The game state as text for a bug report: fifteen fixed sections (where and when, the session,
// the device, the character, the options, every item, the buffs, what the pointer is on, who is
// near, the open windows, the recent chat and the freezes) and three summary lines the report
// window shows. Built only when a report needs it.
#include "bugreport/report_files.hpp"
#include "engine/core/world.hpp"
#include "items/item.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace orv::actors {
struct Actor;
}

namespace orv::bugreport {

struct ReportSnapshot {
  std::vector<Section> sections;      // exactly 15, in their fixed order
  std::vector<std::string> summary;   // exactly 3
};

ReportSnapshot build_report_snapshot(engine::World& world, std::uint64_t now);

// Every frame: the hero's entry into the world stamps the world-entry time and counts it. (The
// login flow counts the logins; the net events' pump clears the login time of a new connection.)
void session_record_system(engine::World& world);

// "<report date> (<age> before the report)": the age in s below a minute, min below an hour,
// else "h mm min"; 0 when t is later than now.
std::string report_timestamp(std::uint64_t now, std::uint64_t t);
// "player Name (id 5, type 3) at 10,20, dead".
std::string report_actor_line(const actors::Actor& actor);
// "right hand: Short Sword (0/1, skill, luck, option 2, excellent 000101, ancient set 1 +5, dur 30)".
std::string item_report_line(std::uint8_t slot, const items::Item& item);
// The compass step (0..7) of a turn angle in radians, as the game counts directions.
std::uint8_t facing_of(float radians);

}  // namespace orv::bugreport
