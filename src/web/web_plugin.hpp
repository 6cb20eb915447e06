#pragma once
// WebPlugin: the web replies' channel and its drain, the account-status check of the login
// screen, the news feed and the news panel.
#include "engine/core/app.hpp"

namespace orv::web {

struct WebPlugin {
  void build(engine::App& app);
};

// The news runs on the login screen and in the world, not while the showcase covers the front.
bool news_runs(engine::World& world);

}  // namespace orv::web
