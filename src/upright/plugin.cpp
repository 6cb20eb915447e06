/*
 * Sets up the upright state for the app and, with ORV_PHONE, the systems that drive it, including
 * the end of the chat view on leaving the world.
 */
#include "engine/core/state.hpp"
#include "engine/log/log.hpp"
#include "screen/screen.hpp"
#include "shell/switches.hpp"
#include "upright/upright_plugin.hpp"
#include "upright_core/upright.hpp"

namespace orv::upright {
namespace {

void end_chat_view_on_leaving_world(engine::World&) { end_chat_view(); }

}  // namespace

void UprightPlugin::build(engine::App& app) {
  app.init_resource<Upright>();
  if (!shell::switch_present("ORV_PHONE")) return;
  // The order matters: the layout reads the chat view flag that follow_chat_view may have set in
  // the same frame.
  app.add_systems(engine::Update, {follow_chat_view, watch_upright_ask, lay_out_upright}).chain();
  app.add_systems(engine::OnExit(screen::Screen::World), end_chat_view_on_leaving_world);
}

}  // namespace orv::upright
