/*
 * Gives the app its Screen state with Login as the starting value.
 */
#include "login/screen.hpp"

namespace orv::login {

void init_screen_state(engine::App& app) { app.init_state(Screen::Login); }

}  // namespace orv::login
