/*
 * Posts reports to the web front and brings each problem report's result back to the chat.
 * send_report_job runs on a job's thread: it posts, decides whether unsent.txt stays and pushes an
 * outcome onto a locked queue. show_report_outcomes empties the queue where the world is at hand,
 * so the posting thread never touches the chat log.
 */
#include "bugreport/report_relay.hpp"
#include "bugreport/log_target.hpp"

#include "bugreport/crash_capture.hpp"
#include "chat/chat_log.hpp"
#include "engine/log/log.hpp"
#include "i18n/text_table.hpp"
#include "shell/text.hpp"
#include "web/front_request.hpp"
#include "engine/os/fatal_signal.hpp"

#include <mutex>
#include <system_error>

namespace orv::bugreport {
namespace {


std::mutex g_outcomes_lock;
std::vector<Outcome> g_outcomes;

}  // namespace

PostResult report_post(std::string_view path, std::string_view body, std::stop_token stop) {
  // Secure: over verified HTTPS, or plain HTTP only to this computer; the report carries the log.
  const web::FrontOutcome answer = web::front_request("POST", path, body, stop, web::FrontTrust::Secure);
  // Without a reply the status is 0, which matches none of the codes callers test for, so
  // send_report_job leaves unsent.txt in place.
  if (!answer.reply) {
    ORV_LOG(warn, kLog, "bugreport: {} not sent ({})", path, answer.error);
    return {false, 0, answer.error};
  }
  const std::uint16_t status = answer.reply->status;
  std::string text(shell::trim(answer.reply->text));
  if (status >= 200 && status <= 299) {
    ORV_LOG(info, kLog, "bugreport: {} sent as {}", path, text);
    return {true, status, std::move(text)};
  }
  ORV_LOG(warn, kLog, "bugreport: {} not sent ({} {})", path, status, text);
  return {false, status, std::move(text)};
}

void post_report_thread(std::string_view path, std::string_view body, std::stop_token stop) {
  (void)report_post(path, body, std::move(stop));
}

void send_report_job(std::string body, std::optional<std::filesystem::path> folder, Outcome failed, std::stop_token stop) {
  engine::os::ensure_alt_signal_stack();
  const PostResult sent = report_post("/report", body, stop);
  Outcome outcome = failed;
  // 413 means the body is too large, and the same body would be refused again, so the copy goes
  // and the outcome is Lost even when `failed` says Kept. Other failures leave the file and queue
  // `failed`.
  if (sent.ok || sent.status == 413) {
    if (folder) {
      std::error_code ec;
      // With an error code, a file that is already gone or cannot be removed does not throw on
      // this thread.
      std::filesystem::remove(*folder / "unsent.txt", ec);
    }
    outcome = sent.ok ? Outcome::Sent : Outcome::Lost;
  }
  // Locked only after the post, so a slow request does not hold up the frame that reads the queue.
  std::scoped_lock lock(g_outcomes_lock);
  g_outcomes.push_back(outcome);
}

std::vector<Outcome> take_report_outcomes() {
  std::scoped_lock lock(g_outcomes_lock);
  // Leaves an empty queue behind under the lock, so an outcome pushed meanwhile lands in the next
  // batch and none is shown twice.
  return std::exchange(g_outcomes, {});
}

void show_report_outcomes(engine::World& world) {
  const std::vector<Outcome> outcomes = take_report_outcomes();
  if (outcomes.empty()) return;
  chat::ChatLog* log = world.get_resource_mut<chat::ChatLog>();
  if (!log) return;
  for (Outcome o : outcomes) {
    switch (o) {
      case Outcome::Lost: chat::post_notice(*log, std::string(i18n::tr("bugreport.the_report_couldn_t_be")), chat::kNoticeRed); break;
      case Outcome::Sent:
        chat::post_notice(*log, std::string(i18n::tr("bugreport.report_sent_thank_you")),
                          engine::Color::srgba(1.0f, 0.8f, 0.4f, 1.0f));
        break;
      // Reached by Kept: the post failed but unsent.txt was written.
      default: chat::post_notice(*log, std::string(i18n::tr("bugreport.report_saved_on_this_device")), chat::kNoticeRed); break;
    }
  }
}

}  // namespace orv::bugreport
