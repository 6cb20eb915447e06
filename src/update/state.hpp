#pragma once
// The update's state in the world: what the threads reported, what the notice shows, what the
// player chose.
#include "engine/os/thread.hpp"
#include "update/events.hpp"
#include "update/watch.hpp"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace orv::update {

struct NoticeIdle {
  friend bool operator==(const NoticeIdle&, const NoticeIdle&) = default;
};
struct NoticeDownloading {
  std::uint64_t done = 0, total = 0;
  friend bool operator==(const NoticeDownloading&, const NoticeDownloading&) = default;
};
struct NoticeFailed {
  std::string text;
  friend bool operator==(const NoticeFailed&, const NoticeFailed&) = default;
};
struct NoticeOffered {
  std::uint64_t megabytes = 0, build = 0;
  friend bool operator==(const NoticeOffered&, const NoticeOffered&) = default;
};
using NoticeState = std::variant<NoticeIdle, NoticeDownloading, NoticeFailed, NoticeOffered>;

// The showcase as the update notice sees it: whether it runs over the login screen now, and the
// tip line it picked at its start. The showcase keeps it; the start-up status line and bar stand
// over it.
struct ShowcaseUp {
  bool on = false;
  std::string tip;
};

struct UpdateState {
  UpdateSender sender;
  engine::Receiver<UpdateEvent> receiver;
  std::string platform = "linux";
  std::optional<WatchSpec> watch;  // ORV_WATCH
  std::optional<std::chrono::steady_clock::time_point> last_ask;
  bool login_waits = false;
  bool self_update = false;
  bool faked = false;
  bool refused = false;
  bool installed = false;
  NoticeState notice = NoticeIdle{};
  std::optional<std::uint64_t> put_off, target_build;
  std::string status;
  double rate = 0.0, rate_time = 0.0;
  std::uint64_t rate_done = 0;
  bool dismissed = false, checking = false;
};

// The update's threads, joined when the world goes.
struct UpdateJobs {
  engine::WorkerSet workers;
};

// The notice covers the login screen.
bool notice_up(const UpdateState& state);

// An update check or download counts as busy (at most 15 s after its start).
bool update_busy_recently(const UpdateState& state);
// The login's Retry: asks the update server again unless busy, installed, refused or too soon.
// True while the ask keeps the login waiting.
bool ask_update_again(UpdateState& state, UpdateJobs& jobs, bool login_waits, float min_gap_seconds);

// A newer build is out: offer it unless put off, installed, downloading, failed or already offered.
void record_newer(UpdateState& state, std::uint64_t build, std::uint64_t megabytes);

// Takes one event into the state (`now` in game seconds).
void apply_update_event(UpdateState& state, UpdateEvent event, double now);

}  // namespace orv::update
