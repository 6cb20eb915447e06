#pragma once
// UpdatePlugin: the update state and channel, the start-up update (or a test switch's stand-in),
// and the login screen's notice, hold, buttons and restart into an installed release.
#include "engine/core/app.hpp"
#include "engine/core/world.hpp"
#include "update/notice_text.hpp"

namespace orv::update {

struct UpdatePlugin {
  void build(engine::App& app);
};

// The notice's button, carrying its kind.
struct BtnKind {
  Btn kind = Btn::Retry;
};

// The systems, in the order the plugin runs them each frame.
void update_events_system(engine::World& world);
void ask_again_system(engine::World& world);  // the login flow's asks (login::AskUpdate)
void notice_buttons_system(engine::World& world);
void update_notice_system(engine::World& world);
void login_hide_system(engine::World& world);
void restart_into_update_system(engine::World& world);

// Presses a notice button as the player would.
void press_notice_button(engine::World& world, Btn kind);

}  // namespace orv::update
