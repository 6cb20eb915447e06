/*
 * Fills the chat window with canned lines once the character's stats and window are in place. The
 * mode word picks a table, demo_lines turns its rows into dated chat lines, and play_demo_feed
 * passes them through add_window_line, so threads, unread counts and the save flag change just as
 * they do for real lines. The view is picked after the lines are in, because the whisper thread
 * exists only once its first line has been added.
 */
#include "chatwin/lines/demo_feed.hpp"

#include "canvas/canvas.hpp"
#include "chatwin/chat_win.hpp"
#include "chatwin/input/opening.hpp"
#include "chatwin/lines/intake.hpp"
#include "chatwin/lines/search.hpp"
#include "chatwin/log_target.hpp"
#include "chatwin/views.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "shell/switches.hpp"
#include "ui/panes.hpp"

#include <algorithm>
#include <ctime>
#include <span>

namespace orv::chatwin {
namespace {

// One row of a table: ago is the line's age in seconds, taken off the current time when the demo
// plays.
struct Canned {
  std::uint32_t channel;
  std::string_view sender;  // "Me": the hero
  std::string_view text;
  std::uint64_t ago;
};

// The rows are grouped by channel and not by age (100 is followed by 650), so demo_lines has to
// sort them.
constexpr Canned kDemoTalk[] = {
    {1, "Me", "Ready when you are.", 820},          {1, "Corvin", "Two minutes, fixing my gear.", 700},
    {1, "Me", "The boar pack is east of the mill.", 520}, {1, "Corvin", "On my way.", 300},
    {1, "Me", "Pull them to the bridge.", 100},     {3, "Ysolde", "Anyone seen the ferryman today?", 650},
    {3, "Brannoc", "He sails at dusk.", 640},       {3, "Ysolde", "Thanks!", 635},
};

constexpr Canned kDemoWhisper[] = {
    {9, "Maelis", "Are you still in the lowlands?", 1500}, {9, "Me", "Yes, by the old well.", 1480},
    {9, "Maelis", "Could you bring two ash staves?", 1400}, {9, "Me", "Sure, give me a while.", 1390},
    {9, "Maelis", "No hurry.", 1300},                  {9, "Me", "Found one so far.", 1100},
    {9, "Maelis", "Great :)", 1050},                   {9, "Me", "The second one is harder.", 1040},
    {9, "Maelis", "Try the ridge to the north.", 600}, {9, "Me", "Got it!", 560},
    {9, "Maelis", "You are a star.", 555},            {9, "Me", "Meet at the bridge?", 500},
    {9, "Maelis", "On my way now.", 120},              {9, "Me", "See you there.", 60},
};

// Also the table for "empty" and for every word other than "talk" and "whisper". The last four
// rows belong among the earlier ones by age and get there by the sort.
constexpr Canned kDemoDefault[] = {
    {3, "Ysolde", "Good morning, everyone.", 1700},    {3, "Brannoc", "Morning!", 1650},
    {3, "Tamsin", "Morning, all.", 1645},              {3, "Rowan", "Is the market open yet?", 1500},
    {3, "Ysolde", "Since dawn.", 1380},                {3, "Orrin", "Selling two axes, ask me.", 1330},
    {3, "Rowan", "How much for one?", 1320},           {3, "Orrin", "Make me an offer.", 1100},
    {3, "Tamsin", "The bridge guard is back.", 900},   {3, "Brannoc", "Finally.", 800},
    {3, "Ysolde", "Who wants to hunt tonight?", 700},  {3, "Rowan", "Count me in.", 695},
    {3, "Me", "Me too.", 640},                         {3, "Orrin", "Meet at the well.", 600},
    {3, "Tamsin", "Bring potions.", 400},              {3, "Brannoc", "Always.", 200},
    {3, "Me", "See you all there.", 120},              {3, "Ysolde", "Great!", 90},
    {1, "Corvin", "Party ready?", 260},                {0, "Rowan", "Hello there.", 240},
    {1, "Me", "Almost.", 230},                         {2, "Brannoc", "Guild hall at nine.", 220},
};

}  // namespace

// Takes the suffixes off the end, "+all" before "+closed", so both are recognised in the order
// "whisper+closed+all", which gives the word "whisper" with both flags set. In the other order
// "+all" stays part of the word.
DemoMode parse_demo_mode(std::string_view value) {
  DemoMode m;
  if (value.ends_with("+all")) {
    m.all = true;
    value.remove_suffix(4);
  }
  if (value.ends_with("+closed")) {
    m.closed = true;
    value.remove_suffix(7);
  }
  m.word = std::string(value);
  return m;
}

std::vector<chat::ChatLine> demo_lines(std::string_view mode, std::string_view hero, std::uint64_t now) {
  std::span<const Canned> table = mode == "talk" ? std::span<const Canned>(kDemoTalk) : mode == "whisper" ? std::span<const Canned>(kDemoWhisper)
                                                                                                      : std::span<const Canned>(kDemoDefault);
  std::vector<chat::ChatLine> out;
  for (const Canned& c : table) {
    chat::ChatLine l;
    l.channel = c.channel;
    l.sender = c.sender == "Me" ? std::string(hero) : std::string(c.sender);
    l.peer = c.channel == kWhisper ? std::string(kDemoPartner) : std::string();
    l.text = std::string(c.text);
    // The times are unsigned, so a row older than the clock is held at 0 instead of wrapping: with
    // now at 1000, an age of 820 gives 180 and an age of 1500 gives 0.
    l.unix_secs = now > c.ago ? now - c.ago : 0;
    l.stamp = chat::local_stamp(static_cast<std::time_t>(l.unix_secs));
    out.push_back(std::move(l));
  }
  // The sort is stable, so rows with equal times, such as all of them when now is 0, keep their
  // table order.
  if (mode != "whisper")
    std::stable_sort(out.begin(), out.end(), [](const chat::ChatLine& a, const chat::ChatLine& b) { return a.unix_secs < b.unix_secs; });
  return out;
}

// Does nothing unless ORV_CHAT_DEMO is set, and tries again on each call until the conditions
// below hold.
void play_demo_feed(engine::World& world) {
  const auto value = shell::env_text("ORV_CHAT_DEMO");
  if (!value) return;
  bool& played = world.local<bool>();
  const auto* stats = world.get_resource<canvas::Stats>();
  const auto* time = world.get_resource<engine::Time>();
  // The window carries the character's name only after load_chat_history has put its ChatWin in
  // place. Lines played earlier would be lost when that ChatWin replaces the one they were added
  // to.
  if (played || !stats || stats->name.empty() || stats->name != world.resource<ChatWin>().hero_name) return;
  if (!time || time->elapsed_secs < 8.0f) return;
  played = true;
  const DemoMode mode = parse_demo_mode(*value);
  ChatWin& win = world.resource_mut<ChatWin>();
  win.lines.clear();
  // With the lines gone, this brings the unread counts down as well, so the demo's own lines are
  // counted from zero.
  limit_unread(win);
  for (chat::ChatLine& l : demo_lines(mode.word, stats->name, unix_now_secs().value_or(0))) add_window_line(win, std::move(l), stats->name);
  if (mode.word == "whisper") {
    if (auto t = find_thread(win, kDemoPartner)) select_view(win, *t);
  } else if (mode.word == "empty") {
    // This mode still plays the default table; the thread opened here has no line from that table,
    // since none of its rows carries a partner.
    open_whisper_thread(win, kDemoPartner);
  } else if (auto c = find_channel_view(win, 3)) {
    select_view(win, *c);
  }
  // Comes after the choice by word and overrides it.
  if (mode.all) select_view(win, 0);
  // "+closed" only skips the opening; a window that is already open stays open.
  if (!mode.closed) {
    ui::Panes& panes = world.resource_mut<ui::Panes>();
    if (!panes.is_open(kPane)) {
      const Place* place = world.get_resource<Place>();
      open_chat_window(panes, place ? *place : Place{});
    }
  }
  ORV_LOG(info, kLog, "chat: demo {}: {} lines", mode.word, win.lines.size());
}

}  // namespace orv::chatwin
