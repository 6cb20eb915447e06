/*
 * Wires the web module into the app: the reply channel, the job set, the news feed's saved state,
 * the messages, and the systems that use them. news_runs is a condition computed afresh from the
 * current screen at each call.
 */
#include "web/web_plugin.hpp"

#include "web/news_feed.hpp"
#include "web/news_panel.hpp"
#include "web/packs.hpp"
#include "web/replies.hpp"

#include "net/events.hpp"
#include "screen/screen.hpp"
#include "shell/switches.hpp"

namespace orv::web {

bool news_runs(engine::World& world) {
  const screen::Screen now = screen::current_screen(world);
  if (now == screen::Screen::Select) return false;
  const auto* covered = world.get_resource<screen::FrontCovered>();
  // A missing FrontCovered resource counts as not covered, so the news then runs on the front
  // screen.
  return !(now == screen::Screen::Front && covered && covered->covered);
}

void WebPlugin::build(engine::App& app) {
  app.insert_resource(make_web_replies());
  app.init_resource<WebJobs>();
  NewsFeed feed;
  // When news files are not in use the feed starts with its default `seen`.
  if (news_files_used()) feed.seen = read_news_seen(news_seen_path());
  app.insert_resource(std::move(feed));
  app.add_message<Registered>();
  app.add_message<AccountStatus>();
  app.add_message<net::NetEvent>();
  screen::init_screen_state(app);

  app.add_systems(engine::Update, check_blocked_account).run_if(screen::in_screen(screen::Screen::Front));
  add_news_systems(app);
  if (auto wanted = shell::env_text("ORV_PACK_GET"))
    start_web_job(app.world(), "orv-web-packs", [wanted = *wanted](std::stop_token stop) { pack_job(wanted, stop); });
}

}  // namespace orv::web
