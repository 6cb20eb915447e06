#include "audio_core/sfx.hpp"
#include "net/events.hpp"
#include "screen/screen.hpp"
#include "siege/war_systems.hpp"
#include "ui/asks.hpp"

namespace orv::siege_war {

void SiegeWarPlugin::build(engine::App& app) {
  app.init_resource<War>();
  app.add_message<net::NetEvent>();
  app.add_message<audio::Sfx>();
  app.add_message<audio::SfxAt>();
  // Chained so that a press is read before a redraw replaces the node it landed on.
  app.add_systems(engine::Update, {read_war_packets, watch_siege_talk, siege_buttons, send_guild_order, toggle_siege_frame,
                                   draw_lever_window, draw_catapult_window, draw_siege_frame, track_foes, show_siege_objects, place_stone_bars,
                                   place_side_marks,
                                   animate_gates, draw_siege_box})
      .chain()
      .run_if(screen::in_screen(screen::Screen::World));
  app.add_systems(engine::OnExit(screen::Screen::World), reset_war);
}

}  // namespace orv::siege_war
