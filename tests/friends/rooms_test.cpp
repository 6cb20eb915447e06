// The chat rooms: the room answers and their windows and places, invitations, showing, hiding and
// leaving, the lines said, and the events of the rooms' connections.
#include "friends/letter_windows.hpp"
#include "friends/room_events.hpp"
#include "friends/rooms.hpp"
#include "friends_rig.hpp"
#include "net/chat_room.hpp"
#include "net/config.hpp"
#include "support/log_capture.hpp"
#include "ui/fields.hpp"

#include "engine/render/scene/camera.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

using namespace friends_test;
using orv::canvas::Virt;
using orv::net::ChatRoomEvent;

// Handed straight to say_in_room; lines typed in the field go out under the key of the net
// configuration instead.
constexpr orv::net::LoginKey kKey{0x11, 0x22, 0x33};

// The index counts connections in the order they were dialled, not room numbers or windows. A send
// fails once the game has let its end go; ASSERT then leaves this helper but not the calling test.
void send_event(FriendsRig& t, std::size_t room, ChatRoomEvent e) {
  ASSERT_TRUE(t.dialled->rooms[room]->events.send(std::move(e)));
}

TEST(ChatRooms, AGrantedAnswerConnectsAtTheGameServersHostAndOpensTheFirstFreeWindow) {
  FriendsRig t;
  t.messenger().asked_chats = {"Ann", "Bob"};
  // The two lists do different work: asked_chats holds the asks still waiting for an answer,
  // asked_by_player decides whether a granted room may take the keyboard.
  t.messenger().asked_by_player = {"Ann", "Bob", "Cid"};
  t.server({room_answer(7, 4242, "Ann")});
  ASSERT_EQ(t.dialled->rooms.size(), 1u);
  EXPECT_EQ(t.dialled->rooms[0]->dial.host, "127.0.0.1") << "not the address the answer names";
  EXPECT_EQ(t.dialled->rooms[0]->dial.room, 7);
  EXPECT_EQ(t.dialled->rooms[0]->dial.ticket, 4242u);
  ASSERT_EQ(t.seen().rooms.size(), 1u);
  const friends::ChatRoom& room = t.seen().rooms[0];
  EXPECT_EQ(room.window, "chat_room0");
  EXPECT_EQ(room.partner, "Ann");
  EXPECT_EQ(room.own_name, "Hero");
  EXPECT_EQ(t.world().resource<orv::ui::Panes>().rect_of("chat_room0"), Virt::from_rect(100, 100, 250, 170));
  EXPECT_EQ(t.seen().asked_chats, std::vector<std::string>{"Bob"});

  // Three answers in one frame: Bob's is granted and takes the second window, while results 2 and
  // 5 put up a box each.
  t.server({room_answer(8, 1, "Bob"), room_answer(9, 1, "Cid", 2), room_answer(9, 1, "Dee", 5)});
  EXPECT_EQ(t.world().resource<orv::ui::Panes>().rect_of("chat_room1"), Virt::from_rect(120, 120, 250, 170));
  EXPECT_EQ(t.world().resource<orv::ui::Fields>().focus, (orv::ui::FieldKey{"chat_room1", "line"}));
  EXPECT_EQ(t.boxes(), (std::vector<std::string>{"t1070", "t1069"}));

  // A freed window in the middle is taken first; hidden rooms keep theirs. Eve's room was not
  // asked for: it shows without taking the keyboard.
  t.messenger().rooms[1].window = "chat_room2";
  t.world().resource_mut<orv::ui::Fields>().focus.reset();
  t.server({room_answer(10, 1, "Eve")});
  EXPECT_EQ(t.seen().rooms.back().window, "chat_room1");
  EXPECT_TRUE(t.world().resource<orv::ui::Panes>().is_open("chat_room1"));
  EXPECT_EQ(t.world().resource<orv::ui::Fields>().focus, std::nullopt);

  // Cid's ask was refused, which ended it: the room the server opens with him later is unasked.
  t.server({room_answer(11, 1, "Cid")});
  EXPECT_TRUE(t.world().resource<orv::ui::Panes>().is_open(t.seen().rooms.back().window));
  EXPECT_EQ(t.world().resource<orv::ui::Fields>().focus, std::nullopt);
}

// The connection starts with the granted answer; with all eight windows held it ends again at
// once, and no room is added.
TEST(ChatRooms, ANinthRoomConnectsAndLetsItsConnectionGoForWantOfAWindow) {
  FriendsRig t;
  for (std::uint16_t room = 1; room <= 8; ++room) t.server({room_answer(room, 1, "F" + std::to_string(room))});
  ASSERT_EQ(t.seen().rooms.size(), 8u);
  orv::test::LogCapture log;
  t.server({room_answer(9, 99, "Ann")});
  ASSERT_EQ(t.dialled->rooms.size(), 9u) << "connected before a window is looked for";
  EXPECT_EQ(t.dialled->rooms[8]->dial.ticket, 99u);
  // The test holds the receiving end of the line the game writes to: disconnected means the game's
  // sender is gone, and empty, as for the other eight below, that it is still held.
  EXPECT_EQ(t.dialled->rooms[8]->sent.try_recv().status, engine::RecvStatus::disconnected) << "and let go again";
  EXPECT_EQ(t.seen().rooms.size(), 8u);
  EXPECT_EQ(log.count("friends: no free window for room 9 with Ann"), 1);
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(t.dialled->rooms[i]->sent.try_recv().status, engine::RecvStatus::empty);
}

TEST(ChatRooms, AskingAgainForAOneToOneRoomRejoinsItsWindow) {
  FriendsRig t;
  t.server({room_answer(7, 1, "Ann")});
  send_event(t, 0, orv::net::ChatRoomMembers{{{0, "Ann"}, {1, "Hero"}}});
  send_event(t, 0, orv::net::ChatRoomLine{0, "hi"});
  t.frame();
  orv::friends::hide_room_window(t.messenger(), t.panes(), "chat_room0");
  t.frame();
  // A new room number with the same partner. The room found by its partner keeps its window and
  // its lines, takes the new number and connection, and comes out of hiding.
  t.server({room_answer(9, 2, "Ann")});
  ASSERT_EQ(t.seen().rooms.size(), 1u);
  const friends::ChatRoom& room = t.seen().rooms[0];
  EXPECT_EQ(room.room, 9);
  EXPECT_TRUE(room.members.empty()) << "until the room server lists them again";
  EXPECT_EQ(room.lines.size(), 1u);
  EXPECT_FALSE(room.hidden);
  EXPECT_TRUE(t.world().resource<orv::ui::Panes>().is_open("chat_room0"));
  EXPECT_TRUE(t.dialled->rooms[0]->sent.recv().disconnected()) << "the old connection ends";
  EXPECT_EQ(t.dialled->rooms.size(), 2u);
}

// A room's connection may take its time to say goodbye (a room server that takes nothing holds the
// write up to 2 s): rejoining, leaving a room and leaving the world let it go on its own thread,
// and the frame goes on while it is still saying goodbye.
TEST(ChatRooms, NoFrameWaitsForARoomsConnectionToEnd) {
  // Shared between the test and the connection threads, under its mutex: leaving counts the
  // threads that reached their goodbye, ended those past it, and open lets them through. The
  // threads hold the shared_ptr, so the gate lives until the last one is done.
  struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    int leaving = 0, ended = 0;
    bool open = false;
  };
  auto gate = std::make_shared<Gate>();
  FriendsRig t;
  t.world().insert_resource(friends::RoomConnector{[gate](const friends::RoomDial&) {
    auto [out_tx, out_rx] = engine::channel<Packet>();
    auto [event_tx, event_rx] = engine::channel<orv::net::ChatRoomEvent>();
    auto queue = std::make_shared<engine::Receiver<Packet>>(std::move(out_rx));
    engine::Worker line = engine::start_worker("test-room-line", [gate, queue](std::stop_token stop) {
      // Stands for an idle line: it drains the queue until the game drops its sender or asks the
      // worker to stop.
      while (queue->recv_timeout(std::chrono::milliseconds(5)).status != engine::RecvStatus::disconnected &&
             !stop.stop_requested()) {
      }
      std::unique_lock lock(gate->mutex);
      ++gate->leaving;
      gate->changed.notify_all();
      // wait_for gives the mutex back while it waits, so the test can read the counts; the 10 s
      // let the thread end even if the gate never opens.
      gate->changed.wait_for(lock, std::chrono::seconds(10), [&] { return gate->open; });  // the goodbye
      ++gate->ended;
    });
    return friends::RoomLink{std::move(out_tx), std::move(event_rx), std::move(line)};
  }});
  // Waits until n threads in all have reached their goodbye, and answers false after 10 s.
  const auto leaving = [&](int n) {
    std::unique_lock lock(gate->mutex);
    return gate->changed.wait_for(lock, std::chrono::seconds(10), [&] { return gate->leaving >= n; });
  };
  const auto ended = [&] {
    std::scoped_lock lock(gate->mutex);
    return gate->ended;
  };
  t.server({room_answer(7, 1, "Ann"), room_answer(8, 1, "Bob")});
  t.server({room_answer(9, 1, "Ann")});  // Ann's window rejoins: its old connection goes
  ASSERT_TRUE(leaving(1));
  EXPECT_EQ(ended(), 0) << "the frame went on while the old connection said goodbye";
  friends::leave_room(t.messenger(), t.panes(), "chat_room1");
  ASSERT_TRUE(leaving(2));
  EXPECT_EQ(ended(), 0);
  // Three connections were made: Ann's first, Bob's, and Ann's second, which is the last still up
  // and goes with the world.
  t.go(orv::screen::Screen::Select);
  ASSERT_TRUE(leaving(3));
  EXPECT_EQ(ended(), 0);
  EXPECT_EQ(t.world().resource<friends::Messenger>().leaving_rooms.running(), 3u) << "kept until they end";
  {
    std::scoped_lock lock(gate->mutex);
    gate->open = true;
    gate->changed.notify_all();
  }
}

TEST(ChatRooms, NewWindowsCascadeAndTheSearchGivesUpAfter185Corners) {
  std::vector<std::pair<float, float>> taken;
  while (auto corner = friends::free_room_corner(taken)) taken.push_back(*corner);
  ASSERT_EQ(taken.size(), 185u);
  EXPECT_EQ(taken[0], (std::pair{100.0f, 100.0f}));
  EXPECT_EQ(taken[1], (std::pair{120.0f, 120.0f}));
  // Both coordinates grow by 20 up to 240, where a window 170 high ends at 410; one step more
  // would end at 430, past 429. From there x goes on alone to 360, and then a second run starts at
  // (1, 1).
  EXPECT_EQ(taken[7], (std::pair{240.0f, 240.0f}));
  EXPECT_EQ(taken[8], (std::pair{260.0f, 240.0f}));
  EXPECT_EQ(taken[13], (std::pair{360.0f, 240.0f}));
  EXPECT_EQ(taken[14], (std::pair{1.0f, 1.0f}));
  EXPECT_EQ(taken[15], (std::pair{21.0f, 21.0f}));
}

TEST(ChatRooms, LinesGoOutOnceThePartnerIsInAndNotTwice) {
  FriendsRig t;
  t.server({room_answer(7, 1, "Ann")});
  friends::Messenger& m = t.messenger();
  // No members are known yet, so this line is dropped and not kept for later: the first packet
  // found below is "hello".
  friends::say_in_room(m, "chat_room0", "too early", kKey);
  m.rooms[0].members = {{0, "Ann"}, {1, "Hero"}};
  // Of these four calls one sends: blanks alone, a repeat of the last line and a window that holds
  // no room are passed over.
  friends::say_in_room(m, "chat_room0", "   ", kKey);
  friends::say_in_room(m, "chat_room0", "hello", kKey);
  friends::say_in_room(m, "chat_room0", "hello", kKey);
  friends::say_in_room(m, "chat_room5", "nobody", kKey);
  auto& sent = t.dialled->rooms[0]->sent;
  auto first = sent.try_recv();
  ASSERT_TRUE(first.ok());
  EXPECT_EQ(*first, orv::net::chat_room_say("hello", kKey));
  EXPECT_FALSE(sent.try_recv().ok());
  EXPECT_TRUE(m.rooms[0].lines.empty()) << "nothing is echoed here";

  // Enter in the room's field: the line goes out once and stays in the field.
  t.world().resource_mut<orv::ui::Fields>().set("chat_room0", "line", "again");
  // "again" differs from the last line sent, so the first Enter sends it; the field keeps its
  // text, so the second Enter submits the same line and is passed over.
  for (int i = 0; i < 2; ++i) {
    t.world().write(orv::ui::Submit{"chat_room0", "line"});
    t.frame();
  }
  auto typed = sent.try_recv();
  ASSERT_TRUE(typed.ok());
  EXPECT_EQ(*typed, orv::net::chat_room_say("again", orv::net::load_net_config()->chat_line_key));
  EXPECT_FALSE(sent.try_recv().ok()) << "Enter twice on the same line";
  EXPECT_EQ(t.world().resource<orv::ui::Fields>().get("chat_room0", "line"), "again");
}

TEST(ChatRooms, InvitationAnswersNoteTheirResultInTheirRoom) {
  FriendsRig t;
  t.server({room_answer(7, 1, "Ann")});
  // The number in the middle ties an answer to its invitation; the answer carries it in its last
  // four bytes, high byte first.
  t.messenger().sent_invitations = {{"chat_room0", 5, "Bob"}, {"chat_room0", 6, "Cid"}, {"chat_room3", 7, "Dee"}};
  // Number 5 comes back with result 1 and 6 with result 3, and each gets its line; 7 belongs to a
  // window that has no room, so it is forgotten without one, and 9 matches nothing.
  t.server({Packet{0xC3, 0x08, 0xCB, 0x01, 0, 0, 0, 5}, Packet{0xC3, 0x08, 0xCB, 0x03, 0, 0, 0, 6},
            Packet{0xC3, 0x08, 0xCB, 0x01, 0, 0, 0, 7}, Packet{0xC3, 0x08, 0xCB, 0x01, 0, 0, 0, 9}});
  const auto& lines = t.seen().rooms[0].lines;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], (friends::RoomLine{"Bob t1057", true}));
  EXPECT_EQ(lines[1], (friends::RoomLine{"t1074", true}));
  EXPECT_TRUE(t.seen().sent_invitations.empty());
}

TEST(ChatRooms, LeavingForgetsTheRoomAndHandsTheKeyboardToTheTopmostRoom) {
  FriendsRig t;
  t.server({room_answer(7, 1, "Ann"), room_answer(8, 1, "Bob")});
  t.messenger().sent_invitations = {{"chat_room1", 5, "Cid"}, {"chat_room0", 6, "Dee"}};
  t.messenger().selected_room = "chat_room1";
  // The friends window is opened last and lies on top, yet the keyboard goes to chat_room0, the
  // topmost of the rooms.
  t.panes().open("friends", 390, 259, 250, 170);
  // Leaving takes with it the room, its pane, its invitation and the selection; the invitation of
  // chat_room0 stays.
  friends::leave_room(t.messenger(), t.panes(), "chat_room1");
  EXPECT_EQ(t.seen().rooms.size(), 1u);
  EXPECT_FALSE(t.world().resource<orv::ui::Panes>().is_open("chat_room1"));
  EXPECT_EQ(t.seen().sent_invitations.size(), 1u);
  EXPECT_FALSE(t.seen().selected_room);
  EXPECT_EQ(t.seen().focus_request, (friends::FocusRequest{"chat_room0", "line"}));
  // With no room shown any more the pending request for the keyboard is withdrawn, and the room
  // itself stays in the list.
  friends::hide_room_window(t.messenger(), t.panes(), "chat_room0");
  EXPECT_FALSE(t.seen().focus_request);
  EXPECT_TRUE(t.seen().rooms[0].hidden);
  t.panes().open("chat_room0", 5, 5, 10, 10);  // a stray pane of that name: shown at the remembered place
  t.panes().close("chat_room0");
  friends::show_room_window(t.messenger(), t.panes(), "chat_room0");
  EXPECT_EQ(t.world().resource<orv::ui::Panes>().rect_of("chat_room0"), Virt::from_rect(100, 100, 250, 170));
}

TEST(ChatRooms, LeavingTheWorldEndsTheRoomsAndForgetsTheMessenger) {
  FriendsRig t;
  t.server({room_answer(7, 1, "Ann"), letter(1, "Tarn Team", "", "News", 1), letter_text(1, "Welcome")});
  t.messenger().refusing_chats = true;
  t.frame();
  ASSERT_EQ(t.dialled->rooms.size(), 1u);
  // The staff letter being read switches this camera on; asserting that first gives the later
  // false its meaning.
  auto cam = [&] { return std::get<1>(*t.world().single<const engine::Camera>(engine::With<friends::StaffCamera>{})).is_active; };
  ASSERT_TRUE(cam());
  t.go(orv::screen::Screen::Select);
  EXPECT_EQ(t.dialled->rooms[0]->sent.try_recv().status, engine::RecvStatus::disconnected) << "the room's line ends";
  EXPECT_FALSE(t.dialled->rooms[0]->events.send(orv::net::ChatRoomLine{0, "late"}));
  EXPECT_FALSE(cam()) << "the staff figure's view goes with the world";
  t.go(orv::screen::Screen::World);
  t.frame();
  EXPECT_TRUE(t.seen().rooms.empty());
  EXPECT_TRUE(t.seen().letters.empty());
  EXPECT_FALSE(t.seen().refusing_chats);
  EXPECT_TRUE(t.pane_nodes("chat_room0").empty()) << "no window from before comes back";
  t.server({room_answer(9, 1, "Bob")});
  ASSERT_EQ(t.seen().rooms.size(), 1u);
  EXPECT_EQ(t.seen().rooms[0].window, "chat_room0");
  EXPECT_EQ(t.seen().rooms[0].lines, std::vector<friends::RoomLine>{});
}

// The program's end drops the messenger with the world: every room's line closes (and says its
// goodbye), hidden or shown.
TEST(ChatRooms, TheProgramsEndClosesEveryRoomsLineHiddenOrShown) {
  // Held outside the rig's block so that the test's channel ends outlive the rig and can be asked
  // after its destruction.
  std::shared_ptr<Dialled> dialled;
  {
    FriendsRig t;
    dialled = t.dialled;
    t.server({room_answer(7, 1, "Ann"), room_answer(8, 1, "Bob")});
    orv::friends::hide_room_window(t.messenger(), t.panes(), "chat_room1");
    t.frame();
    t.app.run_exiting();
    for (const auto& room : dialled->rooms)
      EXPECT_EQ(room->sent.try_recv().status, engine::RecvStatus::empty) << "open until the program is gone";
  }
  ASSERT_EQ(dialled->rooms.size(), 2u);
  for (const auto& room : dialled->rooms)
    EXPECT_EQ(room->sent.try_recv().status, engine::RecvStatus::disconnected) << "the room's line ends with its goodbye";
}

TEST(ChatRoomEvents, MembersJoinsLeavesLinesAndTheEndOfTheConnection) {
  FriendsRig t;
  t.server({room_answer(7, 1, "Ann")});
  orv::test::LogCapture log;
  // The events are applied in order in one frame. Speaker 0 is found among the members and named;
  // 9 isn't, so its line stands bare.
  send_event(t, 0, orv::net::ChatRoomMembers{{{0, "Ann"}, {1, "Hero"}}});
  send_event(t, 0, orv::net::ChatRoomLine{0, "hi"});
  send_event(t, 0, orv::net::ChatRoomLine{9, "from nobody"});
  send_event(t, 0, orv::net::ChatRoomJoined{2, "Bob"});
  // Joining again under another number replaces the member of that name; otherwise Bob would be
  // listed twice.
  send_event(t, 0, orv::net::ChatRoomJoined{3, "Bob"});
  // Ann leaves a room of three and gets a line; Hero then leaves a room of two and gets none.
  send_event(t, 0, orv::net::ChatRoomLeft{0, "Ann"});
  send_event(t, 0, orv::net::ChatRoomLeft{1, "Hero"});
  t.frame();
  const friends::ChatRoom& room = t.seen().rooms[0];
  ASSERT_EQ(room.members.size(), 1u);
  EXPECT_EQ(room.members[0], (friends::RoomMember{3, "Bob"})) << "the second join replaced the first";
  EXPECT_EQ(room.lines, (std::vector<friends::RoomLine>{{"Ann: hi", false},
                                                        {"from nobody", false},
                                                        {"Bob t1059", true},
                                                        {"Bob t1059", true},
                                                        {"Ann t1060", true}}))
      << "no line for a room of two";
  EXPECT_EQ(log.count("friends: room 7: Ann: (2 bytes)"), 1) << "what is said: its byte count";
  EXPECT_EQ(log.count("friends: room 7: : (11 bytes)"), 1) << "no speaker";
  send_event(t, 0, orv::net::ChatRoomClosed{});
  t.frame();
  EXPECT_TRUE(t.seen().rooms[0].members.empty());
  EXPECT_EQ(t.seen().rooms.size(), 1u) << "the room stays";

  // With the five lines from before there are 135; the oldest 35 go, which are those five and 1 to
  // 30.
  for (int i = 1; i <= 130; ++i) send_event(t, 0, orv::net::ChatRoomLine{9, std::to_string(i)});
  t.frame();
  EXPECT_EQ(t.seen().rooms[0].lines.size(), 100u);
  EXPECT_EQ(t.seen().rooms[0].lines.front().text, "31");
  EXPECT_EQ(t.seen().rooms[0].lines.back().text, "130");

  t.panes().open("chat_room0", 200, 50, 300, 200);
  t.frame();
  // The room takes over its pane's place in the next frame, stored as corners: 200 + 300 and 50 +
  // 200. A hidden room is shown again at this remembered place.
  EXPECT_EQ(t.seen().rooms[0].rect, (friends::CanvasBox{200, 50, 500, 250}));
}

TEST(ChatRoomEvents, ARoomServerFloodingMemberChangesIsLoggedWithinABudget) {
  FriendsRig t;
  t.server({room_answer(7, 1, "Ann")});
  orv::test::LogCapture log;
  for (int i = 0; i < 200; ++i) send_event(t, 0, orv::net::ChatRoomJoined{static_cast<std::uint8_t>(i), "P" + std::to_string(i)});
  t.frame();
  EXPECT_EQ(t.seen().rooms[0].members.size(), 200u) << "every change is applied";
  // The first 20 changes are written out, and one line stands for the other 180.
  EXPECT_EQ(log.count(" joined"), 20);
  EXPECT_EQ(log.count("more member changes than the log takes"), 1);
  // At 0.1 s a frame this runs 11 frames, enough to pass into the next second.
  t.wait(1.1f);
  send_event(t, 0, orv::net::ChatRoomJoined{0, "Late"});
  t.frame();
  EXPECT_EQ(log.count("Late joined"), 1) << "the next second has its budget again";
}

TEST(ChatRoomEvents, QuietRoomsLeaveTheMessengerUnchanged) {
  FriendsRig t;
  t.server({room_answer(7, 1, "Ann")});
  t.frame();
  struct Seen {
    int changes = 0;
  };
  t.world().insert_resource(Seen{});
  // Counts the frames in which the messenger was marked as changed. The work done on quiet rooms
  // must not set that mark, or a system that looks at it would see news in every frame.
  t.app.add_systems(engine::Update, engine::named("count messenger changes", [](engine::World& w) {
                      if (w.resource_changed<friends::Messenger>()) ++w.resource_mut<Seen>().changes;
                    }));
  // The new system's first run may still count the changes made before it, so the count restarts
  // ahead of the three frames that matter.
  t.frame();
  t.world().resource_mut<Seen>().changes = 0;
  for (int i = 0; i < 3; ++i) t.frame();
  EXPECT_EQ(t.world().resource<Seen>().changes, 0);
}

}  // namespace
