// The start-up order: every feature plugin of the client, under its name, at its place in the
// program's table, with the program's two additions of its own beside theirs.
#include "main/feature_plugins.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

// The names are compared as text and in order, so adding, moving or renaming a plugin in the
// program means changing this table in the same step. The two additions are kept out of the table
// and put in by name further down.
TEST(StartupOrder, EveryFeaturePluginUnderItsNameAtItsPlace) {
  // The eighty additions, two a line: 1 and 2, 3 and 4, and so on.
  const std::vector<std::string_view> table = {
      "orv::assets::AssetsPlugin", "orv::world::WorldPlugin",
      "orv::online::OnlinePlugin", "orv::player::PlayerPlugin",
      "orv::actors::ActorsPlugin", "orv::combat::CombatPlugin",
      "orv::drops::DropsPlugin", "orv::inventory::InventoryPlugin",
      "orv::windows::WindowsPlugin", "orv::login::LoginPlugin",
      "orv::skills::SkillsPlugin", "orv::hud::HudPlugin",
      "orv::audio::OrvAudioPlugin", "orv::ambience::AmbiencePlugin",
      "orv::dev::DevPlugin", "orv::menu::MenuPlugin",
      "orv::fire::FirePlugin", "orv::effects::EffectsPlugin",
      "orv::ui::UiPlugin", "orv::bone_lights::BoneLightsPlugin",
      "orv::help::HelpPlugin", "orv::pet::PetPlugin",
      "orv::npc::NpcPlugin", "orv::zaldrin::ZaldrinPlugin",
      "orv::quest::QuestPlugin", "orv::select_forest::SelectForestPlugin",
      "orv::touch::TouchPlugin", "orv::phone::PhonePlugin",
      "orv::webgl2", "orv::chatwin::ChatWinPlugin",
      "orv::endurance::EndurancePlugin", "orv::founder_pet::FounderPetPlugin",
      "orv::chat::ChatPlugin", "orv::friends::FriendsPlugin",
      "orv::party::PartyPlugin", "orv::trade::TradePlugin",
      "orv::guild::GuildPlugin", "orv::mapview::MapViewPlugin",
      "orv::cmdwin::CommandPlugin", "orv::events::EventsPlugin",
      "orv::cloth::ClothPlugin", "orv::gm::GmPlugin",
      "orv::bugreport::BugReportPlugin", "orv::web::WebPlugin",
      "orv::vhoskar::VhoskarPlugin", "orv::update::UpdatePlugin",
      "orv::showcase::ShowcasePlugin", "orv::cashshop::CashShopPlugin",
      "orv::phone_app::PhoneAppPlugin", "orv::boot::BootPlugin",
      "orv::helper::HelperPlugin", "orv::safe::SafePlugin",
      "orv::pings::PingsPlugin", "orv::gold_look::GoldLookPlugin",
      "orv::voyage::VoyagePlugin", "orv::awake::AwakePlugin",
      "orv::quality::QualityPlugin", "orv::wiki::WikiPlugin",
      "orv::wikizones::WikiZonesPlugin", "orv::android",
      "orv::event_times::EventTimesPlugin", "orv::fan::FanPlugin",
      "orv::freeze::FreezePlugin", "orv::telemetry::TelemetryPlugin",
      "orv::siege::SiegePlugin", "orv::siege_war::SiegeWarPlugin",
      "orv::sidebar::SidebarPlugin", "orv::upright::UprightPlugin",
      "orv::paste::PastePlugin", "orv::warps::WarpsPlugin",
      "orv::wikisync::WikiSyncPlugin", "orv::player_info::PlayerInfoPlugin",
      "orv::duel::DuelPlugin", "orv::brennisk::BrenniskPlugin",
      "orv::brennisk_hud::BrenniskHudPlugin", "orv::brennisk_intro::BrenniskIntroPlugin",
      "orv::market::MarketPlugin", "orv::gm_map::GmMapPlugin",
      "orv::pad_layout::PadLayoutPlugin", "orv::grim_wraith::GrimWraithPlugin",
  };
  // Checks the table itself first: a line dropped or doubled here shows up as a wrong count, not
  // as a long run of shifted places in the last loop.
  ASSERT_EQ(table.size(), 80u);
  std::vector<std::string_view> want = table;
  // The actors' builders go in after the drops, for the scenes below them; the game menu's windows
  // right after the menu.
  const auto after = [&](std::string_view plugin, std::string_view added) {
    // The place is looked up anew on each call, since an insertion shifts the entries and may move
    // the vector's storage, which would leave an older iterator invalid.
    const auto at = std::find(want.begin(), want.end(), plugin);
    // In a lambda this assertion leaves only the lambda. The test goes on with an entry too few,
    // and the size check before the last loop then stops it.
    ASSERT_NE(at, want.end()) << plugin;
    want.insert(at + 1, added);
  };
  // DropsPlugin is 7th, so the builders become 8th and InventoryPlugin moves from 8th to 9th.
  // MenuPlugin moves from 16th to 17th and its windows become 18th; as both anchors are found by
  // name, the order of these two calls does not matter.
  after("orv::drops::DropsPlugin", "orv::startup::install_character_models");
  after("orv::menu::MenuPlugin", "orv::menu_ui::MenuUiPlugin");

  std::vector<std::string_view> got;
  for (const orv::startup::FeaturePlugin& p : orv::startup::feature_plugins()) {
    got.push_back(p.name);
    // An entry with a name but no function would pass the comparison of names, so the pointer is
    // checked for each one.
    EXPECT_NE(p.add, nullptr) << p.name;
  }
  // The loop below indexes got by the length of want, 82 with the two additions, so unequal
  // lengths have to stop the test here.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "place " << i + 1;
}

}  // namespace
