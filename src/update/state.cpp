/*
 * Decides when the login notice shows and how it changes as the update's threads report. Each
 * thread sends UpdateEvents, apply_update_event folds them into UpdateState, and notice_up reads
 * the result. ask_update_again starts new work with a busy flag raised, and the thread's closing
 * Finished event lowers that flag through clear_busy. Events must therefore keep being applied, or
 * later asks stay blocked.
 */
#include "update/state.hpp"

#include "engine/log/log.hpp"
#include "update/log_target.hpp"
#include "update/notice_text.hpp"
#include "update/worker.hpp"
#include "shell/build_identity.hpp"

namespace orv::update {

bool notice_up(const UpdateState& state) {
  if (state.refused || state.installed) return true;
  if (std::holds_alternative<NoticeDownloading>(state.notice)) return true;
  if (std::holds_alternative<NoticeFailed>(state.notice)) return !state.dismissed;
  // Putting off a build also hides older ones: after putting off 1897, an offer of 1897 stays
  // hidden and 1898 shows.
  if (const auto* o = std::get_if<NoticeOffered>(&state.notice)) return !(state.put_off && *state.put_off >= o->build);
  return false;
}

bool update_busy_recently(const UpdateState& state) {
  const bool idle = std::holds_alternative<NoticeIdle>(state.notice);
  // A running update counts only while the notice is idle; once there is a download, failure or
  // offer, the notice speaks for it. A version ask counts whatever the notice says.
  if (!((update_running().load() && idle) || ask_running().load())) return false;
  auto start = last_update_start();
  if (!start) return false;
  // Past 15 s a slow thread no longer counts as busy here, but its flag stays up and still blocks
  // a second start.
  return std::chrono::duration<float>(std::chrono::steady_clock::now() - *start).count() < 15.0f;
}

bool ask_update_again(UpdateState& state, UpdateJobs& jobs, bool login_waits, float min_gap_seconds) {
  if (update_busy_recently(state)) return true;
  const bool idle = std::holds_alternative<NoticeIdle>(state.notice);
  // A rerun of the updater needs an idle notice, so a NoticeFailed must be reset before this call
  // can restart it. The version ask has no such condition.
  const bool can_rerun = state.self_update && !state.faked && !state.refused && idle && !update_running().load();
  const bool version_ask = (!state.self_update || state.faked) && state.watch && !ask_running().load();
  if (state.installed) return false;
  if (!version_ask && !can_rerun) return false;
  const auto now = std::chrono::steady_clock::now();
  if (state.last_ask && std::chrono::duration<float>(now - *state.last_ask).count() < min_gap_seconds) return false;
  ORV_LOG(info, kLog, "update: asking the update server again{}", login_waits ? ", the login waits" : "");
  state.last_ask = now;
  state.login_waits = login_waits;
  // start_update can return without starting anything, for instance when there is no source, so
  // the answer is read back from the flags instead of assumed true.
  if (!version_ask) {
    start_update(jobs.workers, state.sender, true);
    return update_busy_recently(state);
  }
  mark_update_start();
  // Raised before the thread exists, so this store cannot land after the Finished that lowers it.
  // If no thread starts, no Finished will come, and the flag is lowered below.
  ask_running().store(true);
  engine::Worker worker = engine::start_worker(
      "orv-update-ask", [sender = state.sender, watch = *state.watch](std::stop_token stop) {
        check_platform_version(sender, watch.platform, watch.build, stop);
        sender.send(Finished{BusyFlag::AskRunning});
      });
  if (worker.joinable())
    jobs.workers.add(std::move(worker));
  else
    ask_running().store(false);
  return update_busy_recently(state);
}

void record_newer(UpdateState& state, std::uint64_t build, std::uint64_t megabytes) {
  if (state.put_off && *state.put_off >= build) return;
  if (state.installed) return;
  if (std::holds_alternative<NoticeDownloading>(state.notice) || std::holds_alternative<NoticeFailed>(state.notice))
    return;
  // With 1898 on offer, a repeat of 1898 changes nothing and 1899 replaces it.
  if (const auto* o = std::get_if<NoticeOffered>(&state.notice); o && o->build >= build) return;
  state.notice = NoticeOffered{megabytes, build};
  const auto action = action_button(state.platform, state.self_update);
  ORV_LOG(info, kLog, "update: {} is out (build {}{}), offered at the login: {}{}",
          state.platform == "android" ? "a newer APK" : "a newer build", build,
          megabytes > 0 ? ", " + std::to_string(megabytes) + " MB" : std::string(),
          action ? notice_button_label(*action) : std::string("no button"),
          state.refused ? " (no Later: the server refuses this version)" : " or Later");
}

void apply_update_event(UpdateState& state, UpdateEvent event, double now) {
  if (std::holds_alternative<Installed>(event)) {
    state.installed = true;
    ORV_LOG(info, kLog, "update: the new version is in place");
  } else if (const auto* p = std::get_if<Progress>(&event)) {
    if (std::holds_alternative<NoticeDownloading>(state.notice)) {
      const double dt = now - state.rate_time;
      // Reports less than half a second after the last sample leave the base alone, so their bytes
      // count in the next sample.
      if (dt >= 0.5) {
        // The counts are unsigned: if done falls below the base, the sample is 0 instead of a huge
        // wrapped number.
        const double sample = static_cast<double>(p->done > state.rate_done ? p->done - state.rate_done : 0) / dt;
        // The first sample is taken whole, later ones are smoothed: a rate of 1,000,000 bytes/s
        // and a sample of 2,000,000 give 1,300,000.
        state.rate = state.rate == 0.0 ? sample : 0.3 * sample + 0.7 * state.rate;
        state.rate_time = now;
        state.rate_done = p->done;
      }
    } else {
      ORV_LOG(info, kLog, "update: holding the login for the download ({} MB)", (p->total + 999'999) / 1'000'000);
      state.rate = 0.0;
      state.rate_time = now;
      // Bytes already there at the first report become the base, so they do not inflate the rate.
      state.rate_done = p->done;
    }
    state.notice = NoticeDownloading{p->done, p->total};
  } else if (auto* f = std::get_if<Failed>(&event)) {
    ORV_LOG(info, kLog, "update: failed, the login waits for Retry or Play anyway");
    state.notice = NoticeFailed{std::move(f->text)};
  } else if (const auto* n = std::get_if<Newer>(&event)) {
    record_newer(state, n->build, n->megabytes);
  } else if (std::holds_alternative<AskDownload>(event)) {
    // From here ask_update_again no longer reruns the updater; it can only ask for the version,
    // and only if a watch is set.
    state.self_update = false;
  } else if (std::holds_alternative<FakeDone>(event)) {
    ORV_LOG(info, kLog, "update: the fake update is done, the login is free");
    state.notice = NoticeIdle{};
  } else if (const auto* b = std::get_if<Fetching>(&event)) {
    ORV_LOG(info, kLog, "update: downloading build {} (this is build {})", b->build, shell::build_number());
    state.target_build = b->build;
  } else if (const auto* done = std::get_if<Finished>(&event)) {
    clear_busy(done->flag);
  }
}

}  // namespace orv::update
