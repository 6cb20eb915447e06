/*
 * Holds the start-up order as a static table of names and functions, and walks it to fill the
 * application. Rows for default-constructed plugins come from the plugin template. The others are
 * written by hand: a plain function for the character builders, two functions handed to
 * add_plugins, and the showcase plugin, which needs an argument. Control goes from
 * add_feature_plugins through the span of feature_plugins into the add function of a row, which
 * builds its plugin there and then.
 */
#include "main/feature_plugins.hpp"

#include "actors/actors_plugin.hpp"
#include "ambience/ambience.hpp"
#include "android/android.hpp"
#include "assets/assets_plugin.hpp"
#include "audio/audio_plugin.hpp"
#include "awake/awake.hpp"
#include "bone_lights/bone_lights.hpp"
#include "boot/boot.hpp"
#include "cashshop/cashshop.hpp"
#include "brennisk/brennisk.hpp"
#include "brennisk_hud/brennisk_hud.hpp"
#include "brennisk_intro/brennisk_intro.hpp"
#include "chat/chat_plugin.hpp"
#include "chatwin/chatwin_plugin.hpp"
#include "cloth/cloth.hpp"
#include "cmdwin/cmdwin_plugin.hpp"
#include "dev/dev_plugin.hpp"
#include "combat/combat_plugin.hpp"
#include "drops/drops_plugin.hpp"
#include "duel/duel.hpp"
#include "effects/effects_plugin.hpp"
#include "fire/fire_plugin.hpp"
#include "endurance/endurance_plugin.hpp"
#include "event_times/event_times.hpp"
#include "events/events_plugin.hpp"
#include "fan/fan_plugin.hpp"
#include "bugreport/bugreport_plugin.hpp"
#include "freeze/freeze_plugin.hpp"
#include "gm/gm_plugin.hpp"
#include "friends/friends_plugin.hpp"
#include "founder_pet/founder_pet.hpp"
#include "gold_look/gold_look.hpp"
#include "grim_wraith/grim_wraith.hpp"
#include "guild/guild_plugin.hpp"
#include "help/help.hpp"
#include "helper/helper_plugin.hpp"
#include "hud/hud_plugin.hpp"
#include "inventory/inventory_plugin.hpp"
#include "login/plugin.hpp"
#include "main/character_models.hpp"
#include "gm_map/gm_map.hpp"
#include "mapview/mapview.hpp"
#include "market/market_plugin.hpp"
#include "menu/menu_plugin.hpp"
#include "menu_ui/system_menu.hpp"
#include "npc/npc_plugin.hpp"
#include "online/online.hpp"
#include "pad_layout/pad_layout.hpp"
#include "party/party_plugin.hpp"
#include "paste/paste.hpp"
#include "pet/pet.hpp"
#include "player/player_plugin.hpp"
#include "player_info/player_info_plugin.hpp"
#include "phone/phone_plugin.hpp"
#include "phone_app/phone_app.hpp"
#include "touch/touch_plugin.hpp"
#include "upright/upright_plugin.hpp"
#include "quality/quality.hpp"
#include "quest/quest_plugin.hpp"
#include "pings/pings_plugin.hpp"
#include "safe/safe_plugin.hpp"
#include "select_forest/plugin.hpp"
#include "showcase/plugin.hpp"
#include "sidebar/sidebar_plugin.hpp"
#include "siege/siege.hpp"
#include "siege/war_systems.hpp"
#include "skills/skills_plugin.hpp"
#include "telemetry/plugin.hpp"
#include "trade/trade_plugin.hpp"
#include "ui/ui_plugin.hpp"
#include "update/plugin.hpp"
#include "voyage/voyage.hpp"
#include "warps/warps.hpp"
#include "webgl2/webgl2.hpp"
#include "windows/windows_plugin.hpp"
#include "zaldrin/mix_flow.hpp"
#include "world/world_plugin.hpp"
#include "vhoskar/vhoskar.hpp"
#include "web/web_plugin.hpp"
#include "wiki/look_up.hpp"
#include "wiki/zone_spots.hpp"
#include "wikisync/wikisync.hpp"

#include "engine/core/type_key.hpp"

namespace orv::startup {
namespace {

// Makes a table row from a plugin type alone. P must be constructible from empty braces; a plugin
// that takes a start-up value, as ShowcasePlugin does, needs a row of its own. The name is derived
// from the type, so renaming the type or moving it to another namespace changes the row's name
// too.
template <class P>
constexpr FeaturePlugin plugin() {
  // The lambda captures nothing, which is what lets it convert to the plain function pointer in
  // FeaturePlugin; with a capture the row would not compile. P{} is made when the row's add is
  // called, not when the table is built.
  return {engine::type_name<P>(), [](engine::App& app) { app.add_plugins(P{}); }};
}

}  // namespace

// The order is part of the program: plugins register their systems, resources and screen hooks as
// they are added, and systems of one stage run in the order they were registered. The numbers are
// the places of the program's plugin table; the menu's windows and the actors' builders go in
// beside theirs.
std::span<const FeaturePlugin> feature_plugins() {
  // The code goes by row position and not by the numbers in the trailing comments. The builders'
  // row has no number and 16 appears twice, so FirePlugin, numbered 17, sits at index 18 of the
  // span. install_character_models stands after ActorsPlugin and before LoginPlugin and
  // ShowcasePlugin, so its two resources are in the application by the time those are added; moved
  // below them, a build that looks for the resources would not find them. boot_screen_wanted is
  // asked when the showcase row is added, not when the table is made.
  static const FeaturePlugin order[] = {
    plugin<assets::AssetsPlugin>(),  // 1
    plugin<world::WorldPlugin>(),  // 2
    plugin<online::OnlinePlugin>(),  // 3
    plugin<player::PlayerPlugin>(),  // 4
    plugin<actors::ActorsPlugin>(),  // 5
    plugin<combat::CombatPlugin>(),  // 6
    plugin<drops::DropsPlugin>(),  // 7
    // The actors' builders for the scenes below them.
    {"orv::startup::install_character_models", install_character_models},
    plugin<inventory::InventoryPlugin>(),  // 8
    plugin<windows::WindowsPlugin>(),  // 9
    plugin<login::LoginPlugin>(),  // 10
    plugin<skills::SkillsPlugin>(),  // 11
    plugin<hud::HudPlugin>(),  // 12
    plugin<audio::OrvAudioPlugin>(),  // 13
    plugin<ambience::AmbiencePlugin>(),  // 14
    plugin<dev::DevPlugin>(),  // 15
    plugin<menu::MenuPlugin>(),  // 16
    plugin<menu_ui::MenuUiPlugin>(),  // 16 (its windows)
    plugin<fire::FirePlugin>(),  // 17
    plugin<effects::EffectsPlugin>(),  // 18
    plugin<ui::UiPlugin>(),  // 19
    plugin<bone_lights::BoneLightsPlugin>(),  // 20
    plugin<help::HelpPlugin>(),  // 21
    plugin<pet::PetPlugin>(),  // 22
    plugin<npc::NpcPlugin>(),  // 23
    plugin<zaldrin::ZaldrinPlugin>(),  // 24
    plugin<quest::QuestPlugin>(),  // 25
    plugin<select_forest::SelectForestPlugin>(),  // 26
    plugin<touch::TouchPlugin>(),  // 27
    plugin<phone::PhonePlugin>(),  // 28
    {"orv::webgl2", [](engine::App& a) { a.add_plugins(webgl2); }},  // 29
    plugin<chatwin::ChatWinPlugin>(),  // 30
    plugin<endurance::EndurancePlugin>(),  // 31
    plugin<founder_pet::FounderPetPlugin>(),  // 32
    plugin<chat::ChatPlugin>(),  // 33
    plugin<friends::FriendsPlugin>(),  // 34
    plugin<party::PartyPlugin>(),  // 35
    plugin<trade::TradePlugin>(),  // 36
    plugin<guild::GuildPlugin>(),  // 37
    plugin<mapview::MapViewPlugin>(),  // 38
    plugin<cmdwin::CommandPlugin>(),  // 39
    plugin<events::EventsPlugin>(),  // 40
    plugin<cloth::ClothPlugin>(),  // 41
    plugin<gm::GmPlugin>(),  // 42
    plugin<bugreport::BugReportPlugin>(),  // 43
    plugin<web::WebPlugin>(),  // 44
    plugin<vhoskar::VhoskarPlugin>(),  // 45
    plugin<update::UpdatePlugin>(),  // 46
    {engine::type_name<showcase::ShowcasePlugin>(),
     [](engine::App& a) { a.add_plugins(showcase::ShowcasePlugin{boot::boot_screen_wanted()}); }},  // 47
    plugin<cashshop::CashShopPlugin>(),  // 48
    plugin<phone_app::PhoneAppPlugin>(),  // 49
    plugin<boot::BootPlugin>(),  // 50
    plugin<helper::HelperPlugin>(),  // 51 (adds helper_ui::HelperUiPlugin)
    plugin<safe::SafePlugin>(),  // 52
    plugin<pings::PingsPlugin>(),  // 53
    plugin<gold_look::GoldLookPlugin>(),  // 54
    plugin<voyage::VoyagePlugin>(),  // 55
    plugin<awake::AwakePlugin>(),  // 56
    plugin<quality::QualityPlugin>(),  // 57
    plugin<wiki::WikiPlugin>(),  // 58
    plugin<wikizones::WikiZonesPlugin>(),  // 59
    {"orv::android", [](engine::App& a) { a.add_plugins(android); }},  // 60
    plugin<event_times::EventTimesPlugin>(),  // 61
    plugin<fan::FanPlugin>(),  // 62
    plugin<freeze::FreezePlugin>(),  // 63
    plugin<telemetry::TelemetryPlugin>(),  // 64
    plugin<siege::SiegePlugin>(),  // 65
    plugin<siege_war::SiegeWarPlugin>(),  // 66
    plugin<sidebar::SidebarPlugin>(),  // 67
    plugin<upright::UprightPlugin>(),  // 68
    plugin<paste::PastePlugin>(),  // 69
    plugin<warps::WarpsPlugin>(),  // 70
    plugin<wikisync::WikiSyncPlugin>(),  // 71
    plugin<player_info::PlayerInfoPlugin>(),  // 72
    plugin<duel::DuelPlugin>(),  // 73
    plugin<brennisk::BrenniskPlugin>(),  // 74
    plugin<brennisk_hud::BrenniskHudPlugin>(),  // 75
    plugin<brennisk_intro::BrenniskIntroPlugin>(),  // 76
    plugin<market::MarketPlugin>(),  // 77
    plugin<gm_map::GmMapPlugin>(),  // 78
    plugin<pad_layout::PadLayoutPlugin>(),  // 79
    plugin<grim_wraith::GrimWraithPlugin>(),  // 80
  };
  // The span points at the static array and takes its length from the array's type, so a new row
  // needs no count to be changed. Because the array is static, the span stays valid after the
  // return; with an ordinary local array it would dangle.
  return order;
}

// Nothing here remembers what has been added, so a second call on the same application would go
// through the whole table again. main calls it once, after the engine's default plugins are in and
// before the frame loop starts.
void add_feature_plugins(engine::App& app) {
  // add is called without a null test, so a row must supply a function. A plugin's build can use
  // what earlier rows have inserted, but not what later rows will insert.
  for (const FeaturePlugin& p : feature_plugins()) p.add(app);
}

}  // namespace orv::startup
