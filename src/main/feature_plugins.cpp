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

namespace orv::startup {

// The order is part of the program: plugins register their systems, resources and screen hooks as
// they are added, and systems of one stage run in the order they were registered. The numbers are
// the places of the table below; the menu's windows and the actors' builders go in beside theirs.
void add_feature_plugins(engine::App& app) {
  app.add_plugins(assets::AssetsPlugin{});  // 1
  app.add_plugins(world::WorldPlugin{});    // 2
  app.add_plugins(online::OnlinePlugin{});  // 3
  app.add_plugins(player::PlayerPlugin{});  // 4
  app.add_plugins(actors::ActorsPlugin{});  // 5
  app.add_plugins(combat::CombatPlugin{});  // 6
  app.add_plugins(drops::DropsPlugin{});    // 7
  install_character_models(app);            // (the actors' builders for the scenes below them)
  app.add_plugins(inventory::InventoryPlugin{});  // 8
  app.add_plugins(windows::WindowsPlugin{});  // 9
  app.add_plugins(login::LoginPlugin{});    // 10
  app.add_plugins(skills::SkillsPlugin{});  // 11
  app.add_plugins(hud::HudPlugin{});        // 12
  app.add_plugins(audio::OrvAudioPlugin{});  // 13
  app.add_plugins(ambience::AmbiencePlugin{});  // 14
  app.add_plugins(dev::DevPlugin{});        // 15
  app.add_plugins(menu::MenuPlugin{});      // 16
  app.add_plugins(menu_ui::MenuUiPlugin{});  // 16 (its windows)
  app.add_plugins(fire::FirePlugin{});      // 17
  app.add_plugins(effects::EffectsPlugin{});  // 18
  app.add_plugins(ui::UiPlugin{});          // 19
  app.add_plugins(bone_lights::BoneLightsPlugin{});  // 20
  app.add_plugins(help::HelpPlugin{});      // 21
  app.add_plugins(pet::PetPlugin{});        // 22
  app.add_plugins(npc::NpcPlugin{});        // 23
  app.add_plugins(zaldrin::ZaldrinPlugin{});  // 24
  app.add_plugins(quest::QuestPlugin{});    // 25
  app.add_plugins(select_forest::SelectForestPlugin{});  // 26
  app.add_plugins(touch::TouchPlugin{});    // 27
  app.add_plugins(phone::PhonePlugin{});    // 28
  app.add_plugins(webgl2);                  // 29
  app.add_plugins(chatwin::ChatWinPlugin{});  // 30
  app.add_plugins(endurance::EndurancePlugin{});  // 31
  app.add_plugins(founder_pet::FounderPetPlugin{});  // 32
  app.add_plugins(chat::ChatPlugin{});      // 33
  app.add_plugins(friends::FriendsPlugin{});  // 34
  app.add_plugins(party::PartyPlugin{});    // 35
  app.add_plugins(trade::TradePlugin{});    // 36
  app.add_plugins(guild::GuildPlugin{});    // 37
  app.add_plugins(mapview::MapViewPlugin{});  // 38
  app.add_plugins(cmdwin::CommandPlugin{});  // 39
  app.add_plugins(events::EventsPlugin{});  // 40
  app.add_plugins(cloth::ClothPlugin{});    // 41
  app.add_plugins(gm::GmPlugin{});          // 42
  app.add_plugins(bugreport::BugReportPlugin{});  // 43
  app.add_plugins(web::WebPlugin{});        // 44
  app.add_plugins(vhoskar::VhoskarPlugin{});  // 45
  app.add_plugins(update::UpdatePlugin{});  // 46
  app.add_plugins(showcase::ShowcasePlugin{boot::boot_screen_wanted()});  // 47
  app.add_plugins(cashshop::CashShopPlugin{});  // 48
  app.add_plugins(phone_app::PhoneAppPlugin{});  // 49
  app.add_plugins(boot::BootPlugin{});      // 50
  app.add_plugins(helper::HelperPlugin{});  // 51 (adds helper_ui::HelperUiPlugin)
  app.add_plugins(safe::SafePlugin{});      // 52
  app.add_plugins(pings::PingsPlugin{});    // 53
  app.add_plugins(gold_look::GoldLookPlugin{});  // 54
  app.add_plugins(voyage::VoyagePlugin{});  // 55
  app.add_plugins(awake::AwakePlugin{});    // 56
  app.add_plugins(quality::QualityPlugin{});  // 57
  app.add_plugins(wiki::WikiPlugin{});      // 58
  app.add_plugins(wikizones::WikiZonesPlugin{});  // 59
  app.add_plugins(android);                 // 60
  app.add_plugins(event_times::EventTimesPlugin{});  // 61
  app.add_plugins(fan::FanPlugin{});        // 62
  app.add_plugins(freeze::FreezePlugin{});  // 63
  app.add_plugins(telemetry::TelemetryPlugin{});  // 64
  app.add_plugins(siege::SiegePlugin{});    // 65
  app.add_plugins(siege_war::SiegeWarPlugin{});  // 66
  app.add_plugins(sidebar::SidebarPlugin{});  // 67
  app.add_plugins(upright::UprightPlugin{});  // 68
  app.add_plugins(paste::PastePlugin{});    // 69
  app.add_plugins(warps::WarpsPlugin{});    // 70
  app.add_plugins(wikisync::WikiSyncPlugin{});  // 71
  app.add_plugins(player_info::PlayerInfoPlugin{});  // 72
  app.add_plugins(duel::DuelPlugin{});      // 73
  app.add_plugins(brennisk::BrenniskPlugin{});  // 74
  app.add_plugins(brennisk_hud::BrenniskHudPlugin{});  // 75
  app.add_plugins(brennisk_intro::BrenniskIntroPlugin{});  // 76
  app.add_plugins(market::MarketPlugin{});  // 77
  app.add_plugins(gm_map::GmMapPlugin{});   // 78
  app.add_plugins(pad_layout::PadLayoutPlugin{});  // 79
  app.add_plugins(grim_wraith::GrimWraithPlugin{});  // 80
  //  1 assets::AssetsPlugin          21 help::HelpPlugin             41 cloth::ClothPlugin           61 event_times::EventTimesPlugin
  //  2 world::WorldPlugin            22 pet::PetPlugin               42 gm::GmPlugin                 62 fan::FanPlugin
  //  3 online::OnlinePlugin          23 npc::NpcPlugin               43 bugreport::BugReportPlugin   63 freeze::FreezePlugin
  //  4 player::PlayerPlugin          24 zaldrin::ZaldrinPlugin       44 web::WebPlugin               64 telemetry::TelemetryPlugin
  //  5 actors::ActorsPlugin          25 quest::QuestPlugin           45 vhoskar::VhoskarPlugin       65 siege::SiegePlugin
  //  6 combat::CombatPlugin          26 select_forest::SelectForest  46 update::UpdatePlugin         66 siege_war::SiegeWarPlugin
  //  7 drops::DropsPlugin            27 touch::TouchPlugin           47 showcase::ShowcasePlugin     67 sidebar::SidebarPlugin
  //  8 inventory::InventoryPlugin    28 phone::PhonePlugin           48 cashshop::CashShopPlugin     68 upright::UprightPlugin
  //  9 windows::WindowsPlugin        29 webgl2 (function)            49 phone_app::PhoneAppPlugin    69 paste::PastePlugin
  // 10 login::LoginPlugin            30 chatwin::ChatWinPlugin       50 boot::BootPlugin             70 warps::WarpsPlugin
  // 11 skills::SkillsPlugin          31 endurance::EndurancePlugin   51 helper::HelperPlugin         71 wikisync::WikiSyncPlugin
  // 12 hud::HudPlugin                32 founder_pet::FounderPet      52 safe::SafePlugin             72 player_info::PlayerInfo
  // 13 audio::OrvAudioPlugin         33 chat::ChatPlugin             53 pings::PingsPlugin           73 duel::DuelPlugin
  // 14 ambience::AmbiencePlugin      34 friends::FriendsPlugin       54 gold_look::GoldLookPlugin    74 brennisk::BrenniskPlugin
  // 15 dev::DevPlugin                35 party::PartyPlugin           55 voyage::VoyagePlugin         75 brennisk_hud::BrenniskHud
  // 16 menu::MenuPlugin              36 trade::TradePlugin           56 awake::AwakePlugin           76 brennisk_intro::BrenniskIntro
  // 17 fire::FirePlugin              37 guild::GuildPlugin           57 quality::QualityPlugin       77 market::MarketPlugin
  // 18 effects::EffectsPlugin        38 mapview::MapViewPlugin       58 wiki::WikiPlugin             78 gm_map::GmMapPlugin
  // 19 ui::UiPlugin                  39 cmdwin::CommandPlugin        59 wikizones::WikiZonesPlugin   79 pad_layout::PadLayoutPlugin
  // 20 bone_lights::BoneLightsPlugin 40 events::EventsPlugin         60 android (function)           80 grim_wraith::GrimWraithPlugin
}

}  // namespace orv::startup
