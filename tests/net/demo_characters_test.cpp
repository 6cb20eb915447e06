// The test server's characters through the client's own session: a character made with each of
// the five classes comes back as that class, in the create answer and on the list; in the demo
// world, what a character wore and earned on a visit is on the list and in the world when it comes
// back, after a switch of character and after the server restarts with its kept file.
#include "net/server.hpp"
#include "net_test_support.hpp"
#include "test_server.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace orv::net::demo_characters {

using namespace std::chrono_literals;
using testing::TestServer;

// The session's events as they come, kept; the waits hand back copies.
struct SessionEvents {
  std::vector<NetEvent> all;

  // The first event of kind T from position `from` on that is `good`, waited for.
  template <class T, class Pred>
  std::optional<T> wait(const Server& server, Pred good, std::size_t from = 0, std::chrono::milliseconds limit = 15s) {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (std::size_t checked = from;;) {
      for (NetEvent& e : take_events(server)) all.push_back(std::move(e));
      for (; checked < all.size(); ++checked)
        if (const T* v = std::get_if<T>(&all[checked]); v && good(*v)) return *v;
      if (std::chrono::steady_clock::now() > until) return std::nullopt;
      std::this_thread::sleep_for(5ms);
    }
  }
  // The next event of kind T: the first one not yet taken from the session, also when it came
  // before this call (a busy machine may run the server's answer ahead of the wait for it).
  template <class T>
  std::optional<T> next(const Server& server) {
    return wait<T>(server, [](const T&) { return true; }, all.size());
  }
};

const CharacterEntry* named(const CharacterList& list, const std::string& name) {
  for (const CharacterEntry& c : list.characters)
    if (c.name == name) return &c;
  return nullptr;
}

TEST(DemoCharacters, EachOfTheFiveClassesMadeComesBackAsThatClass) {
  auto test_server = TestServer::start({"--account", "tester:secret"});
  ASSERT_TRUE(test_server);
  // The class bytes the create window offers (class in bits 2..7), with the class names' order.
  struct Made {
    std::string name;
    std::uint8_t class_byte;
  };
  const Made made[] = {{"Kaelith0", 0}, {"Sterrick4", 4}, {"Lunethe8", 8}, {"Halvand12", 12}, {"Ostrane16", 16}};
  {
    Server server = start_session(test_server->address());
    SessionEvents events;
    send_session_request(server, LoginCommand{"tester", "secret"});
    ASSERT_TRUE(events.next<CharacterList>(server));
    // Room for five: the list carries five characters.
    send_session_request(server, DeleteCommand{"Hero", "1234567890"});
    ASSERT_TRUE(events.wait<CharacterList>(server, [](const CharacterList& l) { return l.characters.empty(); }));
    // A class byte past them (class 8 on the wire, which the answer's three bits cannot carry) is
    // refused, not kept.
    send_session_request(server, CreateCommand{"Classless", 32});
    EXPECT_TRUE(events.wait<CreateRefused>(server, [](const CreateRefused&) { return true; }));
    for (const Made& m : made) {
      send_session_request(server, CreateCommand{m.name, m.class_byte});
      const auto list =
          events.wait<CharacterList>(server, [&](const CharacterList& l) { return named(l, m.name) != nullptr; });
      ASSERT_TRUE(list) << m.name << " was not made";
      EXPECT_EQ(named(*list, m.name)->class_code, m.class_byte / 4u + 1u) << m.name << " in the create answer";
    }
  }
  // A new login reads the server's own records of them.
  Server again = start_session(test_server->address());
  SessionEvents events;
  send_session_request(again, LoginCommand{"tester", "secret"});
  const auto list = events.next<CharacterList>(again);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->characters.size(), 5u);
  for (const Made& m : made) {
    const CharacterEntry* c = named(*list, m.name);
    ASSERT_TRUE(c) << m.name;
    EXPECT_EQ(c->class_code, m.class_byte / 4u + 1u) << m.name << " on the list";
    EXPECT_EQ(c->level, 1);
  }
}

TEST(DemoCharacters, WhatAVisitLeftIsOnTheListAndInTheWorldAfterASwitchAndARestart) {
  const std::string kept = ::testing::TempDir() + "/demo-kept-" + std::to_string(::getpid()) + ".json";
  std::remove(kept.c_str());
  const std::vector<std::string> args{"--account", "tester:secret", "--demo", "--character", "Aldric:1:24",
                                      "--demo-room-after", "100000", "--seed", "7", "--keep", kept};
  const GearPiece kShield{0, 6, 0, 0, 0};  // the demo's shield (group 6, index 0)
  std::uint32_t pelk = 0;
  {
    auto test_server = TestServer::start(args);
    ASSERT_TRUE(test_server);
    Server server = start_session(test_server->address());
    SessionEvents events;
    send_session_request(server, LoginCommand{"tester", "secret"});
    auto list = events.next<CharacterList>(server);
    ASSERT_TRUE(list && named(*list, "Aldric"));
    EXPECT_EQ(named(*list, "Aldric")->gear[1].flag, 2) << "nothing worn yet";
    send_session_request(server, PickCommand{"Aldric"});
    auto entered = events.next<EnteredWorld>(server);
    ASSERT_TRUE(entered);
    // The shield worn (bag slot 16 to the left hand), the sword sold to the merchant beside the entry.
    send_item_move(server, 0, 16, 0, 1);
    ASSERT_TRUE(events.wait<ItemMoved>(server, [](const ItemMoved&) { return true; }));
    send_talk(server, 300);
    ASSERT_TRUE(events.wait<ItemList>(server, [](const ItemList&) { return true; }));
    send_sell_item(server, 14);
    const auto sold = events.wait<Sold>(server, [](const Sold& s) { return s.ok; });
    ASSERT_TRUE(sold);
    pelk = sold->money;
    EXPECT_GT(pelk, entered->money);
    send_talk_end(server);

    // Switch character and come back: the list shows the shield, the world the pelk.
    send_logout(server, kLogoutSwitchCharacter);
    list = events.next<CharacterList>(server);
    ASSERT_TRUE(list && named(*list, "Aldric"));
    EXPECT_EQ(named(*list, "Aldric")->gear[1], kShield) << "the list does not show the shield worn";
    EXPECT_EQ(named(*list, "Aldric")->level, 24);
    send_session_request(server, PickCommand{"Aldric"});
    entered = events.next<EnteredWorld>(server);
    ASSERT_TRUE(entered);
    EXPECT_EQ(entered->money, pelk) << "the pelk of the last visit is gone";
  }  // the session leaves; the server keeps the visit in its file

  auto restarted = TestServer::start(args);
  ASSERT_TRUE(restarted);
  Server server = start_session(restarted->address());
  SessionEvents events;
  send_session_request(server, LoginCommand{"tester", "secret"});
  const auto list = events.next<CharacterList>(server);
  ASSERT_TRUE(list && named(*list, "Aldric"));
  EXPECT_EQ(named(*list, "Aldric")->gear[1], kShield) << "the restart lost the shield";
  send_session_request(server, PickCommand{"Aldric"});
  const auto entered = events.next<EnteredWorld>(server);
  ASSERT_TRUE(entered);
  EXPECT_EQ(entered->money, pelk) << "the restart lost the pelk";
  std::remove(kept.c_str());
}

}  // namespace orv::net::demo_characters
