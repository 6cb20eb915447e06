#pragma once
// Marks asked for without the mouse: ORV_PINGS, a test switch ("1 ping 10,12; 3 pin 20,20;
// 5 pin off": at each time in seconds a ping, a pin, the pin taken away), and Alt+click on the
// ground, which drops a ping.
#include "engine/core/world.hpp"
#include "pings/marks.hpp"

#include <optional>
#include <string_view>
#include <variant>
#include <vector>

namespace orv::pings {

// One entry of ORV_PINGS read: passed over (no words, or a first word that is not a number), or
// due at `at` with what it asks for.
struct ScriptPing { std::pair<std::int32_t, std::int32_t> tile; };
struct ScriptPin { std::pair<std::int32_t, std::int32_t> tile; };
struct ScriptPinOff {};
struct ScriptNothing {};
using ScriptAsk = std::variant<ScriptNothing, ScriptPing, ScriptPin, ScriptPinOff>;
struct ScriptEntry {
  float at = 0.0f;
  ScriptAsk ask;
};
std::optional<ScriptEntry> read_script_entry(std::string_view entry);
std::vector<std::string_view> script_entries(std::string_view value);  // split at ";"

void scripted_pings(engine::World& world);
void alt_click_ping(engine::World& world);

}  // namespace orv::pings
