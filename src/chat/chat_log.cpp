#include "chat/chat_log.hpp"

#include "item_info/game_text.hpp"

#include <ctime>
#include <string_view>

namespace orv::chat {
namespace {

std::string local_stamp(std::time_t now) {
  std::tm parts{};
  if (localtime_r(&now, &parts) == nullptr && gmtime_r(&now, &parts) == nullptr) return "00:00";
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", parts.tm_hour, parts.tm_min);
  return text;
}

}  // namespace

ChatLine new_chat_line(std::uint32_t channel, std::string sender, std::string peer, std::string text) {
  const std::time_t now = std::time(nullptr);
  return ChatLine{std::move(sender), std::move(peer), std::move(text), local_stamp(now),
                  now > 0 ? static_cast<std::uint64_t>(now) : 0, channel};
}

void push_notice_ring(ChatLog& log, std::string text, engine::Color colour) {
  log.notice_ring.push_back(NoticeLine{std::move(text), colour, std::chrono::steady_clock::now()});
  while (log.notice_ring.size() > kNoticeRingSize) log.notice_ring.pop_front();
  log.notices_dirty = true;
}

void post_notice(ChatLog& log, std::string text, engine::Color colour) {
  if (text.empty()) return;
  const std::string ring = item_info::game_text(918);
  const std::string quiet_tail = " " + ring;
  const std::string kept_tail = " " + item_info::game_text(224) + " " + ring;
  const std::string_view t = text;
  const bool log_quiet = !ring.empty() && t.ends_with(quiet_tail) && !t.ends_with(kept_tail);
  if (!log_quiet) log.lines.push_back(new_chat_line(kSystemChannel, "", "", text));
  push_notice_ring(log, std::move(text), colour);
}

}  // namespace orv::chat
