/*
 * Compares a watched build number with the one the web front publishes for a platform, and reports
 * a newer one. For the login, check_platform_version makes one request and sends Newer as an
 * update event. In the world, the system starts a job when an ask is due, collects answers from a
 * channel without blocking, hands a newer build to record_newer and adds a chat reminder. Neither
 * path reports anything when the watched build is unknown.
 */
#include "update/watch.hpp"

#include "chat/chat_log.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "engine/window/window.hpp"
#include "i18n/text_table.hpp"
#include "shell/text.hpp"
#include "update/log_target.hpp"
#include "update/settings.hpp"
#include "update/state.hpp"
#include "web/front_request.hpp"
#include "web/web_jobs.hpp"

#include <fmt/format.h>

namespace orv::update {

namespace {

// Counts from 0 and does not trim: item 1 of "android, 1897" is " 1897".
std::string_view item(std::string_view text, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    auto comma = text.find(',');
    if (comma == std::string_view::npos) return {};
    text = text.substr(comma + 1);
  }
  return text.substr(0, text.find(','));
}

// item gives an empty view for a missing item and for a blank one; the commas tell them apart.
// "android," has an item 1, "android" does not.
bool has_item(std::string_view text, std::size_t n) {
  std::size_t commas = 0;
  for (char c : text) commas += c == ',';
  return commas >= n;
}

std::string optional_text(std::optional<std::uint64_t> v) { return v ? fmt::format("Some({})", *v) : "None"; }

struct WatchJobs {
  engine::WorkerSet workers;
};

}  // namespace

std::optional<WatchSpec> parse_watch(std::string_view text) {
  auto spec = parse_platform_spec(item(text, 0));
  if (!spec) return std::nullopt;
  // Without a second item the watch still exists but has no build, so its version checks never
  // yield a Newer.
  WatchSpec watch{spec->first, std::nullopt};
  if (has_item(text, 1)) watch.build = shell::parse_unsigned<std::uint64_t>(shell::trim(item(text, 1)));
  return watch;
}

std::optional<Newer> newer_from_version_answer(std::string_view answer, std::string_view platform,
                                               std::optional<std::uint64_t> watched) {
  const std::optional<web::PlatformBuild> published = web::platform_build_of(answer, platform);
  ORV_LOG(info, kLog, "update: this build {}, the download's {}", optional_text(watched),
          optional_text(published ? std::optional(published->build) : std::nullopt));
  if (!watched || !published || *watched >= published->build) return std::nullopt;
  const std::uint64_t bytes = published->size;
  // Rounds up, so 1,000,001 bytes become 2 MB. Adding the remainder test to the quotient cannot
  // overflow, as adding 999,999 to a huge size first could.
  return Newer{bytes / 1'000'000 + (bytes % 1'000'000 != 0), published->build};
}

void check_platform_version(const UpdateSender& sender, const std::string& platform,
                            std::optional<std::uint64_t> watched, std::stop_token stop) {
  const web::FrontOutcome out = web::front_request("GET", "/version", {}, stop);
  // A failed request goes on as empty text, so the comparison still writes its log line.
  const std::string text = out.reply ? out.reply->text : std::string();
  if (auto newer = newer_from_version_answer(text, platform, watched)) sender.send(*newer);
}

WatchState make_watch_state(std::string_view text) {
  WatchState w;
  w.platform = std::string(item(text, 0));
  if (has_item(text, 1)) w.watched = shell::parse_unsigned<std::uint64_t>(item(text, 1));
  if (has_item(text, 2)) w.fixed = shell::parse_unsigned<std::uint64_t>(item(text, 2));
  auto [tx, rx] = engine::channel<web::PlatformBuild>();
  w.answers_in = tx;
  w.answers = std::move(rx);
  return w;
}

void world_update_watch_system(engine::World& world) {
  auto* watch = world.get_resource_mut<WatchState>();
  auto* state = world.get_resource_mut<UpdateState>();
  if (!watch || !state) return;
  const auto* time = world.get_resource<engine::Time>();
  const double now = time ? time->elapsed_secs_f64 : 0.0;
  // Every ten minutes, and at once when the program comes back to running.
  bool back = false;
  for (const engine::AppLifecycle event : world.read<engine::AppLifecycle>())
    back = back || event == engine::AppLifecycle::Running || event == engine::AppLifecycle::WillResume;
  // asked_at starts at 0, so without the asked flag the first ask could wait until 600 s. The time
  // is noted before the answer comes, so a failed job also waits for the next turn.
  if (!watch->asked || now - watch->asked_at >= 600.0 || back) {
    watch->asked = true;
    watch->asked_at = now;
    // A fixed build answers in place of the front: "android,1897,1898" yields build 1898 with size
    // 0 and no request.
    if (watch->fixed) {
      watch->answers_in.send(web::PlatformBuild{*watch->fixed, 0});
    } else {
      if (!world.get_resource<WatchJobs>()) world.insert_resource(WatchJobs{});
      world.resource_mut<WatchJobs>().workers.add(engine::start_worker(
          "orv-update-watch", [tx = watch->answers_in, platform = watch->platform](std::stop_token stop) {
            web::platform_build_job(tx, platform, stop);
          }));
      // Both pointers were taken before insert_resource may have changed the world's resources, so
      // they are fetched again before use below.
      watch = world.get_resource_mut<WatchState>();
      state = world.get_resource_mut<UpdateState>();
    }
  }
  // Only the newest waiting answer counts. With none waiting, the system returns here, so what
  // follows runs once per batch of answers, not per frame.
  std::optional<web::PlatformBuild> last;
  while (auto got = watch->answers.try_recv()) last = *got.value;
  if (!last || !watch->watched || last->build <= *watch->watched) return;
  const std::uint64_t build = last->build;
  // record_newer ignores a build the player put off, but the chat still reminds them, with a
  // different text.
  const bool put_off = state->put_off && *state->put_off >= build;
  record_newer(*state, build, last->size / 1'000'000 + (last->size % 1'000'000 != 0));
  // This gap limits the chat line only; the offer above is recorded regardless. With asks every
  // 600 s, about every third answer brings a reminder.
  if (watch->reminded && now - watch->reminded_at < 1800.0) return;
  watch->reminded = true;
  watch->reminded_at = now;
  std::string_view key = "update.a_new_tarnvale_is_4";
  if (state->platform == "ios")
    key = "update.a_new_tarnvale_is";
  else if (put_off || (state->platform == "windows" && update_enabled()))
    key = "update.a_new_tarnvale_is_3";
  const std::string text(i18n::tr(key));
  ORV_LOG(info, kLog, "update: {}", text);
  if (auto* log = world.get_resource_mut<chat::ChatLog>()) chat::add_chat_message(*log, chat::ChatKind::System, "", "", text);
}

}  // namespace orv::update
