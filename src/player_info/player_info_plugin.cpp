/*
 * Sets up the card's resources and messages first, then one group of systems that works on them
 * while the world screen is up.
 */
#include "player_info/player_info_plugin.hpp"

#include "chat/chat_log.hpp"
#include "cmdwin/command_state.hpp"
#include "player_info/card.hpp"
#include "player_info/card_actions.hpp"
#include "player_info/card_hooks.hpp"
#include "player_info/card_window.hpp"
#include "player_info/kudos.hpp"
#include "wiki/look_up.hpp"
#include "screen/screen.hpp"
#include "ui/panes.hpp"
#include "windows_core/records.hpp"

namespace orv::player_info {

void PlayerInfoPlugin::build(engine::App& app) {
  app.world().insert_resource(CardChannel{});
  app.init_resource<Card>();
  app.init_resource<ui::Panes>();
  app.init_resource<windows::Pictures>();
  app.add_message<cmdwin::Command>();
  app.add_message<wiki::OpenPlayerCard>();
  // card_answers belongs to this group, so posted answers are taken off the channel only in the
  // world screen.
  app.add_systems(engine::Update, {card_hooks, wiki_lookup_pick, card_ask_front, card_answers, card_window, card_presses,
                                   gear_window, full_details_presses, pick_window, pick_presses, apply_tints})
      .run_if(engine::in_state(screen::Screen::World));
  // Hangs on the exit itself, because the systems above no longer run once the screen has changed.
  app.add_systems(engine::OnExit(screen::Screen::World), card_reset);
}

}  // namespace orv::player_info
