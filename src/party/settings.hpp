#pragma once
// The hero's party preferences: loaded per character from the user folder, changed by the rules
// buttons, saved when they change, and told to the server as chat commands.
#include "engine/core/world.hpp"
#include "party_core/party.hpp"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orv::party {

// The name as it may stand in a file name: letters, digits, '_' and '-' as they are, every other
// byte as "%XX", so a name from the server never leaves the user folder or picks another file.
std::string file_safe_name(std::string_view name);
// The user folder joined with "party-{name}.txt", the name made file-safe.
std::filesystem::path settings_path(std::string_view name);

// Applies a settings text (blank- or line-separated key=value tokens) over `settings`.
void parse_settings(Settings& settings, std::string_view text);
// The six-line form the file holds.
std::string settings_text(const Settings& settings);

// "/partyrules pelk {}" and "/partyrules join {}" for the rules that differ, in that order.
std::vector<std::string> rule_lines(bool old_pelk, bool old_join, bool new_pelk, bool new_join);
std::string prefs_line(const Settings& settings);

// The next level steps of the rules window's level buttons.
std::uint16_t next_join_level(std::uint16_t join, std::uint16_t max);
std::uint16_t next_max_level(std::uint16_t join, std::uint16_t max);

void load_party_settings(engine::World& world);
void rule_buttons(engine::World& world);
void new_party_rules(engine::World& world);

}  // namespace orv::party
