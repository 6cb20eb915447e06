/*
 * Runs the updater, or a fake download for tests, on a worker thread that reports through an
 * UpdateSender. start_update claims update_running before the thread starts, and the Finished
 * event sent at the thread's end releases it once applied. The fake run sends its progress on a
 * timed schedule and uses update_fetching, but never claims update_running.
 */
#include "update/worker.hpp"

#include "engine/log/log.hpp"
#include "paths/folders.hpp"
#include "shell/text.hpp"
#include "update/install.hpp"
#include "update/log_target.hpp"
#include "update/settings.hpp"
#include "update/tools.hpp"

#include <cmath>
#include <thread>

namespace orv::update {

namespace {

void update_thread(const UpdateSender& sender, RunContext run, bool recheck) {
  // The sink holds the sender by reference, which works because run_update is called within this
  // function.
  run.sink = [&sender](UpdateEvent event) { (void)sender.send(std::move(event)); };
  auto result = run_update(run);
  if (result) {
    // A success holding false sends no Installed, just the Finished below.
    if (*result) sender.send(Installed{});
  } else if (result.error == kNoSignatureCheck) {
    ORV_LOG(warn, kLog, "update: {}, asking for the download instead", result.error);
    sender.send(AskDownload{});
  } else if (recheck && !update_fetching().load()) {
    ORV_LOG(info, kLog, "update: the re-check failed: {}", result.error);
  } else {
    ORV_LOG(warn, kLog, "update: failed: {}", result.error);
    sender.send(Failed{result.error});
  }
  update_fetching().store(false);
  // Sent after the outcome, so the outcome is already in the channel when the busy flag is
  // released.
  sender.send(Finished{BusyFlag::UpdateRunning});
}

std::uint64_t saturate(double value) {
  // Written this way to catch NaN too. Casting NaN, a negative or a value past the range would be
  // undefined; 1.8e19 lies just under 2^64.
  if (!(value > 0.0)) return 0;
  if (value >= 1.8e19) return UINT64_MAX;
  return static_cast<std::uint64_t>(value);
}

}  // namespace

void start_update(engine::WorkerSet& jobs, const UpdateSender& sender, bool recheck) {
  if (!update_enabled()) return;
  auto resources = paths::resources_dir();
  if (!resources) return;
  auto source = update_source(resources);
  if (!source) return;
  // Tests and claims in one step, so two callers cannot both start. The checks above come first
  // because their returns do not lower the flag.
  if (update_running().exchange(true)) {
    ORV_LOG(info, kLog, "update: one is already under way");
    return;
  }
  mark_update_start();
  RunContext run;
  run.resources = *resources;
  run.source = std::move(*source);
  run.user = paths::user_dir();
  engine::Worker worker = engine::start_worker(
      "orv-update", [sender, run = std::move(run), recheck](std::stop_token stop) mutable {
        run.stop = stop;
        update_thread(sender, std::move(run), recheck);
      });
  if (!worker.joinable()) {
    // No thread: the game goes on without the update.
    update_running().store(false);
    return;
  }
  jobs.add(std::move(worker));
}

FakeSpec parse_fake_spec(std::string_view text) {
  FakeSpec spec;
  std::vector<std::string_view> items;
  // Pushes at least one item even for empty text, so items[0] below exists.
  for (std::size_t at = 0;;) {
    auto comma = text.find(',', at);
    items.push_back(text.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at));
    if (comma == std::string_view::npos) break;
    at = comma + 1;
  }
  if (auto mb = shell::parse_double(shell::trim(items[0]))) spec.megabytes = *mb;
  if (items.size() > 1)
    if (auto secs = shell::parse_double(shell::trim(items[1]))) spec.seconds = *secs;
  spec.fail = items.size() > 2 && shell::trim(items[2]) == "fail";
  return spec;
}

void fake_update_run(const UpdateSender& sender, const FakeSpec& spec, std::chrono::milliseconds step_wait,
                     std::stop_token stop) {
  const std::uint64_t total = saturate(spec.megabytes * 1'000'000.0);
  // Ten steps a second fit the 100 ms wait of start_fake_update. The minimum of 1 keeps the
  // division below from dividing by zero.
  const std::uint64_t steps = std::max<std::uint64_t>(saturate(spec.seconds * 10.0), 1);
  // Half the steps, rounded up: 5 s make 50 steps and fail at 25, and a single step fails at 1.
  const std::uint64_t fail_after = (steps + 1) / 2;
  for (std::uint64_t k = 1; k <= steps && !stop.stop_requested(); ++k) {
    if (step_wait.count() > 0) std::this_thread::sleep_for(step_wait);
    // The 128-bit product cannot overflow, and the last step gives exactly total.
    const auto done = static_cast<std::uint64_t>(static_cast<unsigned __int128>(total) * k / steps);
    // The first two thirds count as file 1: of 30 MB, 19 MB done is file 1 and 20 MB is file 2.
    const std::uint64_t file = static_cast<unsigned __int128>(done) * 3 < static_cast<unsigned __int128>(total) * 2 ? 1 : 2;
    sender.send(Progress{done, total, file, 2});
    if (spec.fail && k == fail_after) {
      sender.send(Failed{"the download broke off (ORV_FAKE_UPDATE)"});
      update_fetching().store(false);
      return;
    }
  }
  if (!spec.fail) sender.send(FakeDone{});
  update_fetching().store(false);
}

void start_fake_update(engine::WorkerSet& jobs, std::string_view text, const UpdateSender& sender) {
  FakeSpec spec = parse_fake_spec(text);
  ORV_LOG(info, kLog, "update: a fake update of {} MB over {} s{}", spec.megabytes, spec.seconds,
          spec.fail ? ", failing" : "");
  // Raised before the thread starts; fake_update_run lowers it on both ways out, and the branch
  // below does so if no thread starts.
  update_fetching().store(true);
  sender.send(Fetching{1898});
  engine::Worker worker = engine::start_worker("orv-update-fake", [sender, spec](std::stop_token stop) {
    fake_update_run(sender, spec, std::chrono::milliseconds(100), stop);
  });
  if (!worker.joinable()) {
    update_fetching().store(false);
    return;
  }
  jobs.add(std::move(worker));
}

}  // namespace orv::update
