#pragma once
// The game menu's plugin: the options read from "options.txt" at start, written back on a change,
// and the server's key configuration for a player who has no file yet.
#include "audio_core/sound_state.hpp"
#include "engine/core/app.hpp"
#include "menu/game_options.hpp"
#include "menu/menu_options.hpp"
#include "menu/options_file.hpp"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace orv::menu {

// The options that neither GameOptions, MenuOptions nor the sound's Volumes holds, and how this
// run treats the file.
struct MenuState {
  bool tap_inspects = false;
  bool usage_stats = true;
  std::uint8_t options_tab = 0;
  std::uint8_t chat_upright = 2;  // 0 no, 1 yes, 2 not chosen
  bool options_file_read = false;  // the player's own file wins over the server's key configuration
  // The server's key configuration was taken once in this run: it seeds a player who has no file
  // yet, and a later one (each world entry brings one) would undo what the player chose since.
  bool key_config_taken = false;
  bool no_save = false;            // a test run never writes the file
  bool phone = false;              // the phone form keeps no options tab
};

// Mirrors MenuState::usage_stats for the telemetry, which has no world.
inline std::atomic<bool> usage_stats_flag{true};

// The options last written, or as they were at start; save_options writes only when they change.
struct SavedOptions {
  std::filesystem::path file;
  std::optional<StoredOptions> snapshot;
};

// The resources that hold the options a player keeps.
struct OptionHolders {
  GameOptions game;
  MenuOptions menu;
  audio::Volumes volumes;
  MenuState state;
};
StoredOptions collect_options(const OptionHolders& held);
void apply_options(const StoredOptions& options, OptionHolders& held);

std::filesystem::path options_path();

// Reads the file (none: defaults) and inserts the option holders and SavedOptions.
void load_options(engine::App& app, const std::filesystem::path& file, const OptionEnv& env);

// Every frame in the world: writes the file when a kept option changed since the last frame.
void save_options(engine::World& world);
// The server's key configuration (C1 F3 30, byte 24) sets automatic attack and the whisper sound
// unless the player's own file was read at start or one was taken earlier in this run.
void take_key_config(engine::World& world, std::span<const std::uint8_t> packet);
void read_server_key_config(engine::World& world);
// The hero keeps swinging at its target while automatic attack is on.
void follow_automatic_attack(engine::World& world);

// While "Tap inspects" is on a tap only selects the item; the menu asks the touch layout for the
// pads of its choices (MenuOptions::choice_pads_wanted).
void ask_for_choice_pads(engine::World& world);

struct MenuPlugin {
  void build(engine::App& app);
};

}  // namespace orv::menu
