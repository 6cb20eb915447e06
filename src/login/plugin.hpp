#pragma once
// LoginPlugin: the saved account, the screen::Screen state, FrontState, the login flow's systems and
// the login front's and selection overlay's input, drawing and small scene systems.
#include "engine/core/app.hpp"
#include "engine/os/thread.hpp"

namespace orv::login {

struct LoginPlugin {
  void build(engine::App& app);
};

// The saved account as the plugin reads it at start-up: the account name from account.txt
// (nothing under ORV_USER or ORV_OFFSCREEN). A clear-text password left by an older client is
// taken out of the file and handed to the secret store.
struct StartupAccount {
  std::string account;
  std::string password;
  engine::Worker password_save;  // that hand-over, when one was started
};
StartupAccount load_startup_account();

// ORV_RESTART: an unsigned decimal number of minutes, announced as a server update.
void apply_restart_switch(std::optional<std::string_view> value);

// Fills the password from the desktop's secret store when its lookup answers and the player has
// not typed one meanwhile.
void fill_saved_password(engine::World& world);

}  // namespace orv::login
