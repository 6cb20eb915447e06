// Which lines a view shows with and without a search, the empty states, where a post goes, what a
// text becomes for its target, and the waits of global posts and saved messages.
#include "chatwin/chatwin_rig.hpp"
#include "chatwin/desktop/text_fit.hpp"
#include "chatwin/lines/post_targets.hpp"
#include "chatwin/lines/search.hpp"
#include "chatwin/views.hpp"
#include "chatwin_core/post_gate.hpp"
#include "shell/test_env.hpp"

#include <gtest/gtest.h>

namespace {

using namespace chatwin_test;
using orv::chatwin::ChatWin;

// Returns the texts in the order visible_lines gives them. The default time is the same 2,000,000
// the test below counts its line ages from.
std::vector<std::string> texts(const ChatWin& w, std::optional<std::uint64_t> now = 2'000'000) {
  std::vector<std::string> out;
  for (std::size_t i : orv::chatwin::visible_lines(w, now)) out.push_back(w.lines[i].text);
  return out;
}

TEST(Search, FindsTextOrSenderInTheViewOrEverywhereWithinItsWindow) {
  ChatWin w;
  const std::uint64_t now = 2'000'000;
  // The ages decide the time window: 30 s, 11 minutes, no time at all, then 10 s and 5 s. The last
  // two are the two sides of one thread, with the partner spelled "Bob" and "bob".
  w.lines.push_back(line(0, "Rowan", "Hi alice", now - 30));
  w.lines.push_back(line(0, "Alice", "nothing to see", now - 660));
  w.lines.push_back(line(0, "Rowan", "alice again", 0));
  w.lines.push_back(whisper_line("Bob", "Bob", "alice here?", now - 10));
  w.lines.push_back(whisper_line("Hero", "bob", "to bob", now - 5));
  w.find = "  ";
  EXPECT_EQ(texts(w).size(), 5u) << "blank search text: the view's own lines";
  // The search text is trimmed and compared without regard to case. "nothing to see" is found by
  // its sender, Alice.
  w.find = " ALICE ";
  EXPECT_EQ(texts(w), (std::vector<std::string>{"Hi alice", "nothing to see", "alice again", "alice here?"}));
  w.find_window = 0;  // ten minutes: old lines and lines without a time go
  EXPECT_EQ(texts(w), (std::vector<std::string>{"Hi alice", "alice here?"}));
  // Back to a setting that lets lines without a time through, as "alice again" shows below.
  w.find_window = 2;
  orv::chatwin::open_whisper_thread(w, "BOB");
  w.find = "bob";
  EXPECT_EQ(texts(w), (std::vector<std::string>{"alice here?", "to bob"})) << "both sides of the thread";
  // The Bob thread is still the selected view, yet the search now reaches Rowan's general lines.
  w.find_every_channel = true;
  w.find = "rowan";
  EXPECT_EQ(texts(w), (std::vector<std::string>{"Hi alice", "alice again"}));
}

TEST(Search, EmptyStatesSayWhy) {
  ChatWin w;
  w.find = "xyz";
  auto e = orv::chatwin::empty_state(w);
  EXPECT_EQ(e.title, "Nothing found");
  EXPECT_EQ(e.subtitle, "No messages with \"xyz\" in this view.");
  w.find_every_channel = true;
  EXPECT_EQ(orv::chatwin::empty_state(w).subtitle, "No messages with \"xyz\".");
  w.find = std::string(200, 'W');
  {
    // A long search text is cut, from its end, to the longest that fits 160 units at size 14.
    const std::string subtitle = orv::chatwin::empty_state(w).subtitle;
    const std::size_t open = subtitle.find('"'), close = subtitle.rfind('"');
    ASSERT_LT(open, close);
    const std::string quoted = subtitle.substr(open + 1, close - open - 1);
    EXPECT_TRUE(w.find.starts_with(quoted));
    EXPECT_LE(orv::chatwin::width_at(quoted, 14.0f), 160.0f);
    // One more letter would pass the 160 units, so the cut is the longest that fits and not merely
    // a short enough one.
    EXPECT_GT(orv::chatwin::width_at(quoted + "W", 14.0f), 160.0f) << quoted.size() << " letters: cut too short";
  }
  // A search text left in place would keep giving "Nothing found" instead of the view's own words.
  w.find.clear();
  orv::chatwin::open_whisper_thread(w, "Bob");
  EXPECT_EQ(orv::chatwin::empty_state(w).title, "Say hi to Bob");
  orv::chatwin::select_view(w, *orv::chatwin::find_channel_view(w, 5));
  e = orv::chatwin::empty_state(w);
  EXPECT_EQ(e.title, "No posts in #buying yet");
  EXPECT_EQ(e.subtitle, "Posts here reach every player online.");
  // No view has this index. Both functions have to cope with it: a general title and no lines,
  // rather than a read past the end of the views.
  w.current = 42;
  e = orv::chatwin::empty_state(w);
  EXPECT_EQ(e.title, "Nothing here yet");
  EXPECT_TRUE(e.subtitle.empty());
  EXPECT_TRUE(texts(w).empty());
}

TEST(PostTargets, TextsBecomeTheLinesTheirTargetsTake) {
  using orv::chatwin::compose_outgoing;
  using orv::chatwin::Outgoing;
  using orv::chatwin::PostTarget;
  struct Case {
    PostTarget target;
    std::string text;
    Outgoing out;
  };
  // A party text gets a leading ~ unless it already starts with @. A slash command typed in a
  // thread loses its partner and goes out as a command, while even an empty text keeps Bob as its
  // partner. Channel 5 puts its tag into the post and channel 3 puts none.
  const Case cases[] = {
      {std::uint8_t{1}, "hello", {"~hello", std::nullopt}},
      {std::uint8_t{1}, "@guild", {"@guild", std::nullopt}},
      {std::string("Bob"), "/trade Bob", {"/trade Bob", std::nullopt}},
      {std::string("Bob"), "hi", {"hi", std::string("Bob")}},
      {std::string("Bob"), "", {"", std::string("Bob")}},
      {std::uint8_t{5}, "wings", {"/post [#buying] wings", std::nullopt}},
      {std::uint8_t{3}, "", {"/post ", std::nullopt}},
      {std::uint8_t{0}, "plain", {"plain", std::nullopt}},
  };
  for (const Case& c : cases) EXPECT_EQ(compose_outgoing(c.target, c.text), c.out) << c.text;

  ChatWin w;
  w.post_channel = 4;
  EXPECT_EQ(orv::chatwin::view_post_target(w), PostTarget(std::uint8_t{4})) << "All takes the post channel";
  EXPECT_EQ(compose_outgoing(orv::chatwin::view_post_target(w), "vine gloves").text, "/post [#selling] vine gloves");
  // Channel 7 takes no posts, so the target falls back to the post channel, 4. An index past the
  // last view does the same below.
  orv::chatwin::select_view(w, *orv::chatwin::find_channel_view(w, 7));
  EXPECT_EQ(orv::chatwin::target_label(orv::chatwin::view_post_target(w)), "#selling") << "Announcements is no target";
  w.current = 99;
  EXPECT_EQ(orv::chatwin::view_post_target(w), PostTarget(std::uint8_t{4}));
  EXPECT_EQ(orv::chatwin::target_label(std::string("Mira")), "To Mira");
}

TEST(PostTargets, TagsNameTheirChannelWhateverTheWhiteSpaceAndOnlyPostsArePosts) {
  const std::string ideographic = "\xE3\x80\x80";  // U+3000
  struct Tag {
    std::string line, out;
  };
  // Short names become the full tag, and white space around the tag, U+3000 included, shrinks to
  // one space. #chatting disappears, since that channel has no tag. An unknown tag such as #trade
  // stays in the text as typed.
  const Tag tags[] = {
      {"/POST #Sell vine gloves", "/post [#selling] vine gloves"},
      {"/post  #sell boots", "/post [#selling] boots"},
      {"/post #sell  boots", "/post [#selling] boots"},
      {"/post " + ideographic + "#buy" + ideographic + ideographic + "wings", "/post [#buying] wings"},
      {"/post #lfp", "/post [#looking-for-party] "},
      {"/post #chatting hi", "/post hi"},
      {"/post #trade boots", "/post #trade boots"},
      {"/post hello", "/post hello"},
      {"/post\t#sell boots", "/post\t#sell boots"},  // the word wants a plain space after it
      {"/post #", "/post #"},
  };
  for (const Tag& t : tags) EXPECT_EQ(orv::chatwin::post_channel_tag(t.line), t.out) << t.line;

  struct Command {
    std::string text;
    bool post;
  };
  // Here a tab or U+3000 after the word is enough, unlike in post_channel_tag, where the tab
  // leaves the line unchanged. The word has to end there, so "/postman" is no post, and it has to
  // come first.
  const Command commands[] = {{"/post", true},        {"/Post hi", true}, {"/POST" + ideographic + "hi", true},
                              {"/post\thi", true},    {"/postman", false}, {"/posts", false},
                              {"/pos", false},        {" /post hi", false}};
  for (const Command& c : commands) EXPECT_EQ(orv::chatwin::is_post_command(c.text), c.post) << c.text;
  // Only the bare word counts, in either case. A space or a name after it makes it an ordinary
  // command.
  EXPECT_TRUE(orv::chatwin::is_social_slash_command("/PARTY"));
  EXPECT_FALSE(orv::chatwin::is_social_slash_command("/party "));
  EXPECT_FALSE(orv::chatwin::is_social_slash_command("/party Bob"));
}

TEST(PostTargets, WaitsOfPostsAndSavedMessages) {
  orv::test::ScopedEnv env;
  env.unset("ORV_POST_NOWAIT");
  const orv::chatwin::PostGate posted{100.0f};
  EXPECT_EQ(orv::chatwin::post_wait_left(posted, 104.2f), 6u);
  // Half a second left still shows as 1: the wait is rounded up, so it never reads 0 while a post
  // is blocked.
  EXPECT_EQ(orv::chatwin::post_wait_left(posted, 109.5f), 1u);
  EXPECT_FALSE(orv::chatwin::post_wait_left(posted, 110.0f));
  // A gate that has seen no post holds nothing back.
  EXPECT_FALSE(orv::chatwin::post_wait_left(orv::chatwin::PostGate{}, 100.0f));
  // Right after a saved post at 100.0, with the post wait at 9 s left.
  const orv::chatwin::PostGate recent{99.0f};
  // The third value is the time of the last saved message and the fourth is now. Saved messages
  // wait 4 s. A global post waits for the longer of that and the post wait, here 9 s, while a
  // party message only has the 4 s.
  EXPECT_EQ(orv::chatwin::send_wait(recent, std::uint8_t{3}, 100.0f, 100.0f), (orv::chatwin::Wait{true, 9}));
  EXPECT_EQ(orv::chatwin::send_wait(recent, std::uint8_t{1}, 100.0f, 100.0f), (orv::chatwin::Wait{true, 4}));
  EXPECT_FALSE(orv::chatwin::send_wait(recent, std::uint8_t{1}, 90.0f, 100.0f).wait);
  // As with ORV_PHONE, being set is enough, even to nothing. The same gate and time gave 6 s
  // above.
  env.set("ORV_POST_NOWAIT", "");
  EXPECT_FALSE(orv::chatwin::post_wait_left(posted, 104.2f));
}

}  // namespace
