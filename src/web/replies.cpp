/*
 * Web jobs run on threads of their own and hand their answers to the frame loop through one
 * channel. Each job holds a copy of the sender, and drain_web_replies empties the receiver on the
 * world's side, turning each reply into a news change or a message. check_blocked_account feeds
 * that path: it counts refusals, copies the account slot and starts one status job for each.
 * ask_session_token stays outside the channel, because it blocks its calling thread and returns
 * its result directly.
 */
#include "web/replies.hpp"

#include "web/front_request.hpp"
#include "web/json_reader.hpp"
#include "web/news_feed.hpp"

#include "engine/log/log.hpp"
#include "web/log_target.hpp"
#include "net/events.hpp"
#include "net/packet.hpp"
#include "net/server.hpp"
#include "shell/text.hpp"
#include "shell/utf8.hpp"

#include <cstdlib>
#include <string_view>

namespace orv::web {
namespace {

// Compared whole and exactly with the refusal's text, so a refusal worded even slightly
// differently starts no status check.
constexpr std::string_view kBlockedRefusal = "That account is blocked.";

}  // namespace

WebReplies make_web_replies() {
  auto [tx, rx] = engine::channel<WebReply>();
  return {std::move(tx), std::move(rx)};
}

void start_web_job(engine::World& world, std::string name, std::function<void(std::stop_token)> body) {
  engine::Worker worker = engine::start_worker(std::move(name), std::move(body));
  // A worker that cannot be joined has no thread behind it, so its body would never run and no
  // reply would ever come.
  if (!worker.joinable()) {
    ORV_LOG(error, kLog, "failed to spawn thread");
    std::abort();
  }
  world.init_resource<WebJobs>().workers.add(std::move(worker));
}

void account_status_job(engine::Sender<WebReply> reply, std::string account, std::string password, std::stop_token stop) {
  // The body is two lines, the account and then the password. It is a second copy of the password,
  // so it gets its own wipe once the request has returned, before any of the early exits below.
  std::string body = account + "\n" + password;
  net::wipe(password);
  FrontOutcome outcome = front_request("POST", "/auth/status", body, stop);
  net::wipe(body);
  if (!outcome.reply) {
    ORV_LOG(info, kLog, "web: account status: {}", outcome.error);
    return;
  }
  if (outcome.reply->status != 200) {
    ORV_LOG(info, kLog, "web: account status: HTTP {}", outcome.reply->status);
    return;
  }
  if (auto word = answer_status(outcome.reply->text)) {
    (void)reply.send(StatusReply{std::move(*word)});
    return;
  }
  // The answer is cut and escaped so a broken front can neither flood the log nor forge its lines.
  ORV_LOG(info, kLog, "web: account status: an answer without a status ({})", shell::log_safe(outcome.reply->text));
}

std::optional<std::string> session_token_of(std::string_view text) {
  // The two pointers below point into this parsed document, so it has to live until the token is
  // copied out at the return.
  const std::optional<JsonValue> answer = parse_json_document(text);
  const JsonValue* value = answer ? answer->find("token") : nullptr;
  const std::string* token = value ? value->text() : nullptr;
  if (!token || token->empty() || token->size() > 256) return std::nullopt;
  // One character outside the set rejects the whole token: "ab-1" passes, "ab 1" does not. Nothing
  // is trimmed or escaped.
  for (char c : *token)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~'))
      return std::nullopt;
  return *token;
}

std::optional<std::string> ask_session_token(const std::string& account, std::string password, std::stop_token stop) {
  std::string body = account + "\n" + password;
  net::wipe(password);
  FrontOutcome outcome = front_request("POST", "/auth/status", body, stop);
  net::wipe(body);
  // On this path and when the answer holds no valid token, the account slot keeps what it had.
  if (!outcome.reply || outcome.reply->status != 200) return std::nullopt;
  std::optional<std::string> token = session_token_of(outcome.reply->text);
  if (token) net::keep_account_token(account, *token);
  return token;
}

void check_blocked_account(engine::World& world) {
  int blocked = 0;
  for (const net::NetEvent& event : world.read<net::NetEvent>()) {
    const auto* refused = std::get_if<net::Refused>(&event);
    if (refused && refused->text == kBlockedRefusal) ++blocked;
  }
  const WebReplies* replies = world.get_resource<WebReplies>();
  // The refusals are read before this test, so they are gone through even when there is no channel
  // to answer on.
  if (blocked == 0 || !replies) return;
  // Two refusals in one frame start two jobs, each with its own copy of the slot.
  for (int i = 0; i < blocked; ++i) {
    std::optional<net::AccountSlot> slot = net::account_slot();
    if (!slot) continue;
    engine::Sender<WebReply> sender = replies->sender;
    // Every copy of the password is wiped once used (a moved-from short string keeps its bytes).
    start_web_job(world, "orv-web-status",
                  [sender, account = slot->account, password = slot->password](std::stop_token stop) mutable {
                    // The job receives a copy and wipes that one itself. The captured password is
                    // wiped after it returns, which is why the lambda is mutable.
                    account_status_job(sender, account, password, stop);
                    net::wipe(password);
                  });
    net::wipe(slot->password);
  }
}

void drain_web_replies(engine::World& world) {
  WebReplies* replies = world.get_resource_mut<WebReplies>();
  if (!replies) return;
  for (;;) {
    auto got = replies->receiver.try_recv();
    // Ends the drain at the first receive that yields no reply. No job is waited for, and a late
    // reply is taken on a later frame.
    if (!got.ok()) break;
    if (auto* news = std::get_if<NewsReply>(&*got)) {
      apply_news_answer(world, news->text);
    } else if (auto* seen = std::get_if<SeenReply>(&*got)) {
      apply_seen_answer(world, seen->id);
    } else if (auto* registered = std::get_if<RegisteredReply>(&*got)) {
      ORV_LOG(info, kLog, "web: register: {} {}", registered->status, shell::log_safe(registered->text));
      world.write(Registered{std::string(shell::trim_white_space(registered->text)), registered->status == 201});
    } else if (auto* status = std::get_if<StatusReply>(&*got)) {
      ORV_LOG(info, kLog, "web: account status: {}", status->word);
      // The word is moved out here, so the log line has to come first.
      world.write(AccountStatus{std::move(status->word)});
    }
  }
}

}  // namespace orv::web
