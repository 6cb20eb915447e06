#pragma once
// Starting the update worker (at start-up and on Retry) and the ORV_FAKE_UPDATE test download.
#include "engine/os/thread.hpp"
#include "update/events.hpp"

#include <string_view>

namespace orv::update {

// Starts the worker unless one runs or there is no update source. The thread goes into `jobs`.
void start_update(engine::WorkerSet& jobs, const UpdateSender& sender, bool recheck);

// ORV_FAKE_UPDATE: "<MB>,<seconds>[,fail]".
struct FakeSpec {
  double megabytes = 150.0;
  double seconds = 8.0;
  bool fail = false;
};
FakeSpec parse_fake_spec(std::string_view text);
void start_fake_update(engine::WorkerSet& jobs, std::string_view spec, const UpdateSender& sender);
// The fake download's body (its events), without the waits when `step_wait` is zero.
void fake_update_run(const UpdateSender& sender, const FakeSpec& spec, std::chrono::milliseconds step_wait,
                     std::stop_token stop = {});

}  // namespace orv::update
