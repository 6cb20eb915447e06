/*
 * Keeps the news feed in step with the front. fetch_news decides on each call whether a job is due
 * and starts it; news_job talks to the front and sends what it gets through the reply channel
 * without touching the world; the two apply functions then put the answers into NewsFeed. The seen
 * id travels both ways: a change to it here makes a job due that posts it, and a higher id from
 * the front raises the feed's value and the file's.
 */
#include "web/news_feed.hpp"

#include "web/front_request.hpp"

#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "engine/os/files.hpp"
#include "web/log_target.hpp"
#include "paths/folders.hpp"
#include "paths/user_files.hpp"
#include "screen/screen.hpp"
#include "shell/switches.hpp"
#include "shell/text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <mutex>
#include <sstream>

namespace orv::web {
namespace {

constexpr float kFetchEverySecs = 60.0f;

std::optional<std::string> read_small_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text(4096, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // Shrinks the buffer to the bytes that were read: a file shorter than 4096 bytes leaves the rest
  // unused, and a longer one is cut there.
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

}  // namespace

std::size_t NewsFeed::unread() const {
  return static_cast<std::size_t>(std::count_if(items.begin(), items.end(), [&](const NewsItem& item) { return item.id > seen; }));
}

std::optional<std::uint32_t> parse_news_id(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  std::uint32_t id = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  // Digits alone are not enough: 4294967296 is all digits but does not fit, and from_chars reports
  // it as an error.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return id;
}

std::optional<NewsItem> parse_news_line(std::string_view line) {
  std::string_view fields[3];
  // Each field ends at a tab, so a line needs three of them. What remains is the body, which may
  // hold further tabs.
  for (std::string_view& field : fields) {
    auto tab = line.find('\t');
    if (tab == std::string_view::npos) return std::nullopt;
    field = line.substr(0, tab);
    line.remove_prefix(tab + 1);
  }
  auto id = parse_news_id(fields[0]);
  if (!id) return std::nullopt;
  NewsItem item{*id, std::string(fields[1]), std::string(fields[2]), {}};
  item.body.reserve(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    // Only a backslash followed by "n" is replaced. Any other backslash is kept as it is, also one
    // at the very end of the line.
    if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == 'n') {
      item.body += '\n';
      ++i;
    } else {
      item.body += line[i];
    }
  }
  return item;
}

std::vector<NewsItem> parse_news(std::string_view text) {
  std::vector<NewsItem> items;
  while (!text.empty()) {
    auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may lack its line feed; `end` is then npos, and adding 1 to it would wrap to 0
    // and the loop would never finish.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    // Blank or malformed lines are passed over, so one of them does not cost the rest of the
    // answer.
    if (auto item = parse_news_line(line)) items.push_back(std::move(*item));
  }
  return items;
}

bool news_files_used() { return !shell::switch_present("ORV_USER") && !shell::switch_present("ORV_OFFSCREEN"); }

std::filesystem::path news_seen_path() { return paths::user_dir() / "news-seen.txt"; }

namespace {

constexpr std::size_t kSeenFileCap = 4096;

// The seen file as the player's other files are read: one that is there but cannot be read goes
// aside; when it cannot be moved, it is not `writable` and stays as it is.
paths::UserFileRead read_seen_file(const std::filesystem::path& file) {
  paths::UserFileRead got = paths::read_user_file(file, kSeenFileCap);
  if (got.error) {
    if (got.aside)
      ORV_LOG(warn, kLog, "web: {} not read ({}); kept as {}, the news count as unseen", file.filename().string(), *got.error,
              got.aside->filename().string());
    else
      ORV_LOG(warn, kLog, "web: {} not read ({}) and cannot be moved aside; the news count as unseen and it is not written in this run",
              file.filename().string(), *got.error);
  }
  return got;
}

}  // namespace

std::uint32_t read_news_seen(const std::filesystem::path& file) {
  const paths::UserFileRead got = read_seen_file(file);
  if (!got.text) return 0;
  // With 0 as the fallback, each item whose id is 1 or more counts as unread.
  return parse_news_id(shell::trim(*got.text)).value_or(0);
}

bool write_news_seen(const std::filesystem::path& file, std::uint32_t id) {
  // What stands at the path is read first: a file that cannot be read is never written over.
  if (!read_seen_file(file).writable()) return false;
  return engine::os::write_file_atomic(file.string(), std::to_string(id)).ok();
}

void save_news_seen(std::uint32_t id) {
  if (news_files_used()) (void)write_news_seen(news_seen_path(), id);  // a failed write is tried again at the next opening
}

std::optional<std::string> news_account() {
  if (!news_files_used()) return shell::env_text("ORV_NEWS_ACCOUNT");
  auto text = read_small_file(paths::user_dir() / "account.txt");
  if (!text) return std::nullopt;
  std::string_view first(*text);
  first = first.substr(0, first.find('\n'));
  if (first.ends_with('\r')) first.remove_suffix(1);
  first = shell::trim(first);
  // A blank first line counts as no account, and news_job then posts nothing.
  if (first.empty()) return std::nullopt;
  return std::string(first);
}

void news_job(engine::Sender<WebReply> reply, std::optional<std::string> account, std::uint32_t seen, std::stop_token stop) {
  // The seen id is shared only where the account's name may go; the refusal of another server
  // without an HTTPS front is said once rather than every minute.
  const FrontPlan plan = plan_front_bases(kSeenPath, front_env());
  if (account && plan.refused_host) {
    static std::once_flag said;
    std::call_once(said, [&] {
      ORV_LOG(warn, kLog, "web: {} not sent: no HTTPS to {}, and {}", kSeenPath, *plan.refused_host, plan.reason);
    });
  } else if (account) {
    // The body is two lines, the account and then the seen id. A good answer is an id itself and
    // goes on as a SeenReply; a failure is only logged, and the news are still asked for below.
    FrontOutcome got = front_request("POST", kSeenPath, fmt::format("{}\n{}", *account, seen), stop);
    if (!got.reply) {
      ORV_LOG(info, kLog, "web: seen: {}", got.error);
    } else if (got.reply->status != 200) {
      ORV_LOG(info, kLog, "web: seen: HTTP {}", got.reply->status);
    } else if (auto id = parse_news_id(shell::trim(got.reply->text))) {
      (void)reply.send(SeenReply{*id});
    }
  }
  // A stop that came during the post ends the job before it begins a second request.
  if (stop.stop_requested()) return;
  FrontOutcome got = front_request("GET", "/news", {}, stop);
  if (!got.reply) {
    ORV_LOG(info, kLog, "web: news: {}", got.error);
  } else if (got.reply->status != 200) {
    ORV_LOG(info, kLog, "web: news: HTTP {}", got.reply->status);
  } else {
    (void)reply.send(NewsReply{std::move(got.reply->text)});
  }
}

namespace {
// What the last job was started with, kept as a resource between calls. An empty `last_start`
// makes the first call start a job at once.
struct FetchClock {
  std::optional<float> last_start;
  std::uint32_t seen_sent = 0;
  std::optional<screen::Screen> screen;
};
}  // namespace

void fetch_news(engine::World& world) {
  const NewsFeed* feed = world.get_resource<NewsFeed>();
  const WebReplies* replies = world.get_resource<WebReplies>();
  if (!feed || !replies) return;
  FetchClock& clock = world.init_resource<FetchClock>();
  const float now = world.get_resource<engine::Time>() ? world.resource<engine::Time>().elapsed_secs : 0.0f;
  const screen::Screen screen = screen::current_screen(world);
  const bool screen_changed = clock.screen != screen;
  clock.screen = screen;
  // Waits only while all four conditions hold. After a start at 10 s the next is due at 70 s,
  // unless the seen id or the screen changes earlier.
  if (clock.last_start && now - *clock.last_start < kFetchEverySecs && feed->seen == clock.seen_sent && !screen_changed) return;
  // Set at the start and not when an answer comes, so a slow or failed job is not followed by
  // another on the next frame.
  clock.last_start = now;
  clock.seen_sent = feed->seen;
  engine::Sender<WebReply> sender = replies->sender;
  // The account and the seen id are taken here and carried by the job, so it needs nothing from
  // the world while it runs.
  start_web_job(world, "orv-web-news", [sender, account = news_account(), seen = feed->seen](std::stop_token stop) mutable {
    news_job(sender, std::move(account), seen, stop);
  });
}

void apply_news_answer(engine::World& world, std::string_view text) {
  const NewsFeed* held = world.get_resource<NewsFeed>();
  if (!held) return;
  std::vector<NewsItem> items = parse_news(text);
  // Compared through the const resource, before resource_mut is asked for. `received` is part of
  // the test so that the first answer is recorded even when it has no items.
  if (held->received && items == held->items) return;  // not even marked changed
  NewsFeed& feed = world.resource_mut<NewsFeed>();
  // Must be worked out before the items are replaced below. With `seen` at 5 and a held first item
  // of 7, an answer that starts with 8 sets the blink and one that starts with 7 does not. Before
  // the first answer no items are held and `seen` alone is the mark.
  const std::uint32_t newest = feed.items.empty() ? feed.seen : std::max(feed.seen, feed.items.front().id);
  feed.received = true;
  if (!items.empty() && items.front().id > newest)
    feed.blink_since = world.get_resource<engine::Time>() ? world.resource<engine::Time>().elapsed_secs : 0.0f;
  feed.items = std::move(items);
  ORV_LOG(info, kLog, "web: news: {} items, {} unread", feed.items.size(), feed.unread());
}

void apply_seen_answer(engine::World& world, std::uint32_t id) {
  const NewsFeed* held = world.get_resource<NewsFeed>();
  // The id only ever rises here, so an answer that repeats our own id or comes late with a lower
  // one changes neither the feed nor the file.
  if (!held || id <= held->seen) return;
  NewsFeed* feed = world.get_resource_mut<NewsFeed>();
  // The feed now differs from the id last sent, so the next fetch_news call starts a job without
  // waiting out the minute.
  feed->seen = id;
  save_news_seen(id);
  ORV_LOG(info, kLog, "web: news: read up to {} on another device", id);
}

}  // namespace orv::web
