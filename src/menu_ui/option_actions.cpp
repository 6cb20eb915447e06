/*
 * Carries out menu clicks and colours buttons under the pointer. menu_clicks collects the newly
 * pressed buttons and hands each to act, which changes the option records, volumes and panes or
 * sends a request; windows open and close through flags in those records. The presets and cycle
 * steps are worked out by functions that take and return plain values, so act just stores their
 * results. hover_menu_buttons reacts to the same interaction changes but touches colours alone.
 */
#include "menu_ui/option_actions.hpp"

#include "audio_core/sound_state.hpp"
#include "chat/chat_log.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "helper_core/helper.hpp"
#include "helper_core/settings_block.hpp"
#include "i18n/text_table.hpp"
#include "menu/game_options.hpp"
#include "menu/leaving.hpp"
#include "menu/menu_options.hpp"
#include "menu/menu_plugin.hpp"
#include "menu_ui/menu_look.hpp"
#include "menu_ui/menu_nodes.hpp"
#include "net/server.hpp"
#include "player_core/hero_control.hpp"
#include "settings/settings.hpp"
#include "shell/browser.hpp"
#include "shell/switches.hpp"
#include "ui/panes.hpp"
#include "ui/window_env.hpp"
#include "wiki/wiki_target.hpp"

#include <vector>

namespace orv::menu_ui {
namespace {


const char* on_off(bool on) { return on ? "on" : "off"; }

// Asks for the ORV_PHONE switch, whereas phone_layout_in_force judges the window's metrics. The
// frame rate cycle uses the former, the quality presets the latter.
bool phone_switch() { return shell::switch_present("ORV_PHONE"); }

bool phone_layout_in_force(engine::World& world) {
  const auto metrics = ui::primary_window_metrics(world);
  // Without window metrics the answer is false, so the presets use their non-phone values.
  return metrics && ui::phone_layout(*metrics, ui::placement_env());
}

// With no player in the world the answer is false.
bool hero_dead(engine::World& world) {
  for (auto [e, hero] : world.query<const player::Player>())
    if (hero.dead) return true;
  return false;
}

// Steps through three states, relying on close to report whether the pane was open: help, then
// help chat, then neither, then help again.
void toggle_help_pane(ui::Panes& panes) {
  if (panes.close("help")) panes.open("help chat", 0, 0, 0, 0);
  else if (!panes.close("help chat")) panes.open("help", 0, 0, 0, 0);
}

// A guide page of the wiki, through the wiki's own links (its base address, its host check, its
// notice); never in a run without a screen.
void open_guide(engine::World& world, std::string_view page, std::string_view title_key) {
  wiki::open_wiki_target(wiki::GuidePage{std::string(page)}, i18n::tr(title_key), world.init_resource<chat::ChatLog>());
}

// Switching off leaves the helper's level as it was. Switching on sets the option even when there
// is no helper setup to take the level.
void choose_mana(engine::World& world, menu::GameOptions& game, ManaChoice choice) {
  game.auto_mana_potion = choice.on ? 1 : 0;
  if (!choice.on) return;
  if (auto* setup = world.get_resource_mut<helper::Setup>())
    helper::set_mana_potion_level(*setup, world.get_resource<net::Server>(), choice.level);
}

void act(engine::World& world, const MenuClick& c) {
  auto* menu_p = world.get_resource_mut<menu::MenuOptions>();
  auto* game_p = world.get_resource_mut<menu::GameOptions>();
  auto* state_p = world.get_resource_mut<menu::MenuState>();
  auto* volumes_p = world.get_resource_mut<audio::Volumes>();
  // A click is dropped whole unless all four records exist. Panes alone are optional and are
  // tested at each use.
  if (!menu_p || !game_p || !state_p || !volumes_p) return;
  menu::MenuOptions& menu = *menu_p;
  menu::GameOptions& game = *game_p;
  menu::MenuState& state = *state_p;
  audio::Volumes& volumes = *volumes_p;
  ui::Panes* panes = world.get_resource_mut<ui::Panes>();
  using namespace click;
  switch (c.id) {
    case kExitGame: menu::start_leave(world, menu::LeaveKind::ExitGame); break;
    case kSelectServer: menu::start_leave(world, menu::LeaveKind::SelectServer); break;
    case kSwitchCharacter: menu::start_leave(world, menu::LeaveKind::SwitchCharacter); break;
    case kOption:
      // The system menu gives way to the options, so the two are not left open together.
      menu.menu_open = false;
      menu.options_open = true;
      break;
    case kCancel: menu.menu_open = false; break;
    case kCloseOptions: menu.options_open = false; break;
    case kTab: state.options_tab = c.payload; break;
    case kQuality: {
      // Wraps the payload onto the three presets, so 4 acts as 1.
      const std::uint8_t n = c.payload % 3;
      const QualityPreset q = quality_preset(n, phone_layout_in_force(world));
      game.fps_cap = q.frame_rate;
      game.scale_3d = q.resolution;
      menu.enhanced_looks = q.enhanced;
      ORV_LOG(info, kLog, "menu: quality {} (effects {}, {} fps, 3D {}%)", i18n::tr(quality_key(n)), on_off(q.enhanced),
              q.frame_rate, q.resolution);
      break;
    }
    case kFrameRate:
      // The payload is the rate itself, not an index; kResolution likewise carries its percentage.
      game.fps_cap = c.payload;
      ORV_LOG(info, kLog, "menu: frame rate {}", c.payload);
      break;
    case kResolution:
      game.scale_3d = c.payload;
      ORV_LOG(info, kLog, "menu: 3D resolution {}%", c.payload);
      break;
    case kChatSplit:
      // Split screen and upright exclude each other, so each case clears the other's state; a zero
      // payload in either leaves the plain panel.
      menu.chat_split = c.payload;
      state.chat_upright = 0;
      menu.chat_upright = false;
      ORV_LOG(info, kLog, "menu: Global chat {}", c.payload ? "split screen" : "panel");
      break;
    case kChatUpright:
      menu.chat_split = 0;
      // The upright choice is held twice, as a byte in MenuState and a bool in MenuOptions, and
      // both must change together.
      state.chat_upright = c.payload;
      menu.chat_upright = c.payload != 0;
      ORV_LOG(info, kLog, "menu: Global chat {}", c.payload ? "upright" : "panel");
      break;
    case kWindowLayout:
      menu.window_layout = c.payload;
      ORV_LOG(info, kLog, "menu: window layout {}", c.payload ? "optimized for small screens" : "original");
      break;
    case kPadLayout: {
      game.pad_layout = c.payload;
      constexpr const char* kNames[] = {"Tablet", "Phone", "Desktop"};
      // The index is held to 2, so a larger payload is logged as Desktop instead of reading past
      // the array.
      ORV_LOG(info, kLog, "menu: iPad layout {}", kNames[std::min<std::uint8_t>(c.payload, 2)]);
      break;
    }
    // Any nonzero value counts as on and flips to 0.
    case kAutomaticAttack: game.auto_attack_option = game.auto_attack_option ? 0 : 1; break;
    case kWhisperSound: game.whisper_sound = game.whisper_sound ? 0 : 1; break;
    case kEnhancedEffects:
      menu.enhanced_looks = !menu.enhanced_looks;
      ORV_LOG(info, kLog, "menu: enhanced effects {}", menu.enhanced_looks ? "on" : "off (vanilla)");
      break;
    case kWheelZoom:
      menu.wheel_zoom = !menu.wheel_zoom;
      ORV_LOG(info, kLog, "menu: wheel zoom {}", on_off(menu.wheel_zoom));
      break;
    case kTapInspects:
      state.tap_inspects = !state.tap_inspects;
      ORV_LOG(info, kLog, "menu: tap inspects {}",
              state.tap_inspects ? "on (a tap selects, the pads act)" : "off (a tap clicks, a held finger reads)");
      break;
    case kPlayerNames:
      game.names = game.names ? 0 : 1;
      ORV_LOG(info, kLog, "menu: player names {}", game.names ? "always over their heads" : "on hover only");
      break;
    case kKeepAwake:
      game.keep_awake = !game.keep_awake;
      ORV_LOG(info, kLog, "menu: keep computer awake {}", on_off(game.keep_awake));
      break;
    case kWikiPrivacy:
      menu.options_open = false;
      ORV_LOG(info, kLog, "menu: wiki privacy settings");
      open_guide(world, "privacy.html", "menu.wiki_privacy");
      break;
    case kDeleteAccount: {
      menu.options_open = false;
      // The offscreen test comes first, so such a run never reaches the browser call and logs "not
      // opened".
      const bool opened = !shell::orv_offscreen() && shell::open_in_browser(settings::value("menu.delete_account_url"));
      ORV_LOG(info, kLog, "menu: delete account page ({})", opened ? "opened" : "not opened");
      break;
    }
    case kManaCycle: {
      const auto* setup = world.get_resource<helper::Setup>();
      // Without a helper setup the level counts as 0, from which the next choice is level 1.
      const ManaChoice next = next_mana_choice({game.auto_mana_potion != 0, setup ? setup->mana_potion_at : std::uint8_t{0}});
      choose_mana(world, game, next);
      ORV_LOG(info, kLog, "menu: auto mana potion {}", mana_choice_text(next.on, next.level));
      break;
    }
    case kUsageStats:
      state.usage_stats = !state.usage_stats;
      // The flag repeats the value in MenuState and has to follow it at each toggle.
      menu::usage_stats_flag.store(state.usage_stats);
      ORV_LOG(info, kLog, "menu: send anonymous usage stats {}", on_off(state.usage_stats));
      break;
    // One byte gives both parts: 0 is off, any other value is on at that level.
    case kManaSet: choose_mana(world, game, {c.payload != 0, c.payload}); break;
    case kShortcuts:
      menu.menu_open = false;
      open_guide(world, "guide-commands-and-keys.html", "menu.commands_and_shortcuts");
      break;
    case kFrameRateCycle:
      game.fps_cap = next_frame_rate(game.fps_cap, phone_switch());
      ORV_LOG(info, kLog, "menu: frame rate {}", game.fps_cap);
      break;
    case kResolutionCycle:
      game.scale_3d = next_resolution(game.scale_3d);
      ORV_LOG(info, kLog, "menu: 3D resolution {}%", game.scale_3d);
      break;
    case kMusicAndSounds: {
      const SoundVolumes next = music_and_sounds_switch({volumes.effects, volumes.music, volumes.area});
      volumes.effects = next.effects;
      volumes.music = next.music;
      volumes.area = next.area;
      // The effects volume can speak for all three, since the switch sets them alike.
      ORV_LOG(info, kLog, "menu: music and sounds {}", next.effects ? "on" : "off, not downloaded");
      break;
    }
    case kCloseMove: menu.move_open = false; break;
    case kMoveRow:
      // This break comes before the close below, so a dead hero's click leaves the window open.
      if (hero_dead(world)) {
        ORV_LOG(info, kLog, "menu: warp refused, dead");
        break;
      }
      // The word is the land's entry from the Move list. Without a server nothing is sent, yet the
      // window still closes.
      if (const auto* server = world.get_resource<net::Server>()) net::send_warp(*server, c.word);
      menu.move_open = false;
      break;
    case kBarSystemMenu:
      menu.bar_menu_open = false;
      menu.menu_open = true;
      break;
    case kBarHelp:
      // The bar's menu stays open here, unlike in the cases that follow, so repeated clicks can
      // step through the help panes.
      if (panes) toggle_help_pane(*panes);
      break;
    case kBarGuild:
      menu.bar_menu_open = false;
      if (panes) panes->toggle_right("guild");
      break;
    case kBarMove:
      menu.bar_menu_open = false;
      menu.move_open = !menu.move_open;
      break;
    case kBarMap:
      menu.bar_menu_open = false;
      // close doubles as the test: if the map was open it is now shut, otherwise it opens.
      if (panes && !panes->close("map")) panes->open("map", 0, 0, 640, 430);
      break;
    case kBarCommand:
      menu.bar_menu_open = false;
      if (panes) panes->toggle_right("command");
      ORV_LOG(info, kLog, "menu: Command window from the bar's menu");
      break;
    case kBarParty:
      menu.bar_menu_open = false;
      if (panes) panes->toggle_right("party");
      ORV_LOG(info, kLog, "menu: party window from the bar's menu");
      break;
    case kReport:
      menu.menu_open = false;
      // The report is asked for by a flag, not opened here; the news row works the same way.
      menu.report_requested = true;
      break;
    case kNews:
      menu.menu_open = false;
      menu.news_requested = true;
      break;
    default: break;
  }
}

}  // namespace

// Each preset gives the frame rate, the 3D resolution in percent and the enhanced effects. The
// layout matters to the last one alone: 120 frames on a phone layout, 60 otherwise.
QualityPreset quality_preset(std::uint8_t n, bool phone_layout) {
  switch (n % 3) {
    case 0: return {30, 50, false};
    case 1: return {60, 75, false};
    default: return {static_cast<std::uint8_t>(phone_layout ? 120 : 60), 100, true};
  }
}

std::string_view quality_key(std::uint8_t n) {
  constexpr std::string_view kKeys[] = {"menu.saver", "menu.balanced", "menu.best"};
  return kKeys[n % 3];
}

// Finds the preset that the current settings equal in all three values, or none after a change by
// hand. 60, 75 and no effects give 1; 60, 100 and effects give 2, but nothing on a phone layout,
// where that preset runs at 120.
std::optional<std::uint8_t> matching_preset(std::uint8_t frame_rate, std::uint8_t resolution, bool enhanced,
                                            bool phone_layout) {
  for (std::uint8_t n = 0; n < 3; ++n) {
    const QualityPreset q = quality_preset(n, phone_layout);
    if (q.frame_rate == frame_rate && q.resolution == resolution && q.enhanced == enhanced) return n;
  }
  return std::nullopt;
}

// Cycles 30, 60, 120 and back, or 30 and 60 on a phone. Another value, such as 45, restarts at 30.
std::uint8_t next_frame_rate(std::uint8_t cap, bool phone) {
  if (cap == 30) return 60;
  if (cap == 60) return phone ? 30 : 120;
  return 30;
}

// Cycles 100, 50, 75 and back; an unlisted value goes to 100.
std::uint8_t next_resolution(std::uint8_t percent) {
  if (percent == 100) return 50;
  if (percent == 50) return 75;
  return 100;
}

// Steps through levels 1, 2, 3, 5, 7 and then off. Levels between the steps join the next one, so
// 4 goes to 5 and 6 to 7. Off keeps the old level, but switching on again starts at 1.
ManaChoice next_mana_choice(ManaChoice now) {
  if (!now.on) return {true, 1};
  const std::uint8_t l = now.level;
  if (l == 0) return {true, 1};
  if (l <= 2) return {true, static_cast<std::uint8_t>(l + 1)};
  if (l <= 4) return {true, 5};
  if (l <= 6) return {true, 7};
  return {false, l};
}

std::string mana_choice_text(bool on, std::uint8_t level) {
  if (!on) return std::string(i18n::tr("menu.off"));
  if (level == 0) return std::string(i18n::tr("menu.mana_spells"));
  // The level counts tenths: 5 is shown as "50%".
  return std::to_string(level) + "0%";
}

SoundVolumes music_and_sounds_switch(SoundVolumes now) {
  // One volume above zero is enough to turn all three off; they come back at 50 each, not at their
  // earlier values.
  if (now.effects || now.music || now.area) return {};
  return {50, 50, 50};
}

// Clicks are collected before any is carried out, because act changes the world and must not do so
// during the query. The Changed filter keeps a held button from acting again each frame.
void menu_clicks(engine::World& world) {
  std::vector<MenuClick> pressed;
  for (auto [e, state, c] : world.query<const engine::Interaction, const MenuClick>(engine::Changed<engine::Interaction>{}))
    if (state == engine::Interaction::Pressed) pressed.push_back(c);
  for (const MenuClick& c : pressed) act(world, c);
}

void hover_menu_buttons(engine::World& world) {
  struct Change {
    engine::Entity button;
    bool lit = false;
    bool move_row = false;
  };
  std::vector<Change> changes;
  for (auto [e, state, c] : world.query<const engine::Interaction, const MenuClick>(engine::Changed<engine::Interaction>{}))
    changes.push_back({e, state != engine::Interaction::None, c.id == click::kMoveRow});
  if (changes.empty()) return;
  const engine::Color yellow = engine::Color::linear_rgba(1, 1, 0, 1);
  for (const Change& ch : changes) {
    // Move rows are lit by their background; their labels carry no LabelOf and keep the colours
    // that tell why a land is closed.
    if (ch.move_row) {
      if (auto* back = world.get_mut<engine::BackgroundColor>(ch.button))
        back->color = ch.lit ? engine::Color::linear_rgba(0.8f, 0.8f, 0.102f, 0.6f) : engine::colors::transparent;
      continue;
    }
    // The button's resting colour comes from LabelOf, as the text's own colour is overwritten
    // while lit.
    for (auto [e, label, colour] : world.query<const LabelOf, engine::TextColor>())
      if (label.button == ch.button) colour.color = ch.lit ? yellow : label.colour;
  }
}

// Opens the options when the ORV_OPEN list holds "options". It has no effect before MenuOptions
// exists, so it must run after that record is made.
void open_from_env(engine::World& world) {
  const std::optional<std::string> list = shell::env_text("ORV_OPEN");
  if (!list || !shell::list_holds(*list, "options")) return;
  if (auto* menu = world.get_resource_mut<menu::MenuOptions>()) menu->options_open = true;
}

}  // namespace orv::menu_ui
