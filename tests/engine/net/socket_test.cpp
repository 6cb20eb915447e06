#include "engine/net/socket.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
namespace net = engine::net;

namespace {

// A view without a copy: the text must outlive the span. The string literals passed here do, and
// their closing zero byte is not included.
std::span<const std::uint8_t> bytes_of(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// A connected client/server pair over loopback.
struct Pair {
  net::Listener listener;
  net::Socket client;
  net::Socket server;
};

// Uses EXPECT throughout because gtest's ASSERT macros return without a value and so do not
// compile in a function that returns a Pair.
Pair connected_pair() {
  Pair p;
  auto l = net::listen_loopback();
  EXPECT_TRUE(l.ok()) << l.error;
  p.listener = std::move(*l);
  // One thread can connect before it accepts: the system completes the handshake and queues the
  // connection on the listener until accept takes it.
  auto c = net::connect_resolved("127.0.0.1", p.listener.port, 2000ms);
  EXPECT_TRUE(c.ok()) << c.error;
  p.client = std::move(*c);
  auto s = net::accept(p.listener, 2000ms);
  EXPECT_TRUE(s.ok()) << s.error;
  p.server = std::move(*s);
  return p;
}

TEST(Socket, RoundTripWithNoDelayPeekAndDuplicate) {
  Pair p = connected_pair();
  ASSERT_TRUE(net::set_nodelay(p.client).ok());
  ASSERT_TRUE(net::write_all(p.server, bytes_of("hello")).ok());

  std::uint8_t peeked[8] = {};
  // The span is cut to one byte, so the peek reports 1 although up to five bytes are waiting.
  auto look = net::peek(p.client, std::span(peeked, 1));
  ASSERT_TRUE(look.ok());
  EXPECT_EQ(look.count, 1u);
  EXPECT_EQ(peeked[0], 'h');

  std::uint8_t buf[5] = {};
  auto r = net::read_exact(p.client, buf);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(std::string(buf, buf + 5), "hello") << "peeking consumed nothing";

  auto writer = net::dup(p.client);
  ASSERT_TRUE(writer.ok()) << writer.error;
  // A second descriptor for the same connection: what is written through it arrives at the same
  // server socket.
  EXPECT_NE(writer->fd, p.client.fd);
  ASSERT_TRUE(net::write_all(*writer, bytes_of("via dup")).ok());
  std::uint8_t echo[7] = {};
  ASSERT_TRUE(net::read_exact(p.server, echo, 2000ms).ok());
  EXPECT_EQ(std::string(echo, echo + 7), "via dup");
}

TEST(Socket, ConnectErrorsAreTheSystemsText) {
  std::uint16_t port;
  {
    // The listener lives only in this block. Its port number is kept, giving a port that was just
    // in use and now refuses connections.
    auto l = net::listen_loopback();
    ASSERT_TRUE(l.ok());
    port = l->port;
  }  // closed: nothing listens there now
  auto refused = net::connect_resolved("127.0.0.1", port, 2000ms);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error, "Connection refused");

  auto addresses = net::resolve("127.0.0.1", 80);
  ASSERT_TRUE(addresses.ok()) << addresses.error;
  ASSERT_EQ(addresses->size(), 1u);
  EXPECT_EQ((*addresses)[0].text(), "127.0.0.1:80");
  auto v6 = net::resolve("[::1]", 81);
  ASSERT_TRUE(v6.ok()) << v6.error;
  EXPECT_EQ((*v6)[0].text(), "[::1]:81");
}

// A resolver that does not answer holds up only its own look-up: a stop ends the wait for it at
// once, and the look-up finishes later by itself. An address written out asks no resolver.
TEST(Socket, AStopEndsTheWaitForANameLookUp) {
  struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    int asked = 0;
    bool open = false, answered = false;
  };
  // Shared with the look-up function, because the look-up goes on after the connect call that
  // started it has returned.
  auto gate = std::make_shared<Gate>();
  net::set_lookup_for_tests([gate](const std::string& host, std::uint16_t) -> engine::Outcome<std::vector<net::Address>> {
    std::unique_lock lock(gate->mutex);
    ++gate->asked;
    // Waiting releases the mutex, so the test can take it and open the gate. The 30 s limit ends
    // the look-up even if that never happens.
    gate->changed.wait_for(lock, 30s, [&] { return gate->open; });
    gate->answered = true;
    gate->changed.notify_all();
    return engine::fail("no answer for " + host);
  });
  std::stop_source stop;
  std::thread stopper([&] {
    std::this_thread::sleep_for(50ms);
    stop.request_stop();
  });
  const auto start = std::chrono::steady_clock::now();
  auto stopped = net::connect_resolved("slow.example", 80, 2000ms, stop.get_token());
  // The stop comes after about 50 ms, well before the 2000 ms time-out, and the text tells the two
  // endings apart.
  EXPECT_EQ(stopped.error, "stopped");
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s) << "the wait ended without the look-up's answer";
  stopper.join();
  EXPECT_TRUE(net::resolve("127.0.0.1", 80, stop.get_token()).ok()) << "an address written out is read at once";
  {
    std::unique_lock lock(gate->mutex);
    // Still one: the written-out address above did not reach the look-up function.
    EXPECT_EQ(gate->asked, 1);
    gate->open = true;
    gate->changed.notify_all();
    // The wait gives up the mutex, which the look-up needs before it can set answered.
    EXPECT_TRUE(gate->changed.wait_for(lock, 10s, [&] { return gate->answered; })) << "the look-up ends by itself";
  }
  // The gate is open by now, so the second look-up returns its failure at once.
  EXPECT_EQ(net::resolve("slow.example", 80).error, "no answer for slow.example") << "without a stop, its answer";
  net::set_lookup_for_tests({});
}

TEST(Socket, ConnectGivesUpAfterItsTimeOut) {
  // A listener whose accept queue is full drops new handshakes, so a connect hangs.
  auto l = net::listen_loopback(0, 0);
  ASSERT_TRUE(l.ok());
  // Accepted handshakes are kept open here so that they go on filling the queue; dropping them
  // would change what the next attempt meets.
  std::vector<net::Socket> queued;
  std::string error;
  // How many connections fit before the queue is full is up to the system, so up to eight are
  // tried, stopping at the first failure.
  for (int i = 0; i < 8 && error.empty(); ++i) {
    auto start = std::chrono::steady_clock::now();
    auto c = net::connect_resolved("127.0.0.1", l->port, 200ms);
    if (c.ok()) {
      queued.push_back(std::move(*c));
      continue;
    }
    error = c.error;
    auto took = std::chrono::steady_clock::now() - start;
    // Allows 10 ms less than the 200 ms asked for, so small timing differences do not fail the
    // test.
    EXPECT_GE(took, 190ms);
    EXPECT_LT(took, 5s);
  }
  EXPECT_EQ(error, "Connection timed out");
}

TEST(Socket, ReadExactTimesOutKeepingPartialBytes) {
  Pair p = connected_pair();
  ASSERT_TRUE(net::write_all(p.server, bytes_of("ab")).ok());
  std::uint8_t buf[4] = {};

  ASSERT_TRUE(net::set_read_timeout(p.client, 50ms).ok());
  auto r = net::read_exact(p.client, buf);
  EXPECT_EQ(r.status, net::ReadStatus::timed_out);
  // The count tells the caller how much of the buffer is filled, although the read as a whole did
  // not succeed.
  EXPECT_EQ(r.count, 2u);
  EXPECT_EQ(r.error, "Resource temporarily unavailable");
  EXPECT_EQ(std::string(buf, buf + 2), "ab");

  // Removes the socket's own time-out, so that the 50 ms passed to the next read is the only limit
  // on it.
  ASSERT_TRUE(net::set_read_timeout(p.client, std::nullopt).ok());
  auto start = std::chrono::steady_clock::now();
  auto polled = net::read_exact(p.client, buf, 50ms);
  EXPECT_EQ(polled.status, net::ReadStatus::timed_out);
  // The first read already took "ab" off the connection, so nothing is left to count.
  EXPECT_EQ(polled.count, 0u);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);
}

TEST(Socket, PeekWithATinyTimeOutTellsIdleDataAndClosedApart) {
  Pair p = connected_pair();
  std::uint8_t one[1];
  ASSERT_TRUE(net::set_read_timeout(p.client, 1ms).ok());
  EXPECT_EQ(net::peek(p.client, one).status, net::ReadStatus::timed_out);
  ASSERT_TRUE(net::write_all(p.server, bytes_of("x")).ok());
  // The peek waits only 1 ms, so the byte is given time to cross the loopback first.
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(net::peek(p.client, one).status, net::ReadStatus::ok);
  EXPECT_EQ(net::peek(p.client, one).status, net::ReadStatus::ok) << "the byte stays";
  std::uint8_t two[2];
  ASSERT_TRUE(net::set_read_timeout(p.client, 2000ms).ok());
  // The byte "x" is still unread. The reader gets it before the end of the stream, hence closed
  // with a count of 1 out of 2.
  p.server.close();
  auto r = net::read_exact(p.client, two);
  EXPECT_EQ(r.status, net::ReadStatus::closed);
  EXPECT_EQ(r.count, 1u);
  EXPECT_EQ(net::peek(p.client, one).status, net::ReadStatus::closed);
}

TEST(Socket, ShuttingDownADuplicateEndsABlockedReadAndWriteHalfCloses) {
  Pair p = connected_pair();
  auto slot = net::dup(p.client);
  ASSERT_TRUE(slot.ok());
  net::ReadResult seen;
  std::thread reader([&] {
    std::uint8_t buf[1];
    seen = net::read_exact(p.client, buf);
  });
  // Gives the reader time to block, so that the shutdown normally meets a read in progress.
  std::this_thread::sleep_for(20ms);
  // A shutdown acts on the connection and not on one descriptor, so it wakes the read on p.client.
  // Closing the duplicate would leave that read waiting.
  ASSERT_TRUE(net::shutdown(*slot, net::Shutdown::both).ok());
  reader.join();
  EXPECT_EQ(seen.status, net::ReadStatus::closed);

  Pair q = connected_pair();
  ASSERT_TRUE(net::shutdown(q.client, net::Shutdown::write).ok());
  std::uint8_t buf[1];
  EXPECT_EQ(net::read_exact(q.server, buf, 2000ms).status, net::ReadStatus::closed);
  ASSERT_TRUE(net::write_all(q.server, bytes_of("z")).ok()) << "the other direction stays open";
  EXPECT_TRUE(net::read_exact(q.client, buf, 2000ms).ok());
  // Writing after the write side was shut down has to come back as an error value.
  EXPECT_FALSE(net::write_all(q.client, bytes_of("no")).ok());
}

TEST(Socket, AcceptTimesOut) {
  auto l = net::listen_loopback();
  ASSERT_TRUE(l.ok());
  auto none = net::accept(*l, 20ms);
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.error, "Connection timed out");
}

}  // namespace
