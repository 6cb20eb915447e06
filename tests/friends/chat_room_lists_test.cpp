// The chat-room windows' side lists, titles and message lines.
#include "canvas/canvas.hpp"
#include "engine/core/world.hpp"
#include "friends/chat_room_lists.hpp"
#include "friends/messenger.hpp"
#include "ui/painter.hpp"
#include "ui/toolkit_fixture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace orv::friends {
namespace {

using canvas::Virt;
using toolkit_test::Toolkit;
using ui::Painter;

TEST(ChatRooms, ListsTitlesAndLines) {
  // 30 units are too few for a row and 44 hold two; 44 is also the height the list below is drawn
  // with.
  EXPECT_EQ(list_row_count(30), 0u);
  EXPECT_EQ(list_row_count(44), 2u);
  ChatRoom room;
  room.own_name = "me";
  room.room_name = "Hall";
  room.pane = "chat_room2";
  EXPECT_TRUE(chat_room_title(room).ends_with("Hall"));
  for (const char* n : {"me", "ann", "bob", "cid"}) room.members.push_back({n});
  // The title leaves out the player's own name and lists the others: up to three are written out,
  // and a fourth only adds the dots.
  EXPECT_TRUE(chat_room_title(room).ends_with("ann, bob, cid"));
  room.members.push_back({"dee"});
  EXPECT_TRUE(chat_room_title(room).ends_with("ann, bob, cid..."));

  std::vector<RoomMessage> messages = {{"old", false}, {"", true}, {"one two three four five six", true}};
  // 40 units wide: (40 - 10) / 0.8 = 37.5 units per line, a word or two each.
  const auto lines = room_chat_lines(messages, 40, 3);
  ASSERT_EQ(lines.size(), 3u);
  // The result runs from the newest line upwards, so the last piece of the last message comes
  // first and older pieces follow until three lines are filled.
  EXPECT_EQ(lines[0].first, "six");
  EXPECT_EQ(lines[1].first, "four five");
  EXPECT_TRUE(lines[0].second);
  EXPECT_EQ(room_chat_lines(messages, 400, 5).size(), 3u) << "an empty message is one empty line";
  EXPECT_TRUE(room_chat_lines(messages, 400, 0).empty());

  Toolkit t;
  static ChatRoom g_room;
  // The system's lambda captures nothing, so the room reaches it as a static.
  g_room = room;
  t.world().run_system([](engine::World& w) {
    Painter p = Painter::begin(w, {}, "chat_room2");
    friends_list_rows(p, 50, 44, 10, g_room, {{"ann", 4}, {"plain", std::nullopt}, {"cut", 6}}, 4, 300);
  });
  t.world().flush();
  // Three rows are offered and 44 units hold two, so the third is not drawn; the second has no id
  // and is plain text.
  EXPECT_THAT(t.pane_texts("chat_room2"), testing::UnorderedElementsAre("ann", "plain"));
  const auto clicks = t.with<FriendsClick>();
  ASSERT_EQ(clicks.size(), 1u) << "only rows with an id get a click area";
  const auto& record = t.world().get<FriendsClick>(clicks[0])->record;
  EXPECT_EQ(record[0], 26);
  EXPECT_EQ(record[1], 4);
  EXPECT_EQ(*t.world().get<Virt>(clicks[0]), Virt::from_rect(296, 52, 79, 13));
}

}  // namespace
}  // namespace orv::friends
