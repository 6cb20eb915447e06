/*
 * Sets up the party's resources and fixes when its systems run: the logic and the building of
 * nodes in Update, the placing in PostUpdate, both in the world screen only.
 */
#include "party/party_plugin.hpp"

#include "engine/ui/ui_plugin.hpp"
#include "party/head_bars.hpp"
#include "party/messages.hpp"
#include "party/party_list.hpp"
#include "party/requests.hpp"
#include "party/rules_help.hpp"
#include "party/settings.hpp"
#include "party/windows.hpp"
#include "party_core/party.hpp"
#include "screen/screen.hpp"
#include "ui/asks.hpp"
#include "ui/panes.hpp"

namespace orv::party {

void reset_party_state(engine::World& world) {
  world.insert_resource(Party{});
  world.insert_resource(Rules{});
  world.insert_resource(ListHover{});
  world.insert_resource(Settings{});
}

void PartyPlugin::build(engine::App& app) {
  app.init_resource<Party>();
  app.init_resource<Rules>();
  app.init_resource<Settings>();
  app.init_resource<ListHover>();
  app.init_resource<ui::Panes>();
  app.init_resource<ui::Asks>();
  // The chain order matters: settings load before packets are judged by them, packets are applied
  // before the windows and list are built, and the list exists before its pointer system runs.
  app.add_systems(engine::Update, {load_party_settings, party_messages, party_key, party_social, party_answer, party_kick,
                                   rule_buttons, new_party_rules, draw_party_window, draw_party_rules, build_party_list,
                                   party_list_pointer, party_rules_help, party_invite_hook, party_leave_hook, fake_party_hook})
      .chain()
      .run_if(engine::in_state(screen::Screen::World));
  // Placed after Update so that a list built this frame gets its position before the layout reads
  // it.
  app.add_systems(engine::PostUpdate, {party_head_bars, place_party_list})
      .before(engine::UiSystems::Layout)
      .run_if(engine::in_state(screen::Screen::World));
  app.add_systems(engine::OnExit(screen::Screen::World), reset_party_state);
}

}  // namespace orv::party
