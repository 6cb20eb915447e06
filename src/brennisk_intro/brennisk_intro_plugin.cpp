#include "audio_core/sfx.hpp"
#include "brennisk_intro/brennisk_intro.hpp"
#include "effects_core/event_messages.hpp"
#include "net/events.hpp"
#include "player_core/hero_control.hpp"
#include "screen/screen.hpp"

namespace orv::brennisk_intro {

void BrenniskIntroPlugin::build(engine::App& app) {
  app.init_resource<Intro>();
  app.add_message<net::NetEvent>();
  app.add_message<audio::SfxAt>();
  app.add_message<effects::TankerShot>();
  // After the hero's walk, which places the camera: the intro's camera is the frame's last word.
  app.add_systems(engine::Update, run_intro).after(player::HeroStep::Walk).run_if(screen::in_screen(screen::Screen::World));
  app.add_systems(engine::OnExit(screen::Screen::World),
                  engine::named("brennisk_intro::reset", [](engine::World& w) { w.insert_resource(Intro{}); }));
}

}  // namespace orv::brennisk_intro
