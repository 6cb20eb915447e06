#pragma once
// Sending a problem report: the POST of the report to the web front (over verified HTTPS, plain
// HTTP only to this computer: the report carries the run's log), the thread body that sends it
// and drops the copy kept on the device when it went, and the queue of how each send ended, which
// a system turns into chat notices.
#include "engine/core/world.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace orv::bugreport {

struct PostResult {
  bool ok = false;
  std::uint16_t status = 0;  // 0 when no answer came
  std::string text;          // the answer, or the error
};

// The one POST every report uses: success for a status 200..299; the answer trimmed. Blocks the
// calling thread for the whole request.
PostResult report_post(std::string_view path, std::string_view body, std::stop_token stop = {});

// A one-shot thread's whole work: the post, its outcome only logged.
void post_report_thread(std::string_view path, std::string_view body, std::stop_token stop = {});

// How a send ended: 0 not sent and no copy stays, 1 not sent with a copy kept for the next
// start, 2 sent.
enum class Outcome : std::uint8_t { Lost = 0, Kept = 1, Sent = 2 };

// The thread's work: posts the body to /report; on success (or when the front refuses its size,
// 413) unsent.txt in `folder` goes; the outcome is queued.
void send_report_job(std::string body, std::optional<std::filesystem::path> folder, Outcome failed, std::stop_token stop = {});

// Takes every queued outcome, oldest first.
std::vector<Outcome> take_report_outcomes();

// Each frame: the outcomes as chat notices.
void show_report_outcomes(engine::World& world);

}  // namespace orv::bugreport
