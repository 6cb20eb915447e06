/*
 * Turns a server notice into the time the server should be back, and the seconds left into a
 * status text. The time lives in one process-wide atomic that the notice reader sets and any
 * thread may read. Texts are matched by their English prefix, and a text that does not match
 * leaves the stored time alone.
 */
#include "login/front/restart.hpp"

#include "engine/log/log.hpp"
#include "i18n/text_table.hpp"
#include "shell/text.hpp"

#include <atomic>
#include <chrono>

namespace orv::login {
namespace {

// Relaxed access is enough while this number stands alone and publishes no other data.
std::atomic<std::uint64_t> g_restart_expected_at{0};

constexpr std::string_view kUpdatePrefix = "Server update in ";
constexpr std::string_view kRestartingNow = "Restarting now";

}  // namespace

std::uint64_t restart_expected_at() { return g_restart_expected_at.load(std::memory_order_relaxed); }
void set_restart_expected_at(std::uint64_t unix_secs) {
  g_restart_expected_at.store(unix_secs, std::memory_order_relaxed);
}

std::uint64_t unix_now() {
  auto since = std::chrono::system_clock::now().time_since_epoch();
  auto secs = std::chrono::duration_cast<std::chrono::seconds>(since).count();
  // A clock set before 1970 counts negative, which the cast would turn into a huge time.
  return secs > 0 ? static_cast<std::uint64_t>(secs) : 0;
}

bool note_restart_notice(std::string_view text) { return note_restart_notice_at(text, unix_now()); }

bool note_restart_notice_at(std::string_view text, std::uint64_t now) {
  std::uint64_t wait = 0;
  if (text.starts_with(kUpdatePrefix)) {
    std::string_view rest = text.substr(kUpdatePrefix.size());
    // Keeps the first word: "5 minutes" becomes "5", so the wait is 5 * 60 + 120 = 420 s. With no
    // space, the whole rest is parsed.
    rest = rest.substr(0, rest.find(' '));
    auto minutes = shell::parse_unsigned<std::uint64_t>(rest);
    // Minutes so large that the wait would overflow are no notice either.
    if (!minutes || *minutes > (UINT64_MAX - 120 - now) / 60) return false;
    wait = *minutes * 60 + 120;
  } else if (text.starts_with(kRestartingNow)) {
    wait = 120;
  } else {
    return false;
  }
  ORV_LOG(info, "orv_client::login", "login: a restart is announced, the server is expected back in about {} s", wait);
  set_restart_expected_at(now + wait);
  return true;
}

std::string updating_back_text(std::uint64_t seconds_left) {
  if (seconds_left <= 20) return std::string(i18n::tr("login.tarnvale_is_updating_back"));
  if (seconds_left <= 90) return std::string(i18n::tr("login.tarnvale_is_updating_back_2"));
  // Rounds up to whole minutes: 91 s and 120 s both show 2, 121 s shows 3.
  return i18n::fill_placeholders(i18n::tr("login.tarnvale_is_updating_back_3"),
                                 {{"left", (seconds_left + 59) / 60}});
}

}  // namespace orv::login
