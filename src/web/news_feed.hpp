#pragma once
// The front's news: the last answer, what the player has seen (news-seen.txt, and the front for
// the account so other devices agree), and the job that asks for both once a minute.
#include "web/replies.hpp"

#include "engine/core/app.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::web {

struct NewsItem {
  std::uint32_t id = 0;  // higher is newer; the first item of an answer is the newest
  std::string head, title, body;
  friend bool operator==(const NewsItem&, const NewsItem&) = default;
};

struct NewsPoint {
  float x = 0.0f, y = 0.0f;
  friend bool operator==(const NewsPoint&, const NewsPoint&) = default;
};

struct NewsFeed {
  std::vector<NewsItem> items;
  std::optional<float> blink_since;  // when a newer item than any known arrived
  std::size_t scroll = 0;            // the panel's first list line
  std::optional<NewsPoint> position;  // where the player dragged the panel
  std::uint32_t seen = 0;            // the highest id the player has seen
  std::uint32_t seen_at_open = 0;    // `seen` when the panel last opened (marks "New")
  float canvas_left = 0.0f, canvas_top = 0.0f, canvas_right = 0.0f;
  bool received = false;
  bool open = false;
  bool compact = false;

  std::size_t unread() const;
};

// A news id: decimal digits, optionally after one '+', at most 4294967295.
std::optional<std::uint32_t> parse_news_id(std::string_view text);
// One line "id TAB head TAB title TAB body" ("\n" in the body becomes a line feed); nothing for a
// line that is not one.
std::optional<NewsItem> parse_news_line(std::string_view line);
// The answer's lines that are items, in order.
std::vector<NewsItem> parse_news(std::string_view text);

// Test runs (ORV_USER or ORV_OFFSCREEN) neither read nor write the user's files.
bool news_files_used();
std::filesystem::path news_seen_path();  // user_dir() / "news-seen.txt"
// The id in the seen file, 0 when missing or damaged. One that is there but cannot be read is
// moved aside ("news-seen.txt.unreadable"), with a log line.
std::uint32_t read_news_seen(const std::filesystem::path& file);
// Replaces the file in one step (a temporary file renamed over it, the owner's alone), so a crash
// or a full disk leaves the id seen before; false, with a log line, when it could not be written.
// A file there that cannot be read is moved aside first, and never written over.
bool write_news_seen(const std::filesystem::path& file, std::uint32_t id);
void save_news_seen(std::uint32_t id);
// The account the news is shared for: account.txt's first line, or ORV_NEWS_ACCOUNT in a test run.
std::optional<std::string> news_account();

// The path of the seen id's post. It carries the account's name, so it goes only where the
// account's password may go (plan_front_bases).
inline constexpr std::string_view kSeenPath = "/seen";

// The job: POST /seen (with an account, where its plan allows), then GET /news; the answers go
// to `reply`.
void news_job(engine::Sender<WebReply> reply, std::optional<std::string> account, std::uint32_t seen, std::stop_token stop);

// Starts the job on the first frame, on every screen change, when `seen` changed, and once a minute.
void fetch_news(engine::World& world);

// The two arms of the reply drain.
void apply_news_answer(engine::World& world, std::string_view text);
void apply_seen_answer(engine::World& world, std::uint32_t id);

}  // namespace orv::web
