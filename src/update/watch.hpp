#pragma once
// ORV_WATCH: the run poses as another platform's build and watches the web front's version answer
// for a newer one of that platform, at the login's Retry and every ten minutes in the world.
#include "engine/core/world.hpp"
#include "engine/os/channel.hpp"
#include "update/events.hpp"
#include "web/web_jobs.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orv::update {

struct WatchSpec {
  std::string platform;                  // canonical
  std::optional<std::uint64_t> build;    // the build compared with
};
// "android, 1897" watches android with build 1897; a first item that names no platform: nothing.
std::optional<WatchSpec> parse_watch(std::string_view text);

// The version answer's word on the platform: Newer when its build is above the watched one.
std::optional<Newer> newer_from_version_answer(std::string_view answer, std::string_view platform,
                                               std::optional<std::uint64_t> watched);
// The ask-again thread's work: GET /version and the Newer it gives, if any.
void check_platform_version(const UpdateSender& sender, const std::string& platform,
                            std::optional<std::uint64_t> watched, std::stop_token stop = {});

// The watch in the world: its settings (the switch's items as written) and its asks' answers.
struct WatchState {
  std::optional<std::uint64_t> watched, fixed;
  std::string platform;
  engine::Sender<web::PlatformBuild> answers_in;  // the platform's build on the front, as the job reads it
  engine::Receiver<web::PlatformBuild> answers;
  bool asked = false, reminded = false;
  double asked_at = 0.0, reminded_at = 0.0;
};
WatchState make_watch_state(std::string_view text);
void world_update_watch_system(engine::World& world);

}  // namespace orv::update
