/*
 * Keeps at most one friend question open and lines up the rest. A request's number is its index in
 * friend_requests; the question carries it as its value, and messenger_answers turns it back into
 * the name, so entries must keep their positions. Arriving requests are asked or queued by number,
 * and the per-frame function moves the front number into a question once none is open.
 */
#include "friends/friend_requests.hpp"

#include "friends/log_target.hpp"
#include "i18n/text_table.hpp"
#include "item_info/game_text.hpp"

#include "engine/log/log.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace orv::friends {
namespace {

bool is_friend_question(const ui::Ask& a) { return a.id == "friend_req"; }

// Nothing for a number outside the list, so a bad number leads to no question and matches no name.
std::optional<std::string_view> asked_name(const Messenger& m, std::int32_t number) {
  if (number < 0 || static_cast<std::size_t>(number) >= m.friend_requests.size()) return std::nullopt;
  return m.friend_requests[static_cast<std::size_t>(number)];
}

std::string question_text(std::string_view name, std::size_t waiting) {
  std::string text = std::string(name) + " " + item_info::game_text(1051);
  if (waiting > 0) text += "\n" + i18n::tr_plural("friends.more_requests_wait", waiting);
  return text;
}

// The text counts waiting_requests as it is now, so a number taken from there must be removed
// before this call.
void ask(Messenger& m, ui::Asks& asks, std::int32_t number) {
  const std::optional<std::string_view> name = asked_name(m, number);
  if (!name) return;
  asks.queue.push_back(ui::Ask{question_text(*name, m.waiting_requests.size()), std::nullopt, "friend_req", std::nullopt,
                               std::nullopt, number, true});
}

// The box up (or queued) tells the number waiting as it is now.
void retell_waiting(const Messenger& m, ui::Asks& asks) {
  for (ui::Ask& a : asks.queue)
    if (is_friend_question(a))
      if (const auto name = asked_name(m, a.value)) a.text = question_text(*name, m.waiting_requests.size());
}

}  // namespace

bool friend_request_arrived(Messenger& m, ui::Asks& asks, const std::string& name) {
  const auto same_name = [&](std::int32_t number) { return asked_name(m, number) == std::string_view(name); };
  const bool asked = std::ranges::any_of(asks.queue, [&](const ui::Ask& a) { return is_friend_question(a) && same_name(a.value); });
  // Only open and waiting questions count as repeats; a name whose question was already answered
  // is asked again under a new number.
  if (asked || std::ranges::any_of(m.waiting_requests, same_name)) {
    ORV_LOG(info, kLog, "friends: request from {} again, its question still open", name);
    return false;
  }
  const bool question_up = std::ranges::any_of(asks.queue, is_friend_question);
  // The limit is checked before the name is stored, so with a question up and 20 waiting, the next
  // new name leaves no trace but the log line.
  if (question_up && m.waiting_requests.size() >= kWaitingFriendRequests) {
    ORV_LOG(info, kLog, "friends: request from {} not asked, {} requests wait already", name, m.waiting_requests.size());
    return false;
  }
  ORV_LOG(info, kLog, "friends: request from {}", name);
  const auto number = static_cast<std::int32_t>(m.friend_requests.size());
  m.friend_requests.push_back(name);
  if (!question_up) {
    ask(m, asks, number);
    return true;
  }
  // Added before the retelling so that the open question's count includes it.
  m.waiting_requests.push_back(number);
  retell_waiting(m, asks);
  return true;
}

void ask_waiting_friend_requests(engine::World& world) {
  // Looks through const access first; taking Messenger for writing every frame would mark it
  // changed and redraw the windows.
  const Messenger& seen = world.resource<Messenger>();
  if (seen.waiting_requests.empty()) return;
  if (std::ranges::any_of(world.resource<ui::Asks>().queue, is_friend_question)) return;
  Messenger& m = world.resource_mut<Messenger>();
  const std::int32_t number = m.waiting_requests.front();
  // Removed before asking: with 4, 7 and 9 waiting, the question for 4 tells of 2 more.
  m.waiting_requests.erase(m.waiting_requests.begin());
  ask(m, world.resource_mut<ui::Asks>(), number);
}

}  // namespace orv::friends
