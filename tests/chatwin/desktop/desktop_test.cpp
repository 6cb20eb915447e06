// The desktop window: the view column's rows, the line list's rows (a speaker's run under one
// head, the pinned head), when the body is rebuilt, where the frame puts its controls, and what
// the clicks on its spots do.
#include "canvas/canvas.hpp"
#include "chatwin/desktop/body.hpp"
#include "chatwin/input/clicks.hpp"
#include "chatwin/desktop/column.hpp"
#include "chatwin/desktop/desktop_list.hpp"
#include "chatwin/desktop/frame.hpp"
#include "chatwin/desktop/text_fit.hpp"
#include "chatwin/hit.hpp"
#include "chatwin/input/pointer.hpp"
#include "chatwin/lines/search.hpp"
#include "chatwin/views.hpp"
#include "chatwin/chatwin_rig.hpp"
#include "engine/core/visibility.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/window/window.hpp"
#include "engine/ui/text.hpp"
#include "friends_core/messenger.hpp"
#include "ui/components.hpp"
#include "ui/painter.hpp"
#include "shell/test_env.hpp"
#include "support/log_capture.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace chatwin_test;
using orv::chatwin::ChatWin;
using orv::chatwin::ColumnRow;
using orv::chatwin::HitKind;
using orv::chatwin::ListRow;

// Flattens the column into plain text for comparing. A row for a view holds only an index into the
// window's views, so its label is looked up there; other rows, such as section heads and friends,
// carry their own text.
std::vector<std::string> column_labels(const ChatWin& w, const std::vector<orv::friends::Friend>& friends) {
  std::vector<std::string> out;
  for (const ColumnRow& r : orv::chatwin::column_rows(w.views, friends))
    out.push_back(r.kind == ColumnRow::Kind::View ? w.views[r.view].label : r.text);
  return out;
}

TEST(Column, SectionsAndOnlineFriendsFirst) {
  ChatWin w;
  // A new window has its fixed views and no heads for whispers or friends: a section without rows
  // is left out.
  EXPECT_EQ(column_labels(w, {}), (std::vector<std::string>{"Channels", "All", "General", "Announcements", "Party", "Guild", "System",
                                                            "Global", "#chatting", "#selling", "#buying", "#looking-for-party"}));
  // Offline's thread is opened before Mira's, yet it is expected below hers.
  orv::chatwin::open_whisper_thread(w, "Offline");
  orv::chatwin::open_whisper_thread(w, "Mira");
  // Status 255 means offline and 0 online, so mira has to move ahead of Zed although she is listed
  // after him.
  const std::vector<orv::friends::Friend> friends{{"Zed", 255}, {"mira", 0}};
  const auto labels = column_labels(w, friends);
  // "Channels" and its six views fill indices 0 to 6, so the whispers start at 7, between System
  // and Global.
  const std::vector<std::string> tail(labels.begin() + 7, labels.begin() + 10);
  EXPECT_EQ(tail, (std::vector<std::string>{"Whispers", "Mira", "Offline"}));
  EXPECT_EQ(std::vector<std::string>(labels.end() - 3, labels.end()), (std::vector<std::string>{"Friends", "mira", "Zed"}));
  // The count is written out up to 99; from 100 on the badge stops growing.
  EXPECT_EQ(orv::chatwin::badge_text(100), "99+");
  EXPECT_EQ(orv::chatwin::badge_text(99), "99");
}

// The column as drawn: whole rows only, down to 21 units above the body's bottom; rows scrolled
// off its top; an unread badge on every view but the shown one.
TEST(Column, DrawsTheRowsThatFitAndBadgesOnlyViewsNotShown) {
  struct Case {
    float height;
    std::uint64_t scroll;
    std::vector<std::string> views;  // the views' labels drawn, top first
  };
  // A row is 13 units high, so 100 units leave room for four. Unscrolled, the first of them is the
  // Channels head, which is no view and therefore missing from the list. A scroll of 2 passes that
  // head and All, and the four rows go to General through Guild. A scroll of 99 is beyond the last
  // row and draws none.
  const Case cases[] = {
      {100, 0, {"All", "General", "Announcements"}},  // rows at 21, 34, 47, 60; the next would end past 79
      {100, 2, {"General", "Announcements", "Party", "Guild"}},
      {340, 99, {}},
  };
  for (const Case& c : cases) {
    orv::test::ScopedEnv env;
    // The test expects the desktop layout, so a phone setting in the environment that runs the
    // tests must not leak in.
    env.unset("ORV_PHONE");
    Rig rig;
    rig.w.resource_mut<orv::ui::Panes>().open("chat_win", 8, 50, 480, c.height);
    rig.win().column_scroll = c.scroll;
    rig.win().current = 2;  // Announcements
    rig.win().views[2].unread = 7;
    rig.win().views[3].unread = 100;
    rig.run(orv::chatwin::draw_chat_body);
    // The height comes first in the pair so that sorting puts the tabs in order from the top; the
    // order in which a query yields entities says nothing about their place.
    std::vector<std::pair<float, std::string>> tabs;
    std::vector<std::string> texts;
    for (auto [e, h, rect] : rig.w.query<const orv::chatwin::Hit, const orv::canvas::Virt>())
      if (h.kind == HitKind::Tab) tabs.emplace_back(rect.y0, rig.win().views[static_cast<std::size_t>(h.value)].label);
    for (auto [e, part, text] : rig.w.query<const orv::ui::Part, const engine::Text>())
      if (part.pane == "chat_body") texts.push_back(text.text);
    std::sort(tabs.begin(), tabs.end());
    std::vector<std::string> labels;
    for (const auto& t : tabs) labels.push_back(t.second);
    EXPECT_EQ(labels, c.views) << c.height << " high, " << c.scroll << " scrolled";
    // Party's badge can be expected only where its row is drawn, which of the three cases is the
    // scroll of 2.
    const bool party_drawn = std::find(c.views.begin(), c.views.end(), "Party") != c.views.end();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "99+"), party_drawn ? 1 : 0) << "Party's 100 unread";
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "7"), 0) << "the shown view has no badge";
  }
}

// The list is built upwards from its newest line, so rows[0] is the bottom row. It is reversed
// here to let the expectations read from top to bottom.
std::vector<ListRow::Kind> kinds(const std::vector<ListRow>& rows) {
  std::vector<ListRow::Kind> out;
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) out.push_back(it->kind);  // top first
  return out;
}

TEST(LineList, ASpeakersRunSharesOneHeadWithin300Seconds) {
  using K = ListRow::Kind;
  struct Case {
    std::uint64_t first, second;
    std::vector<K> rows;
  };
  // 300 seconds apart still shares the head; at 301 a gap and a second head appear. The last pair
  // is far more than 300 apart but begins at time 0, and it still counts as one run.
  const Case cases[] = {
      {1000, 1300, {K::Head, K::Text, K::Text}},
      {1000, 1301, {K::Head, K::Text, K::Gap, K::Head, K::Text}},
      {0, 99999, {K::Head, K::Text, K::Text}},
  };
  for (const Case& c : cases) {
    ChatWin w;
    w.lines.push_back(line(0, "Bob", "one", c.first));
    // The other spelling of the name is deliberate: a run goes on whatever the letter case.
    w.lines.push_back(line(0, "bob", "two", c.second));
    // The lines are taken without a search, and the list is then laid out from the newest line (0
    // skipped) in a space 365 wide and 283 high.
    const auto shown = orv::chatwin::visible_lines(w, std::nullopt);
    EXPECT_EQ(kinds(orv::chatwin::list_rows(w, shown, 0, 365, 283)), c.rows) << c.first << " " << c.second;
  }
  ChatWin w;
  w.hero_name = "Hero";
  // Three kinds of line that take no speaker's head: one on channel 7, one sent by "[POST]" and
  // one on channel 8.
  w.lines.push_back(line(7, "Herald", "a siege at noon"));
  w.lines.push_back(line(0, "[POST]", "Ysolde: axes"));
  w.lines.push_back(line(8, "Hero", "own system line"));
  const auto rows = orv::chatwin::list_rows(w, orv::chatwin::visible_lines(w, std::nullopt), 0, 365, 283);
  EXPECT_EQ(kinds(rows), (std::vector<K>{K::Plain, K::Plain, K::Plain}));
  // rows[0] is the line pushed last, as the rows run from the bottom up. Its sender is the hero,
  // yet the channel keeps it from being styled as his own; the name can still be clicked.
  EXPECT_FALSE(rows[0].own) << "our own line on channel 8 is not ours";
  EXPECT_EQ(rows[0].click_sender, std::string("Hero"));
}

TEST(LineList, ScrolledIntoARunTheHeadStaysOnTop) {
  orv::test::LogCapture log;
  ChatWin w;
  for (int i = 0; i < 40; ++i) w.lines.push_back(line(0, "Bob", "line " + std::to_string(i), 1000 + static_cast<std::uint64_t>(i)));
  const auto shown = orv::chatwin::visible_lines(w, std::nullopt);
  const auto rows = orv::chatwin::list_rows(w, shown, 5, 365, 130);
  ASSERT_FALSE(rows.empty());
  // back() is the topmost row, so this is the head repeated at the upper edge to tell whose lines
  // these are.
  EXPECT_EQ(rows.back().kind, ListRow::Kind::Head);
  EXPECT_EQ(rows.back().text, "Bob");
  EXPECT_EQ(rows.front().text, "line 34") << "the newest five skipped";
  float height = 0;
  // The pinned head is counted too: it has to take its room from the text rows and not be added on
  // top of the given height.
  for (const ListRow& r : rows) height += r.height();
  EXPECT_LE(height, 130.0f);
  EXPECT_EQ(log.count("chat: pinned head Bob 12:00"), 1);
}

// The body's tests count redraws by the line that each one logs, so the capture has to exist
// before the first system runs.
struct Body : ::testing::Test {
  orv::test::ScopedEnv env;
  Rig rig;
  orv::test::LogCapture log;
  void SetUp() override {
    env.unset("ORV_PHONE");
    // The rig has no friend list of its own; the rebuild test edits this one to see the column
    // follow it.
    rig.w.init_resource<orv::friends::Messenger>();
    rig.w.init_resource<orv::actors::NameColors>();
  }
  int draws() { return log.count("chat: body drawn #"); }
};

TEST_F(Body, RebuildsOnlyWhenSomethingItShowsChanged) {
  // The state is marked as changed from the start, but with the window closed there is nowhere to
  // draw, so neither run may count.
  rig.run(orv::chatwin::draw_chat_body);  // dirty at start, the window closed
  rig.run(orv::chatwin::draw_chat_body);
  EXPECT_EQ(draws(), 0);
  rig.w.resource_mut<orv::ui::Panes>().open("chat_win", 8, 50, 480, 340);
  rig.run(orv::chatwin::draw_chat_body);
  // The second run finds nothing changed and must leave the body alone, which keeps the count at
  // one.
  rig.run(orv::chatwin::draw_chat_body);
  EXPECT_EQ(draws(), 1);
  rig.w.resource_mut<orv::friends::Messenger>().friend_list.push_back({"Mira", 0});
  rig.run(orv::chatwin::draw_chat_body);
  // The list keeps its length and only a status changes, so comparing the number of friends would
  // miss this.
  rig.w.resource_mut<orv::friends::Messenger>().friend_list[0].status = 255;  // she logs out
  rig.run(orv::chatwin::draw_chat_body);
  EXPECT_EQ(draws(), 3);
  // The pane moves by a single unit, 8 to 9; the body is placed in absolute positions, so it has
  // to be built again.
  rig.w.resource_mut<orv::ui::Panes>().open("chat_win", 9, 50, 480, 340);
  rig.run(orv::chatwin::draw_chat_body);
  EXPECT_EQ(draws(), 4);
  std::vector<std::string> texts;
  for (auto [e, part, text] : rig.w.query<const orv::ui::Part, const engine::Text>())
    if (part.pane == "chat_body") texts.push_back(text.text);
  for (const char* shown : {"Channels", "All", "#looking-for-party", "Friends", "Mira"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), shown), texts.end()) << "the rebuilt body lacks " << shown;
  rig.w.resource_mut<orv::ui::Panes>().close("chat_win");
  rig.run(orv::chatwin::draw_chat_body);
  std::size_t nodes = 0;
  // Counts what is left of the body after closing. Removing it is not a draw, so the counter stays
  // at four.
  for (auto [e, part] : rig.w.query<const orv::ui::Part>()) nodes += part.pane == "chat_body" ? 1 : 0;
  EXPECT_EQ(nodes, 0u) << "closing the window empties the body";
  EXPECT_EQ(draws(), 4);
}

// The search's matches are boxed with ASCII letters lower-cased only: a line the search finds
// through Unicode's lower case ("\u00c9P\u00c9E") gets no box, and "\u00e9P\u00e9e" gets one over
// the characters it covers, after the line's first word.
TEST_F(Body, TheSearchBoxesItsMatchesWithAsciiLettersInAnyCase) {
  rig.w.resource_mut<orv::ui::Panes>().open("chat_win", 8, 50, 480, 340);
  rig.win().lines.push_back(line(0, "Bob", "Une \u00c9P\u00c9E", 1000));
  // This line holds two matches for the search: one with a capital P, which is folded as an ASCII
  // letter, and one that equals the search as typed.
  rig.win().lines.push_back(line(0, "Bob", "Mon \u00e9P\u00e9e, ton \u00e9p\u00e9e", 1001));
  rig.win().find = "\u00e9p\u00e9e";
  rig.run(orv::chatwin::draw_chat_body);
  std::vector<std::string> texts;
  std::vector<orv::canvas::Virt> boxes;
  for (auto [e, part, text] : rig.w.query<const orv::ui::Part, const engine::Text>())
    if (part.pane == "chat_body") texts.push_back(text.text);
  // The match boxes are told from the body's other backgrounds by their colour, so a change of
  // that colour has to be made here as well.
  for (auto [e, part, back, rect] : rig.w.query<const orv::ui::Part, const engine::BackgroundColor, const orv::canvas::Virt>())
    if (part.pane == "chat_body" && back.color == engine::Color::srgba_u8(255, 220, 0, 90)) boxes.push_back(rect);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Une \u00c9P\u00c9E"), texts.end()) << "the search finds the line";
  ASSERT_EQ(boxes.size(), 2u) << "both on the newer line, none on the older";
  // Both boxes lie in the same row, hence on one line of text.
  EXPECT_FLOAT_EQ(boxes[0].y0, boxes[1].y0);
  // A query gives no order from left to right, and the checks below need the first match in
  // boxes[0].
  std::sort(boxes.begin(), boxes.end(), [](const auto& a, const auto& b) { return a.x0 < b.x0; });
  using orv::chatwin::small_width;
  // A box is the width of the matched text plus 2 units.
  EXPECT_FLOAT_EQ(boxes[0].width(), small_width("\u00e9P\u00e9e") + 2.0f);
  // The distance between the boxes is the width of everything from the start of the first match up
  // to the second. It is compared with a small tolerance because the float widths are added up
  // along different paths.
  EXPECT_NEAR(boxes[1].x0 - boxes[0].x0, small_width("\u00e9P\u00e9e, ton "), 1e-3f);
}

// The list's extras show only when they should: the "{unseen} new" marker (its click spot over
// its box) while scrolled up with unseen lines, the empty-state text only for a view without
// lines (not for one scrolled past them all), the post countdown only while it is shown.
TEST(LineList, TheMarkerTheEmptyTextAndTheCountdownShowOnlyWhenTheyShould) {
  struct Case {
    int lines;
    std::uint64_t scroll;
    std::uint32_t unseen;
    bool countdown;
    bool marker, empty;
  };
  // The first three cases show that the marker needs both conditions: scrolled up by 5 with 3
  // unseen shows it, while at the bottom, or with none unseen, it is gone. In the fourth the
  // scroll equals the number of lines, so no line is in sight, but the view has lines and must not
  // claim to be empty. Only the last has none.
  const Case cases[] = {
      {30, 5, 3, false, true, false}, {30, 0, 3, true, false, false}, {30, 5, 0, false, false, false},
      {3, 3, 0, false, false, false}, {0, 0, 0, true, false, true},
  };
  for (const Case& c : cases) {
    orv::test::ScopedEnv env;
    env.unset("ORV_PHONE");
    Rig rig;
    rig.w.resource_mut<orv::ui::Panes>().open("chat_win", 8, 50, 480, 340);
    for (int i = 0; i < c.lines; ++i) rig.win().lines.push_back(line(0, "Bob", "line " + std::to_string(i), 0));
    rig.win().scroll_lines = c.scroll;
    rig.win().unseen = c.unseen;
    rig.win().post_wait_shown = c.countdown;
    // The seconds are set in every case, so it is the flag alone that decides whether the
    // countdown appears.
    rig.win().post_wait_secs = 7;
    rig.run(orv::chatwin::draw_chat_body);
    std::vector<std::string> texts;
    for (auto [e, part, text] : rig.w.query<const orv::ui::Part, const engine::Text>())
      if (part.pane == "chat_body") texts.push_back(text.text);
    const auto shows = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
    // Stays empty when no click spot for new lines exists, so a spot left behind without its text
    // would be noticed too.
    std::optional<orv::canvas::Virt> marker;
    for (auto [e, h, rect] : rig.w.query<const orv::chatwin::Hit, const orv::canvas::Virt>())
      if (h.kind == HitKind::NewLines) marker = rect;
    const std::string what = std::to_string(c.lines) + " lines, " + std::to_string(c.scroll) + " up";
    EXPECT_EQ(shows("3 new"), c.marker) << what;
    EXPECT_EQ(marker.has_value(), c.marker) << what;
    EXPECT_EQ(shows("Nothing here yet."), c.empty) << what;
    EXPECT_EQ(shows("post in 7 s"), c.countdown) << what;
    if (marker) {
      // The list ends at 118 + 365 and 369: the box 3 units left of the scroll bar, 17 above.
      const float w = orv::chatwin::small_width("3 new") + 22.0f;
      // The list's right edge is 118 + 365 = 483; less 13 for the scroll bar that is 470, and 3
      // more puts the box's right edge at 467. It reaches from 352 down to 367, just above the
      // list's end at 369.
      EXPECT_EQ(*marker, orv::canvas::Virt::from_rect(118.0f + 365.0f - 13.0f - w - 3.0f, 352.0f, w, 15.0f)) << "over the box";
    }
  }
}

TEST_F(Body, TheFramePutsItsControlsWhereTheWindowIs) {
  rig.w.resource_mut<orv::ui::Panes>().open("chat_win", 8, 50, 480, 340);
  // Drawn twice with nothing changed in between; the log has to show the first time only.
  rig.run(orv::chatwin::draw_chat_frame);
  rig.run(orv::chatwin::draw_chat_frame);
  EXPECT_EQ(log.count("chat: frame drawn #1 at 8,50 480x340, opacity 100%"), 1);
  EXPECT_EQ(log.count("chat: frame drawn #"), 1) << "a still window is not drawn again";
  std::optional<orv::canvas::Virt> send, line;
  for (auto [e, h, rect] : rig.w.query<const orv::chatwin::Hit, const orv::canvas::Virt>())
    if (h.kind == HitKind::Send) send = rect;
  for (auto [e, box, rect] : rig.w.query<const orv::ui::FieldBox, const orv::canvas::Virt>())
    if (box.key == "line") line = rect;
  // Both rectangles must have been found before they are dereferenced.
  ASSERT_TRUE(send && line);
  // The window ends at 8 + 480 = 488 and 50 + 340 = 390. The button ends at 482 and 384, which is
  // 6 units inside on both sides.
  EXPECT_EQ(*send, orv::canvas::Virt::from_rect(441, 371, 41, 13));
  const float label = orv::chatwin::target_label_width(rig.w.resource<ChatWin>());
  EXPECT_EQ(label, 52.0f) << "General's label takes the least width";
  // The input line starts right after the target label: 19 + 52 puts it at 71.
  EXPECT_FLOAT_EQ(line->x0, 19.0f + label);
}

struct Clicks : ::testing::Test {
  Rig rig;
  // Plays one click: a spot that is already pressed is spawned, the handler runs once, and the
  // spot is removed so that the next run does not take it for another click.
  engine::Entity press(orv::chatwin::Hit h) {
    const engine::Entity e = rig.w.spawn(h, engine::Interaction::Pressed);
    rig.run(orv::chatwin::handle_window_clicks);
    rig.w.despawn(e);
    return e;
  }
};

TEST_F(Clicks, MuteTogglesWhateverTheLetterCase) {
  // The name is muted in capitals and clicked in small letters: the first press must find and
  // remove this entry and not add a second one.
  rig.log().ignored = {"BOB"};
  orv::chatwin::Hit mute = orv::chatwin::hit(HitKind::MenuEntry, 2);
  mute.name = "bob";
  press(mute);
  EXPECT_TRUE(rig.log().ignored.empty());
  press(mute);
  press(mute);
  EXPECT_TRUE(rig.log().ignored.empty()) << "twice: back to unmuted, never two entries";
  press(mute);
  // The last press mutes again, and the entry takes the spelling of the clicked name.
  EXPECT_EQ(rig.log().ignored, std::vector<std::string>{"bob"});
  EXPECT_TRUE(rig.win().save_needed);
}

TEST_F(Clicks, SwitchesTransparencyAndTheSendTarget) {
  // Channel 8 comes first on purpose. The first click takes it out, leaving {1}, and the second
  // appends it, so the result {1, 8} proves that both clicks did something.
  rig.log().hidden_channels = {8, 1};
  press(orv::chatwin::hit(HitKind::Channel, 8));
  press(orv::chatwin::hit(HitKind::Channel, 8));
  EXPECT_EQ(rig.log().hidden_channels, (std::vector<std::uint32_t>{1, 8}));
  std::vector<std::uint8_t> steps;
  // There are four steps, 0 to 3, and the fifth click shows the wrap from 3 back to 0 and on to 1.
  for (int i = 0; i < 5; ++i) {
    press(orv::chatwin::hit(HitKind::Transparency));
    steps.push_back(rig.w.resource<orv::chatwin::Place>().opacity_step);
  }
  EXPECT_EQ(steps, (std::vector<std::uint8_t>{1, 2, 3, 0, 1}));
  EXPECT_FALSE(std::filesystem::exists(rig.w.resource<orv::chatwin::Folder>().place_file())) << "no placement known, nothing written";
  std::vector<std::uint8_t> channels;
  // Each click moves the target to the next of seven channels, and the seventh click returns it to
  // 0.
  for (int i = 0; i < 7; ++i) {
    press(orv::chatwin::hit(HitKind::Target));
    channels.push_back(rig.win().post_channel);
  }
  EXPECT_EQ(channels, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 0}));
  // In a view that belongs to one channel, the same button moves on to the next view instead: from
  // Party, index 3, to Guild.
  orv::chatwin::select_view(rig.win(), 3);  // Party
  press(orv::chatwin::hit(HitKind::Target));
  EXPECT_EQ(rig.win().views[rig.win().current].label, "Guild");
}

TEST_F(Clicks, TheNameMenuOpensClosesAndInvitesOnlyWhoIsInView) {
  press(orv::chatwin::name_hit("Rowan", {10, 20}));
  ASSERT_EQ(rig.win().name_menu, std::string("Rowan"));
  // No spot is pressed this time, only the mouse button, which is how a click outside the menu
  // looks to the handler.
  rig.w.resource_mut<engine::ButtonInput<engine::MouseButton>>().press(engine::MouseButton::Left);
  rig.run(orv::chatwin::handle_window_clicks);
  EXPECT_FALSE(rig.win().name_menu) << "a left click elsewhere";
  // Entry 3 of the name menu invites. No actor named Rowan was spawned, so the click ends in a
  // notice and no message is written.
  orv::chatwin::Hit invite = orv::chatwin::hit(HitKind::MenuEntry, 3);
  invite.name = "Rowan";
  press(invite);
  EXPECT_TRUE(rig.messages<orv::ui::Social>().empty());
  ASSERT_FALSE(rig.log().notice_ring.empty());
  EXPECT_EQ(rig.log().notice_ring.back().text, "Rowan is not in view.");
  // Entry 1 adds a friend. That goes by name alone, so it works for the same absent player.
  orv::chatwin::Hit add = orv::chatwin::hit(HitKind::MenuEntry, 1);
  add.name = "Rowan";
  press(add);
  const auto socials = rig.messages<orv::ui::Social>();
  ASSERT_EQ(socials.size(), 1u);
  EXPECT_EQ(socials[0].action, orv::ui::SocialAction::Friend);
  EXPECT_EQ(socials[0].target, "Rowan");
}

TEST_F(Clicks, ARightClickOnANameOpensItsThreadAndTheLine) {
  // The spot is only hovered: a right click does not set Pressed on it, so the handler has to
  // combine the hover with the state of the mouse.
  rig.w.spawn(orv::chatwin::name_hit("Mira", {}), engine::Interaction::Hovered);
  auto& mouse = rig.w.resource_mut<engine::ButtonInput<engine::MouseButton>>();
  mouse.press(engine::MouseButton::Right);
  rig.run(orv::chatwin::handle_window_clicks);
  EXPECT_EQ(rig.win().views[rig.win().current].partner, "Mira");
  EXPECT_TRUE(rig.win().focus_line);
  EXPECT_FALSE(rig.win().name_menu);
  // The handler uses the click up, so that another system reading the mouse in the same frame does
  // not act on it again.
  EXPECT_FALSE(rig.w.resource<engine::ButtonInput<engine::MouseButton>>().just_pressed(engine::MouseButton::Right));
}

TEST_F(Clicks, ScrollStepsStayWithinTheView) {
  // With three lines the scroll may reach 2, which keeps the oldest line in sight. At the other
  // end a step down from 0 has to stay at 0, as the counter is unsigned and would wrap.
  for (int i = 0; i < 3; ++i) rig.win().lines.push_back(line(0, "R", "x"));
  press(orv::chatwin::hit(HitKind::Scroll, -1));
  EXPECT_EQ(rig.win().scroll_lines, 0u);
  for (int i = 0; i < 5; ++i) press(orv::chatwin::hit(HitKind::Scroll, 1));
  EXPECT_EQ(rig.win().scroll_lines, 2u);
}

// The desktop window under the pointer: the wheel scrolls the list two lines a notch or the view
// column a row, a press dragged over the list scrolls a line per 13 units; a tip shows while its
// spot is hovered, a face takes its pressed colour while its spot is pressed.
TEST(Pointer, WheelAndDragScrollTheListOrTheColumnTipsAndTints) {
  orv::test::ScopedEnv env;
  env.unset("ORV_PHONE");
  Rig rig;
  const engine::Entity w = rig.add_window(640, 480);
  rig.w.resource_mut<orv::ui::Panes>().open("chat_win", 8, 50, 480, 340);  // the list from 118, 87; the column from 13, 71
  for (int i = 0; i < 30; ++i) rig.win().lines.push_back(line(0, "Bob", "line " + std::to_string(i), 0));
  // Twenty threads make the column longer than the window, so that it has rows to scroll to.
  for (int i = 0; i < 20; ++i) orv::chatwin::open_whisper_thread(rig.win(), "P" + std::to_string(i));
  // Goes back to All, whichever view the opened threads left current, because Bob's 30 lines are
  // the ones to be scrolled.
  orv::chatwin::select_view(rig.win(), 0);
  auto& mouse = rig.w.resource_mut<engine::ButtonInput<engine::MouseButton>>();
  // Plays one frame with the cursor at the given place and, if asked, one notch of the wheel.
  // Afterwards the message updates age the wheel event out, so that the next frame does not scroll
  // by it again, and clear() ends the "just pressed" state while a held button stays held, which a
  // drag over several frames needs.
  const auto at = [&](float x, float y, float wheel = 0.0f) {
    rig.w.get_mut<engine::Window>(w)->cursor_position = glm::vec2(x, y);
    if (wheel != 0.0f) rig.w.write(engine::MouseWheel{engine::MouseScrollUnit::Line, 0.0f, wheel, w});
    rig.run(orv::chatwin::scroll_chat_by_pointer);
    rig.w.update_messages();
    rig.w.update_messages();
    mouse.clear();
  };
  at(300, 200, 1.0f);
  EXPECT_EQ(rig.win().scroll_lines, 2u);
  at(300, 200, -1.0f);
  EXPECT_EQ(rig.win().scroll_lines, 0u);
  // x = 60 lies over the column, which starts at 13, and left of the list at 118, so the same
  // wheel now moves the column.
  at(60, 200, -1.0f);
  EXPECT_EQ(rig.win().column_scroll, 1u) << "the column a row down";
  at(60, 200, 1.0f);
  // One notch more than was scrolled down, to run into the upper end; the list must not pick up
  // what the column cannot use.
  at(60, 200, 1.0f);
  EXPECT_EQ(rig.win().column_scroll, 0u) << "never above its first row";
  EXPECT_EQ(rig.win().scroll_lines, 0u);
  mouse.press(engine::MouseButton::Left);
  at(300, 200);
  at(300, 230);
  // 30 / 13 gives two whole lines, and the 4 units over do not make a third.
  EXPECT_EQ(rig.win().scroll_lines, 2u) << "30 units dragged: two lines";
  mouse.release(engine::MouseButton::Left);
  // Another 30 units with the button up; a drag still running would add lines here.
  at(300, 260);
  EXPECT_EQ(rig.win().scroll_lines, 2u) << "released: the drag is over";

  const orv::chatwin::Hit send = orv::chatwin::hit(HitKind::Send);
  const engine::Entity spot = rig.w.spawn(send, engine::Interaction::Hovered);
  // The tip and the face refer to the spot by an equal Hit value and not by its entity, so all
  // three are made from the same `send`.
  const engine::Entity tip = rig.w.spawn(orv::chatwin::TipFor{send}, engine::Visibility::Hidden);
  const engine::Color idle = engine::colors::white, pressed = engine::Color::linear_rgba(1, 0, 0, 1);
  const engine::Entity face = rig.w.spawn(orv::chatwin::Face{send, idle, pressed}, engine::BackgroundColor{idle});
  rig.run(orv::chatwin::show_chat_tips);
  rig.run(orv::chatwin::tint_pressed_parts);
  // Checks only that the tip is no longer hidden, since more than one value of Visibility can show
  // it.
  EXPECT_NE(*rig.w.get<engine::Visibility>(tip), engine::Visibility::Hidden);
  EXPECT_EQ(rig.w.get<engine::BackgroundColor>(face)->color, idle) << "hovered with the mouse: not pressed";
  *rig.w.get_mut<engine::Interaction>(spot) = engine::Interaction::Pressed;
  rig.run(orv::chatwin::tint_pressed_parts);
  EXPECT_EQ(rig.w.get<engine::BackgroundColor>(face)->color, pressed);
  *rig.w.get_mut<engine::Interaction>(spot) = engine::Interaction::None;
  // Once the pointer has left, both systems have to undo their change by themselves: the tip hides
  // and the face returns to its idle colour.
  rig.run(orv::chatwin::show_chat_tips);
  rig.run(orv::chatwin::tint_pressed_parts);
  EXPECT_EQ(*rig.w.get<engine::Visibility>(tip), engine::Visibility::Hidden);
  EXPECT_EQ(rig.w.get<engine::BackgroundColor>(face)->color, idle);
}

// The phone sheet scrolls by its own gestures and shows no tips.
TEST(Pointer, OnThePhoneNoTipShowsAndTheWheelLeavesTheList) {
  orv::test::ScopedEnv env;
  env.set("ORV_PHONE", "");
  Rig rig;
  const engine::Entity w = rig.add_window(640, 480);
  rig.w.resource_mut<orv::ui::Panes>().open("chat_win", 8, 50, 480, 340);
  for (int i = 0; i < 30; ++i) rig.win().lines.push_back(line(0, "Bob", "line " + std::to_string(i), 0));
  rig.w.get_mut<engine::Window>(w)->cursor_position = glm::vec2(300, 200);
  // The same notch over the same place scrolls the desktop list by two lines.
  rig.w.write(engine::MouseWheel{engine::MouseScrollUnit::Line, 0.0f, 1.0f, w});
  rig.run(orv::chatwin::scroll_chat_by_pointer);
  EXPECT_EQ(rig.win().scroll_lines, 0u);
  const orv::chatwin::Hit send = orv::chatwin::hit(HitKind::Send);
  rig.w.spawn(send, engine::Interaction::Hovered);
  // The tip starts out visible, so finding it hidden proves that the system hid it and did not
  // merely leave it alone.
  const engine::Entity tip = rig.w.spawn(orv::chatwin::TipFor{send}, engine::Visibility::Inherited);
  rig.run(orv::chatwin::show_chat_tips);
  EXPECT_EQ(*rig.w.get<engine::Visibility>(tip), engine::Visibility::Hidden);
}

}  // namespace
