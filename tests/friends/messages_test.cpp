// The server's messenger packets: how each reads, and what the messenger does with them.
#include "friends/messages.hpp"
#include "friends/packets.hpp"
#include "friends_rig.hpp"
#include "support/log_capture.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace {

using namespace friends_test;
using friends::parse_messenger_packet;
using orv::canvas::Virt;

TEST(MessengerPackets, ShortOrUnlistedPacketsReadAsNothingAndPartialListsKeepWholeEntries) {
  Packet list = friend_list(0, 50, {{"Ann", 0}, {"Bob", 3}});
  list[6] = 3;  // promises a third entry that is not there
  const auto read = parse_messenger_packet(list);
  ASSERT_TRUE(read);
  // An entry takes 11 bytes, 10 of name and one of state, so the 29 bytes hold the 7-byte head and
  // two whole entries, whatever the count byte says.
  const auto& friends = *std::get<friends::FriendListPacket>(*read).friends;
  ASSERT_EQ(friends.size(), 2u);
  EXPECT_EQ(friends[1], (friends::Friend{"Bob", 3}));
  Packet bare = friend_list(0, 40, {});
  // Six bytes end before the count, so the list is absent (nullopt), which is told apart from a
  // list that is there and empty.
  bare.resize(6);
  EXPECT_EQ(std::get<friends::FriendListPacket>(*parse_messenger_packet(bare)).friends, std::nullopt);

  const Packet added = with_name({0xC1, 0, 0xC1, 0x01}, "Ann", {7});
  EXPECT_TRUE(parse_messenger_packet(added));
  EXPECT_FALSE(parse_messenger_packet(Packet(added.begin(), added.end() - 1))) << "14 bytes: no state byte";
  EXPECT_FALSE(parse_messenger_packet(with_name({0xC1, 0, 0xC1, 0x07}, "Ann", {7}))) << "sub code above 6";
  EXPECT_FALSE(parse_messenger_packet(Packet{0xC1, 0x04, 0xC8, 0x02}));
  EXPECT_EQ(std::get<friends::MessengerRefusal>(*parse_messenger_packet(Packet{0xC1, 0x04, 0xC8, 0x00})).text, 1055u);

  // The text stops at the shown-slots marker; a packet shorter than 50 bytes carries none.
  const auto text = parse_messenger_packet(letter_text(4, "Hello\x1fs:12,13"));
  EXPECT_EQ(std::get<friends::LetterText>(*text), (friends::LetterText{4, "Hello"}));
  Packet short_text = letter_text(4, "x");
  short_text.resize(49);
  EXPECT_EQ(std::get<friends::LetterText>(*parse_messenger_packet(short_text)).text, std::nullopt);

  // Shown items: slot, flag, then an item record (5 bytes, none of the optional ones) when held.
  Packet shows{0xC1, 0, 0xF3, 0xE1, 3, 0, 2, 12, 1, 0x00, 0x05, 3, 20, 0x00, 40, 0};
  // The 16 bytes are the 4-byte head, letter 3, a count of 2, then slot 12 with its 5-byte record
  // and slot 40 with nothing. The length byte is set by hand because the reader goes by it below.
  shows[1] = static_cast<std::uint8_t>(shows.size());
  const auto items = std::get<friends::LetterShows>(*parse_messenger_packet(shows));
  ASSERT_EQ(items.items.size(), 2u);
  EXPECT_TRUE(items.items[0].still_with);
  EXPECT_TRUE(items.items[0].item);
  EXPECT_EQ(items.items[1], (friends::ShownItem{std::nullopt, 40, false}));
  // Unlike the friend list, a list of shown items that breaks off is refused whole. A length of 15
  // ends before the last flag even though that byte arrived, and 17 claims more than the 16 there
  // are.
  Packet cut = shows;
  cut[1] = static_cast<std::uint8_t>(cut.size() - 1);  // the last entry's flag byte falls outside
  EXPECT_FALSE(parse_messenger_packet(cut));
  cut[1] = static_cast<std::uint8_t>(cut.size() + 1);  // longer than what arrived
  EXPECT_FALSE(parse_messenger_packet(cut));
}

TEST(MessengerPackets, SentPacketsHoldTheirNamesAndNumbers) {
  EXPECT_EQ(friends::add_friend_packet("Ann"), with_name({0xC1, 0, 0xC1}, "Ann"));
  const Packet ten = friends::add_friend_packet("Abcdefghij");
  EXPECT_EQ(ten.size(), 13u);
  EXPECT_EQ(ten.back(), 'j') << "a name of exactly 10 bytes has no NUL";
  // A name past 10 bytes is cut before a character, never inside one.
  const Packet cut = friends::add_friend_packet("Abcdefghi\xc3\xa9");
  // Nine letters and a two-byte character make 11 bytes; the character doesn't fit whole into the
  // one place left, so that byte stays zero.
  EXPECT_EQ(cut[12], 0);
  EXPECT_EQ(cut[11], 'i');
  // An invitation carries its two numbers high byte first, while the letter packets below carry
  // theirs low byte first: 0x0107 goes out as 07 01.
  EXPECT_EQ(friends::invite_packet("Bo", 0x0102, 0x0A0B0C0D),
            with_name({0xC1, 0, 0xCB}, "Bo", {0x01, 0x02, 0x0A, 0x0B, 0x0C, 0x0D}));
  EXPECT_EQ(friends::delete_letter_packet(0x0107), (Packet{0xC1, 0x06, 0xC8, 0x00, 0x07, 0x01}));
  EXPECT_EQ(friends::read_letter_packet(3), (Packet{0xC1, 0x06, 0xC7, 0x00, 0x03, 0x00}));
}

TEST(MessengerPackets, TheLetterKeepsBodyAndSuffixWithin999Bytes) {
  const std::uint8_t shown[] = {12, 20};
  EXPECT_EQ(friends::show_slot_suffix(shown), "\x1fs:12,20");
  // The suffix is kept whole and the body gives way: 999 less the suffix's 8 bytes leaves 991 of
  // the 999 letters. With 82 bytes ahead of the text the packet has 1081.
  const Packet p = friends::build_letter_packet(5, "Tom", "Hi", std::string(999, 'a'), shown);
  ASSERT_EQ(p.size(), 1081u);
  EXPECT_EQ((p[1] << 8) | p[2], 1081);
  EXPECT_EQ(p[3], 0xC5);
  EXPECT_EQ(p[4], 5);
  EXPECT_EQ(p[78], 0x8F);
  EXPECT_EQ(p[79], 0x02);
  EXPECT_EQ(p[80] | (p[81] << 8), 999);
  EXPECT_EQ(std::string(p.begin() + 82 + 991, p.end()), "\x1fs:12,20");
  // A two-byte character across the limit goes whole.
  const Packet edge = friends::build_letter_packet(1, "Tom", "Hi", std::string(990, 'a') + "\xc3\xa9", shown);
  // 990 letters and the two-byte character would be 992, one past the 991 the suffix leaves, so
  // the character is dropped and not split.
  EXPECT_EQ(edge[80] | (edge[81] << 8), 990 + 8);
  EXPECT_EQ(friends::room_line_text(std::string(200, 'x')).size(), 149u);
  std::string wide;
  for (int i = 0; i < 149; ++i) wide += "\xe2\x82\xac";  // 149 three-byte characters
  // A room line has two limits. Plain letters stop at 149 characters; here the bytes run out
  // first, since 83 characters take 249 bytes and one more would take 252.
  EXPECT_EQ(friends::room_line_text(wide).size(), 249u) << "83 characters";
}

TEST(MessengerMessages, TheFriendListFollowsTheServer) {
  FriendsRig t;
  t.server({friend_list(2, 50, {{"Ann", 0}, {"Bob", 255}})});
  EXPECT_EQ(t.seen().letter_box_size, 50);
  EXPECT_EQ(t.seen().friend_list.size(), 2u);
  EXPECT_EQ(t.notices().back(), "2 of 50 letters");
  // Bob is asked for twice so that one state packet has to clear both entries.
  t.messenger().asked_chats = {"Bob", "Cid", "Bob"};
  // The selection is an index into the list: once Ann at 0 is deleted it would point at Bob, so it
  // is dropped.
  t.messenger().selected_friend = 0;
  // All five packets are read in one frame, in this order. The state for a name not on the list
  // changes nothing.
  t.server({with_name({0xC1, 0, 0xC1, 1}, "Cid", {5}), with_name({0xC1, 0, 0xC1, 1}, "Cid", {5}),
            with_name({0xC1, 0, 0xC4}, "Bob", {3}), with_name({0xC1, 0, 0xC4}, "Nobody", {3}),
            with_name({0xC1, 0, 0xC3, 1}, "Ann")});
  const auto& list = t.seen().friend_list;
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], (friends::Friend{"Bob", 3}));
  EXPECT_EQ(list[1], (friends::Friend{"Cid", 5})) << "a repeated add adds nothing";
  EXPECT_EQ(t.seen().asked_chats, std::vector<std::string>{"Cid"}) << "an online state clears the asked chats";
  EXPECT_FALSE(t.seen().selected_friend);
  EXPECT_EQ(t.notices().back(), "t1075");

  // A refused add (sub code 0) has no state byte and still reads at 14 bytes, unlike the granted
  // one.
  t.server({with_name({0xC1, 0, 0xC1, 0}, "Dee"), Packet{0xC1, 0x04, 0xC3, 0x00}});
  EXPECT_EQ(t.boxes(), (std::vector<std::string>{"Dee t1047", "t1052"}));
}

TEST(MessengerMessages, AFriendRequestOpensTheWindowUnlessOpenAndAsks) {
  FriendsRig t;
  t.server({with_name({0xC1, 0, 0xC2}, "Ann")});
  EXPECT_EQ(t.world().resource<orv::ui::Panes>().rect_of("friends"), Virt::from_rect(390, 259, 250, 170));
  {
    // The handler works on a scene of three plain objects, so it is called here without a world or
    // a frame. The first request opens the window and sets the mark; the mark is cleared by hand
    // to show that the second request leaves it alone.
    friends::Messenger m;
    orv::ui::Panes panes;
    orv::ui::Asks asks;
    friends::MessengerScene scene{m, panes, asks};
    friends::apply_messenger_packet(scene, friends::FriendAsks{"Cid"});
    EXPECT_TRUE(m.opened_by_request);
    m.opened_by_request = false;
    friends::apply_messenger_packet(scene, friends::FriendAsks{"Dee"});
    EXPECT_FALSE(m.opened_by_request) << "the window was open already";
  }
  const auto& queue = t.world().resource<orv::ui::Asks>().queue;
  ASSERT_EQ(queue.size(), 1u);
  EXPECT_EQ(queue[0].text, "Ann t1051");
  EXPECT_EQ(queue[0].id, "friend_req");
  EXPECT_EQ(queue[0].value, 0);
  EXPECT_TRUE(queue[0].two_buttons);
  EXPECT_EQ(t.seen().friend_requests, (std::vector<std::string>{"Ann"}));
}

// Fault mended: requests from many names queued one modal box each, and the list of requests only
// grew. One question is up at a time, saying how many wait behind it; at most 20 wait, and a name
// asked or waiting asks once. Answering asks the next.
TEST(MessengerMessages, AFloodOfRequestsAsksOneAtATimeAndSaysHowManyWait) {
  FriendsRig t;
  const auto name = [](int i) { return fmt::format("N{:02}", i); };
  const auto request = [](std::string_view who) { return with_name({0xC1, 0, 0xC2}, who); };
  for (int i = 0; i < 30; ++i) t.world().write(orv::net::NetEvent{orv::net::Raw{request(name(i))}});
  t.server({request("N00"), request("N05")});
  EXPECT_EQ(t.boxes(), std::vector<std::string>{"N00 t1051\n20 more requests wait"});
  // N00 is asked, N01 to N20 wait and N21 to N29 find no place; the repeated N00 and N05 add
  // nothing.
  ASSERT_EQ(t.seen().friend_requests.size(), 21u) << "the first and the 20 that wait";
  EXPECT_EQ(t.seen().friend_requests.back(), "N20");
  (void)t.sent();

  // The answer goes to the name asked, and the next is asked with one fewer waiting.
  t.asks().answer(t.world(), 1);
  t.frame();
  EXPECT_EQ(t.sent(), std::vector<Packet>{with_name({0xC1, 0x0E, 0xC2, 1}, "N00")});
  ASSERT_EQ(t.asks().queue.size(), 1u);
  EXPECT_EQ(t.asks().queue[0].text, "N01 t1051\n19 more requests wait");
  EXPECT_EQ(t.asks().queue[0].value, 1);
  // A new name takes the free place, and the box up says so.
  t.server({request("N99"), request("N98")});
  // 19 waited, so N99 is the twentieth and N98 is turned away.
  EXPECT_EQ(t.boxes(), std::vector<std::string>{"N01 t1051\n20 more requests wait"});

  // The names still to be answered, in order: N01 in the box, N02 to N20 behind it and N99 last,
  // 21 in all.
  std::vector<Packet> refusals;
  for (int i = 1; i <= 20; ++i) refusals.push_back(with_name({0xC1, 0x0E, 0xC2, 0}, name(i)));
  refusals.push_back(with_name({0xC1, 0x0E, 0xC2, 0}, "N99"));
  std::vector<std::string> last_boxes;
  for (std::size_t i = 0; i < refusals.size(); ++i) {
    // Taken before the last answer but one, when N20 is asked and N99 alone waits, to see the
    // singular wording.
    if (i == refusals.size() - 2) last_boxes = t.boxes();
    t.asks().answer(t.world(), 0);
    t.frame();
  }
  EXPECT_EQ(last_boxes, std::vector<std::string>{"N20 t1051\n1 more request waits"});
  EXPECT_EQ(t.sent(), refusals);
  EXPECT_TRUE(t.boxes().empty());
  EXPECT_TRUE(t.seen().waiting_requests.empty());
}

TEST(MessengerMessages, LettersArriveAreReadAndDeletedWithTheIdsAboveMovingDown) {
  FriendsRig t;
  orv::test::LogCapture log;
  t.server({friend_list(0, 5, {})});
  for (std::uint16_t id = 1; id <= 5; ++id) t.server({letter(id, "Ann", "2026-01-05 10:22", "T" + std::to_string(id), 1)});
  EXPECT_EQ(t.seen().new_letter_flag, 0u);
  // Letter 5 is taken away so that it can arrive a second time, now with state 2, which raises the
  // new-letter flag that state 1 left alone.
  t.messenger().letters.erase(5);
  t.frame();
  t.server({letter(5, "Ann", "2026-01-05 10:22", "T5", 2)});
  EXPECT_EQ(t.seen().new_letter_flag, 1u);
  EXPECT_GT(t.seen().new_letter_time, 0.0f);
  EXPECT_EQ(t.notices(), (std::vector<std::string>{"t1062", "t1073"})) << "the fifth letter fills a box of five";
  EXPECT_EQ(log.count("friends: letter 5 from Ann (2 bytes) state 2"), 1);

  t.server({letter_text(4, "Dear Hero")});
  EXPECT_TRUE(t.seen().letters.at(4).read);
  EXPECT_EQ(t.seen().shown_letter, (friends::ShownLetter{4, "Dear Hero"}));
  EXPECT_EQ(t.world().resource<orv::ui::Panes>().rect_of("letter_read"), Virt::from_rect(100, 100, 250, 182));
  EXPECT_EQ(log.count("friends: read 4: (9 bytes)"), 1) << "the text's byte count in its place";

  t.messenger().selected_letter = 5;
  t.messenger().marked_letters = {2, 3, 5};
  // The server deletes letter 3, and the numbers above it move down by one wherever they are kept:
  // letters 4 and 5 become 3 and 4, the marks {2, 3, 5} become {2, 4}, the selection 5 becomes 4
  // and the shown letter 4 becomes 3.
  t.server({Packet{0xC1, 0x06, 0xC8, 0x01, 0x03, 0x00}});
  std::vector<std::string> titles;
  for (const auto& [id, l] : t.seen().letters) titles.push_back(std::to_string(id) + l.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"1T1", "2T2", "3T4", "4T5"}));
  EXPECT_EQ(t.seen().marked_letters, (std::set<std::uint16_t>{2, 4}));
  EXPECT_EQ(t.seen().selected_letter, 4);
  EXPECT_EQ(t.seen().shown_letter, (friends::ShownLetter{3, "Dear Hero"}));
  // The same packet now means another letter: number 3 is the one that was 4 before, whose text is
  // on show.
  t.server({Packet{0xC1, 0x06, 0xC8, 0x01, 0x03, 0x00}});
  EXPECT_FALSE(t.seen().shown_letter.text) << "the shown letter itself went";
}

TEST(MessengerMessages, TheReadingWindowWidensForTheStaffAndMovesIn) {
  FriendsRig t;
  // The sender has to match the staff's name in full to get the wide window; with one letter more
  // it is an ordinary letter.
  t.server({letter(1, "Tarn Team", "", "News", 1), letter(2, "Tarn Teams", "", "Fake", 1)});
  t.panes().open("letter_read", 500, 300, 250, 182);
  t.server({letter_text(1, "Welcome")});
  // Widened to 370 at x 500 the window would pass the right edge, so it moves to 640 - 370 = 270,
  // and up to 429 - 182 = 247.
  EXPECT_EQ(t.world().resource<orv::ui::Panes>().rect_of("letter_read"), Virt::from_rect(270, 247, 370, 182));
  t.panes().open("letter_read", 10, 20, 370, 182);
  t.server({letter_text(1, "Welcome")});
  EXPECT_EQ(t.world().resource<orv::ui::Panes>().rect_of("letter_read"), Virt::from_rect(10, 20, 370, 182));
  t.server({letter_text(2, "Hi")});
  EXPECT_EQ(t.world().resource<orv::ui::Panes>().rect_of("letter_read")->width(), 250.0f) << "not exactly the staff";

  // Items shown with the letter being read make it taller; for another letter they only wait.
  Packet shows{0xC1, 0, 0xF3, 0xE1, 2, 0, 1, 12, 0};
  shows[1] = static_cast<std::uint8_t>(shows.size());
  t.server({shows});
  EXPECT_EQ(t.world().resource<orv::ui::Panes>().rect_of("letter_read"), Virt::from_rect(10, 20, 250, 234));
  // Byte 4 is the low byte of the letter number: the items now belong to letter 1 while letter 2
  // is being read, so they are stored and the height stays 182.
  shows[4] = 1;
  t.panes().open("letter_read", 10, 300, 250, 182);
  t.server({shows});
  EXPECT_EQ(t.world().resource<orv::ui::Panes>().rect_of("letter_read")->height(), 182.0f);
  EXPECT_EQ(t.seen().shown_items.letter, 1);
  t.server({letter_text(2, "Hi")});
  EXPECT_FALSE(t.seen().shown_items.items) << "another letter's text drops them";
}

TEST(MessengerMessages, LetterSendResults) {
  FriendsRig t;
  t.panes().open("letter_write", 100, 100, 250, 268);
  t.server({Packet{0xC1, 0x04, 0xC5, 0x01}});
  EXPECT_FALSE(t.world().resource<orv::ui::Panes>().is_open("letter_write"));
  EXPECT_EQ(t.notices().back(), "t1046 1000");
  t.server({Packet{0xC1, 0x04, 0xC5, 0x02}, Packet{0xC1, 0x04, 0xC5, 0x07}, Packet{0xC1, 0x04, 0xC5, 0x09}});
  EXPECT_EQ(t.boxes(), (std::vector<std::string>{"t1061", "t423", "t1053"}));
}

}  // namespace
