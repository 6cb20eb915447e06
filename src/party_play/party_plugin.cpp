/*
 * Registers the party resources and systems and empties the party state when the world screen is
 * left. The update systems run as one chain in the listed order, then the head bars and list
 * placement follow in PostUpdate.
 */
#include "party_play/party_plugin.hpp"

#include "engine/ui/ui_plugin.hpp"
#include "party/party.hpp"
#include "party_play/head_bars.hpp"
#include "party_play/messages.hpp"
#include "party_play/party_list.hpp"
#include "party_play/requests.hpp"
#include "party_play/settings.hpp"
#include "party_play/windows.hpp"
#include "screen/screen.hpp"
#include "ui/asks.hpp"
#include "ui/panes.hpp"

namespace orv::party {

// Overwrites instead of removing, so readers still find each resource; the empty name in Settings
// marks the preferences as not loaded.
void reset_party(engine::World& world) {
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
  app.add_systems(engine::Update, {load_party_settings, party_messages, party_key, party_social, party_answer, party_kick,
                                   rule_buttons, new_party_rules, draw_party_window, draw_party_rules, build_party_list,
                                   party_list_pointer, party_invite_hook, party_leave_hook, fake_party_hook})
      .chain()
      .run_if(engine::in_state(screen::Screen::World));
  // Must come before layout, which would otherwise use last frame's values.
  app.add_systems(engine::PostUpdate, {party_head_bars, place_party_list})
      .before(engine::UiSystems::Layout)
      .run_if(engine::in_state(screen::Screen::World));
  app.add_systems(engine::OnExit(screen::Screen::World), reset_party);
}

}  // namespace orv::party
