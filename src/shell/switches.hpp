#pragma once
// Environment switches. A presence switch (ORV_USER, ORV_OFFSCREEN, ORV_PHONE, ORV_BOOT ...)
// counts when the variable is set to any value, the empty one included. Switches with a value
// are read once, at first use, and keep that value for the run; each has a pure parser beside
// its accessor so the parsing can be tested without touching the environment.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace orv::shell {

// Whether the variable is set (any value). Read on every call.
bool switch_present(const char* name);

// The variable's value when it is set and valid UTF-8. Read on every call.
std::optional<std::string> env_text(const char* name);

// A test run (ORV_OFFSCREEN or ORV_USER set) that did not ask for reports and the census
// (ORV_CENSUS or ORV_TELEMETRY): markers, crash capture, reports and the census stay off. Read
// afresh on every call.
bool quiet_test_run();

// Whether a comma-separated list (ORV_OPEN) holds `item` exactly (nothing trimmed, case kept).
bool list_holds(std::string_view list, std::string_view item);

// ORV_STAGE: the value when it is not empty.
std::optional<std::string> parse_stage(std::optional<std::string_view> value);
const std::optional<std::string>& orv_stage();

// ORV_CLERK_LOOK: the value, the empty one included.
const std::optional<std::string>& orv_clerk_look();

// ORV_WEAR: the value as it is (the gear override's entries), none when unset or not valid text.
const std::optional<std::string>& orv_wear();

// ORV_STALL: two numbers split at the first comma, each side trimmed.
std::optional<std::pair<float, float>> parse_stall(std::optional<std::string_view> value);
const std::optional<std::pair<float, float>>& orv_stall();

// ORV_WINDOWS: exactly "original" gives 0, exactly "optimized" 1, anything else (or unset) 2.
std::uint8_t parse_windows_style(std::optional<std::string_view> value);
std::uint8_t orv_windows();

// ORV_STUCK_FAKE: one number read from the value as it is (no trimming).
std::optional<float> parse_stuck_fake(std::optional<std::string_view> value);
const std::optional<float>& orv_stuck_fake();

// ORV_MANA_AT: an unsigned decimal of at most 255 (optional "+"), capped at 10.
std::optional<std::uint8_t> parse_mana_at(std::optional<std::string_view> value);
const std::optional<std::uint8_t>& orv_mana_at();

// ORV_PHONE, kept as two flags as its readers use them.
struct PhoneSwitch {
  bool set = false;
  bool unset = true;
};
PhoneSwitch orv_phone();

// ORV_OFFSCREEN, read once (the audio's view of it).
bool orv_offscreen();

// ORV_WATER_AT: one number read from the value as it is; 0.0 when unset or unusable.
double parse_water_at(std::optional<std::string_view> value);
double orv_water_at();

}  // namespace orv::shell
