// The answers to the messenger's questions, Enter in its fields and the add-friend social action.
#include "friends/answers.hpp"
#include "friends/packets.hpp"
#include "friends_rig.hpp"
#include "ui/fields.hpp"
#include "ui/social.hpp"

#include <gtest/gtest.h>

namespace {

using namespace friends_test;

// Stands in for the player's click on a question: the tag names the question, the value says which
// case it was about, and the frame lets the messenger handle it.
void answer(FriendsRig& t, std::string_view tag, std::int32_t value, bool yes) {
  t.world().write(orv::ui::Answer{tag, value, static_cast<std::uint8_t>(yes ? 1 : 0)});
  t.frame();
}

// The value is the request's place in the list, counted from 0, so 1 is Bob. A place past the end
// and a tag of another feature send nothing. Requests are kept after an answer, as removing one
// would shift the numbers of questions still open.
TEST(MessengerAnswers, FriendRequestsAreAnsweredByTheirNumber) {
  FriendsRig t;
  t.server({with_name({0xC1, 0, 0xC2}, "Ann"), with_name({0xC1, 0, 0xC2}, "Bob")});
  (void)t.sent();
  answer(t, "friend_req", 1, true);
  answer(t, "friend_req", 1, false);
  answer(t, "friend_req", 2, true);
  answer(t, "other_feature", 0, true);
  // The second byte is the packet's length: four bytes and a name field of ten make 0x0E. The
  // fourth byte carries the answer, 1 for yes and 0 for no.
  EXPECT_EQ(t.sent(), (std::vector<Packet>{with_name({0xC1, 0x0E, 0xC2, 1}, "Bob"), with_name({0xC1, 0x0E, 0xC2, 0}, "Bob")}));
  EXPECT_EQ(t.seen().friend_requests.size(), 2u) << "the requests stay";

  t.messenger().pending_friend_deletion = "Ann";
  // A no leaves the remembered name in place, the first yes sends it and clears it, and the second
  // yes finds no name. One packet results from the three answers.
  answer(t, "friend_del", 0, false);
  answer(t, "friend_del", 0, true);
  answer(t, "friend_del", 0, true);
  EXPECT_EQ(t.sent(), (std::vector<Packet>{with_name({0xC1, 0x0D, 0xC3}, "Ann")}));
  EXPECT_TRUE(t.seen().friend_list.empty()) << "the list waits for the server";
}

// The server's side of the letter box: deleting id k takes the k-th letter and moves the later
// ones up, as the box's ids are positions.
struct RenumberingBox {
  std::vector<std::string> titles;
  std::vector<Packet> confirm(const std::vector<Packet>& sent) {
    std::vector<Packet> out;
    for (const Packet& p : sent) {
      if (p.size() != 6 || p[2] != 0xC8) continue;
      // The id is stored low byte first, so 07 00 is letter 7. Ids count from 1; a 0 or one past
      // the end removes nothing and gets no confirmation.
      const std::size_t k = p[4] | (p[5] << 8);
      if (k == 0 || k > titles.size()) continue;
      titles.erase(titles.begin() + static_cast<std::ptrdiff_t>(k - 1));
      out.push_back(Packet{0xC1, 0x06, 0xC8, 0x01, p[4], p[5]});
    }
    return out;
  }
};

// Deleting from the highest id down leaves the lower positions untouched. Going up, 2 would take
// L2 and move the rest, 5 would then take L6, and 7 would be past the six that remain.
TEST(MessengerAnswers, MarkedLettersGoHighestFirstSoARenumberingServerDeletesExactlyThem) {
  FriendsRig t;
  RenumberingBox box;
  for (std::uint16_t id = 1; id <= 8; ++id) {
    box.titles.push_back("L" + std::to_string(id));
    t.server({letter(id, "Ann", "2026-01-05 10:22", box.titles.back(), 1)});
  }
  t.messenger().marked_letters = {2, 5, 7};
  answer(t, "letter_del", 0, true);
  const std::vector<Packet> sent = t.sent();
  EXPECT_EQ(sent, (std::vector<Packet>{friends::delete_letter_packet(7), friends::delete_letter_packet(5),
                                       friends::delete_letter_packet(2)}));
  EXPECT_TRUE(t.seen().marked_letters.empty());
  const std::vector<Packet> confirmations = box.confirm(sent);
  // The client has to renumber its own letters after each confirmation just as the box does;
  // otherwise the next id would point at the wrong letter.
  for (const Packet& c : confirmations) t.server({c});
  std::vector<std::string> left;
  for (const auto& [id, l] : t.seen().letters) left.push_back(l.title);
  EXPECT_EQ(box.titles, (std::vector<std::string>{"L1", "L3", "L4", "L6", "L8"}));
  EXPECT_EQ(left, box.titles) << "the client follows the server's confirmations";
}

// Each yes acts on what is shown at that moment. With no letter text there is no id to delete, so
// the reading window merely closes.
TEST(MessengerAnswers, TheReadingWindowsDeleteTheWritingWindowsQuitAndRefusingChatsLeavesEveryRoom) {
  FriendsRig t;
  t.panes().open("letter_read", 100, 100, 250, 182);
  answer(t, "letter_del_one", 0, true);
  EXPECT_TRUE(t.sent().empty()) << "no letter text is shown";
  EXPECT_FALSE(t.world().resource<orv::ui::Panes>().is_open("letter_read"));
  t.messenger().shown_letter = {3, "text"};
  answer(t, "letter_del_one", 0, true);
  EXPECT_EQ(t.sent(), std::vector<Packet>{friends::delete_letter_packet(3)});
  t.panes().open("letter_write", 100, 100, 250, 268);
  answer(t, "letter_quit", 0, false);
  EXPECT_TRUE(t.world().resource<orv::ui::Panes>().is_open("letter_write"));
  answer(t, "letter_quit", 0, true);
  EXPECT_FALSE(t.world().resource<orv::ui::Panes>().is_open("letter_write"));

  t.server({room_answer(11, 1, "Ann"), room_answer(12, 2, "Bob")});
  // The window names are deliberately out of step with the rooms' places in the list, so closing
  // has to go by the name each room holds.
  t.messenger().rooms[0].window = "chat_room1";
  t.messenger().rooms[1].window = "chat_room4";
  t.panes().open("chat_room4", 120, 120, 250, 170);
  answer(t, "refuse_chat", 0, true);
  EXPECT_EQ(t.sent(), (std::vector<Packet>{Packet{0xC1, 0x04, 0xC4, 0x00}}));
  EXPECT_TRUE(t.seen().rooms.empty());
  EXPECT_TRUE(t.seen().refusing_chats);
  EXPECT_FALSE(t.world().resource<orv::ui::Panes>().is_open("chat_room4"));
  // The test holds the far end of each connection. Its receiver reports a disconnect only once the
  // client has dropped its sender, which proves that the room's connection was let go and not
  // merely taken off the list.
  for (const auto& ends : t.dialled->rooms) EXPECT_TRUE(ends->sent.recv().disconnected()) << "its connection ends";
}

TEST(MessengerSubmits, EnterMovesOnBreaksTheBodyAndAddsAFriend) {
  FriendsRig t;
  auto submit = [&](std::string pane, std::string key) {
    t.world().write(orv::ui::Submit{std::move(pane), std::move(key)});
    t.frame();
  };
  submit("letter_write", "to");
  EXPECT_EQ(t.world().resource<orv::ui::Fields>().focus, (orv::ui::FieldKey{"letter_write", "title"})) << "handed over";
  submit("letter_write", "title");
  EXPECT_EQ(t.world().resource<orv::ui::Fields>().focus, (orv::ui::FieldKey{"letter_write", "body"}));
  auto& fields = t.world().resource_mut<orv::ui::Fields>();
  // Enter adds a line break to the body as long as there is room: 998 characters become 999, and a
  // second Enter at 999 changes nothing.
  fields.set("letter_write", "body", std::string(998, 'a'));
  submit("letter_write", "body");
  EXPECT_EQ(t.world().resource<orv::ui::Fields>().get("letter_write", "body").size(), 999u);
  submit("letter_write", "body");
  EXPECT_EQ(t.world().resource<orv::ui::Fields>().get("letter_write", "body").size(), 999u) << "full";

  t.panes().open("friend_add", 0, 329, 150, 100);
  // A name of spaces is empty once trimmed: the window closes as if cancelled and no request is
  // sent.
  t.world().resource_mut<orv::ui::Fields>().set("friend_add", "name", "   ");
  submit("friend_add", "name");
  EXPECT_TRUE(t.sent().empty());
  EXPECT_FALSE(t.world().resource<orv::ui::Panes>().is_open("friend_add"));
  t.world().resource_mut<orv::ui::Fields>().set("friend_add", "name", " Ann ");
  submit("friend_add", "name");
  EXPECT_EQ(t.sent(), std::vector<Packet>{friends::add_friend_packet("Ann")});

  // The command window's and the chat's Friend.
  t.world().write(orv::ui::Social{orv::ui::SocialAction::Friend, "Rowan", 260});
  // Other features read the same message, so the messenger must pass over actions that are not
  // Friend. Only the first of the two gives a packet.
  t.world().write(orv::ui::Social{orv::ui::SocialAction::Trade, "Rowan", 260});
  t.frame();
  EXPECT_EQ(t.sent(), std::vector<Packet>{friends::add_friend_packet("Rowan")});
}

}  // namespace
