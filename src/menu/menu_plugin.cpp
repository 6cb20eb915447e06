/*
 * Loads the player's options at start, spreads them over the resources that use them and writes
 * them back when they change. apply_options and collect_options are the two directions between
 * StoredOptions and those resources. load_options keeps the collected result as a snapshot, and
 * save_options compares against it on each update in the world screen. The server's key
 * configuration can fill in two options when no options file was read, and the automatic attack
 * setting is copied on to the player records.
 */
#include "menu/menu_plugin.hpp"

#include "engine/log/log.hpp"
#include "engine/os/files.hpp"
#include "menu/leaving.hpp"
#include "net/events.hpp"
#include "paths/folders.hpp"
#include "paths/user_files.hpp"
#include "player_core/hero_control.hpp"
#include "screen/screen.hpp"

#include <string>

namespace orv::menu {
namespace {

constexpr const char* kTarget = "orv_client::menu";
constexpr std::size_t kMaxOptionsBytes = 4096;

bool is_key_config(std::span<const std::uint8_t> p) {
  // The 25 byte minimum is what lets take_key_config read p[24] without a check of its own.
  return p.size() >= 25 && p[0] == 0xC1 && p[2] == 0xF3 && p[3] == 0x30;
}

std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : ", ") + w;
  return out;
}

}  // namespace

// The counterpart of apply_options. An option missing here is neither noticed as changed nor
// saved, so a new one has to be added to both.
StoredOptions collect_options(const OptionHolders& held) {
  const GameOptions& game = held.game;
  const MenuOptions& menu = held.menu;
  const MenuState& state = held.state;
  StoredOptions o;
  o.automatic_attack = game.auto_attack_option != 0;
  o.effects_volume = held.volumes.effects;
  o.music_volume = held.volumes.music;
  o.whisper_sound = game.whisper_sound != 0;
  o.enhanced_effects = menu.enhanced_looks;
  o.wheel_zoom = menu.wheel_zoom;
  o.tap_inspects = state.tap_inspects;
  o.names_always = game.names != 0;
  o.master_volume = held.volumes.master;
  o.area_volume = held.volumes.area;
  o.keep_awake = game.keep_awake;
  o.frame_rate_cap = game.fps_cap;
  o.resolution_3d = game.scale_3d;
  o.chat_split = menu.chat_split;
  // Taken from the state, which keeps the stored value; the menu's own copy has been reduced to a
  // bool.
  o.chat_upright = state.chat_upright;
  o.window_optimized = menu.window_layout;
  o.drink_mana = game.auto_mana_potion != 0;
  // On a phone the tab is stored as 0; elsewhere anything above 2 is stored as 2.
  o.options_tab = state.phone ? 0 : std::min<std::uint8_t>(state.options_tab, 2);
  o.usage_stats = state.usage_stats;
  o.pad_layout = game.pad_layout;
  return o;
}

// Values are taken over as they are, without range checks, so limits have to be settled before
// this call or when collecting.
void apply_options(const StoredOptions& o, OptionHolders& held) {
  GameOptions& game = held.game;
  MenuOptions& menu = held.menu;
  MenuState& state = held.state;
  game.auto_attack_option = o.automatic_attack ? 1 : 0;
  game.whisper_sound = o.whisper_sound ? 1 : 0;
  game.names = o.names_always ? 1 : 0;
  game.keep_awake = o.keep_awake;
  game.fps_cap = o.frame_rate_cap;
  game.scale_3d = o.resolution_3d;
  game.auto_mana_potion = o.drink_mana ? 1 : 0;
  game.pad_layout = o.pad_layout;
  menu.enhanced_looks = o.enhanced_effects;
  menu.wheel_zoom = o.wheel_zoom;
  menu.chat_split = o.chat_split;
  // The chat window waits for an upright screen unless the player chose otherwise.
  menu.chat_upright = o.chat_upright != 0;
  menu.window_layout = o.window_optimized;
  // Positional: master, effects, music, area. The order differs from that of the lines in
  // collect_options.
  held.volumes = {o.master_volume, o.effects_volume, o.music_volume, o.area_volume};
  state.tap_inspects = o.tap_inspects;
  state.usage_stats = o.usage_stats;
  state.options_tab = o.options_tab;
  state.chat_upright = o.chat_upright;
}

std::filesystem::path options_path() { return paths::user_dir() / "options.txt"; }

void load_options(engine::App& app, const std::filesystem::path& file, const OptionEnv& env) {
  // A file that cannot be read is the player's all the same: it goes aside before a change is
  // written in its place, and when it cannot be moved nothing is written in this run.
  paths::UserFileRead got = paths::read_user_file(file, kMaxOptionsBytes);
  // Stays false when no text came back, which later lets the server's key configuration set its
  // options.
  const bool read = got.text.has_value();
  const std::string text = got.text.value_or(std::string());
  if (got.error) {
    if (got.aside)
      ORV_LOG(warn, kTarget, "menu: {} not read ({}); kept as {}, the options start at their defaults", file.string(),
              *got.error, got.aside->string());
    else
      ORV_LOG(warn, kTarget, "menu: {} not read ({}) and cannot be moved aside; the options start at their defaults and are not saved in this run",
              file.string(), *got.error);
  }
  const ReadOptions options = read_options(text, env);
  if (!options.unknown_words.empty())
    ORV_LOG(warn, kTarget, "menu: {} has words it does not know ({}); their options keep their defaults",
            file.string(), joined(options.unknown_words));
  OptionHolders held;
  // Set before the snapshot is collected below, because collect_options picks the tab by this
  // flag.
  held.state.phone = env.phone;
  held.state.options_file_read = read;
  // Two separate reasons stop saving: a test run that did not ask for it, and a file whose place
  // must not be written to.
  held.state.no_save = (env.test_run && !env.save_in_test) || !got.writable();
  apply_options(options.options, held);
  usage_stats_flag.store(held.state.usage_stats);
  app.insert_resource(held.game);
  app.insert_resource(held.menu);
  app.insert_resource(held.volumes);
  app.insert_resource(held.state);
  // The options as they start are the snapshot: nothing is written at start, and a change made in
  // the very first frame (the server's key configuration comes with the world entry) still is.
  app.insert_resource(SavedOptions{.file = file, .snapshot = collect_options(held)});
}

void save_options(engine::World& world) {
  const auto* game = world.get_resource<GameOptions>();
  const auto* menu = world.get_resource<MenuOptions>();
  const auto* volumes = world.get_resource<audio::Volumes>();
  const auto* state = world.get_resource<MenuState>();
  auto* saved = world.get_resource_mut<SavedOptions>();
  if (!game || !menu || !volumes || !state || !saved) return;
  const StoredOptions now = collect_options({*game, *menu, *volumes, *state});
  // Runs on each update, so this comparison is what keeps the file from being written every frame.
  if (saved->snapshot == now) return;
  // Moved on even when saving is off, so the same change is not looked at again.
  saved->snapshot = now;
  // Mode 0600 leaves the file readable and writable by its owner alone.
  if (state->no_save) return;
  // A failed write is dropped: the snapshot already holds the new values, so the next change tries again.
  (void)engine::os::write_file_atomic(saved->file.string(), format_options(now, state->phone), 0600);
}

void take_key_config(engine::World& world, std::span<const std::uint8_t> p) {
  if (!is_key_config(p)) return;
  auto* state = world.get_resource_mut<MenuState>();
  auto* game = world.get_resource_mut<GameOptions>();
  // The player's own file takes precedence, and without one only the first key configuration
  // counts; later ones do not undo what the player has changed since.
  if (!state || !game || state->options_file_read || state->key_config_taken) return;
  state->key_config_taken = true;
  const std::uint8_t b = p[24];
  // The two low bits decide automatic attack: 1 or 3 turns it on, 2 turns it off, and 0 leaves it
  // as it was. Bit 2 is the whisper sound, so a byte of 5 turns both on and 4 only the sound.
  if (b & 3) game->auto_attack_option = b & 1;
  game->whisper_sound = (b >> 2) & 1;
  ORV_LOG(info, kTarget, "menu: key config auto {} beep {}", game->auto_attack_option != 0, game->whisper_sound != 0);
}

void read_server_key_config(engine::World& world) {
  // The matching packets are copied out first, so the world's resources are changed after the
  // reading of its messages has ended.
  std::vector<std::vector<std::uint8_t>> packets;
  for (const net::NetEvent& event : world.read<net::NetEvent>())
    if (const auto* raw = std::get_if<net::Raw>(&event); raw && is_key_config(raw->bytes)) packets.push_back(raw->bytes);
  for (const auto& p : packets) take_key_config(world, p);
}

void follow_automatic_attack(engine::World& world) {
  const auto* game = world.get_resource<GameOptions>();
  const bool keep = game && game->auto_attack_option != 0;
  // Only records that differ are gathered, and they are written after the query has finished.
  std::vector<engine::Entity> stale;
  for (auto [e, hero] : world.query<const player::Player>())
    if (hero.keep_swinging != keep) stale.push_back(e);
  for (engine::Entity e : stale) world.get_mut<player::Player>(e)->keep_swinging = keep;
}

void ask_for_choice_pads(engine::World& world) {
  const auto* state = world.get_resource<MenuState>();
  const auto* menu = world.get_resource<MenuOptions>();
  // Written only on a difference, so the resource is not touched on each update.
  if (state && menu && menu->choice_pads_wanted != state->tap_inspects)
    world.resource_mut<MenuOptions>().choice_pads_wanted = state->tap_inspects;
}

void MenuPlugin::build(engine::App& app) {
  load_options(app, options_path(), read_option_env());
  add_leaving(app);
  // The chain carries a key configuration to the player record and into the file within one
  // update. Options changed on another screen are saved after the next world entry, since the
  // snapshot still differs.
  app.add_systems(engine::Update, {read_server_key_config, follow_automatic_attack, save_options})
      .chain()
      .run_if(screen::in_screen(screen::Screen::World));
  app.add_systems(engine::Update, ask_for_choice_pads);
}

}  // namespace orv::menu
