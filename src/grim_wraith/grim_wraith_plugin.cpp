/*
 * Registers the two messages and the Budget, runs watch_casts before report_scans on each update
 * while the World screen is up, and puts back a fresh Budget when that screen is left.
 */
#include "grim_wraith/grim_wraith.hpp"
#include "net/events.hpp"
#include "screen/screen.hpp"
#include "siege_war/spirit_scan.hpp"

namespace orv::grim_wraith {

void GrimWraithPlugin::build(engine::App& app) {
  app.add_message<siege_war::SpiritScan>();
  app.add_message<net::NetEvent>();
  app.init_resource<Budget>();
  app.add_systems(engine::Update, {watch_casts, report_scans}).chain().run_if(screen::in_screen(screen::Screen::World));
  app.add_systems(engine::OnExit(screen::Screen::World),
                  engine::named("grim_wraith::reset", [](engine::World& w) { w.insert_resource(Budget{}); }));
}

}  // namespace orv::grim_wraith
