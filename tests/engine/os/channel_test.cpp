/*
 * Tests the channel, the threads and workers built around it, and the once-only cells, using real
 * threads. A channel stays connected while a sender exists, and queued values are handed out
 * before a disconnect or a stop is reported. Workers take a stop token, and dropping or replacing
 * one requests the stop and joins the thread, so a body that waits has to watch its token. Several
 * tests depend on exactly when the last sender goes away, which is why senders are copied, moved
 * and reset with care.
 */
#include "engine/os/channel.hpp"
#include "engine/os/once_cell.hpp"
#include "engine/os/thread.hpp"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

TEST(Channel, DeliversInOrderFromManySendersThenDisconnects) {
  auto [tx, rx] = engine::channel<int>();
  std::vector<std::thread> producers;
  for (int p = 0; p < 4; ++p) {
    // Each thread holds its own copy of the sender, which goes away when the thread's function
    // object is destroyed.
    producers.emplace_back([tx = tx, p] {
      // The value carries its sender and its place in the order: 2345 is sender 2, value 345, and
      // the receiver splits it again by / and % 1000.
      for (int i = 0; i < 1000; ++i) ASSERT_TRUE(tx.send(p * 1000 + i));
    });
  }
  // The test's own sender has to go as well; otherwise the channel would never disconnect and the
  // loop below would wait forever.
  tx.reset();
  // Starts at -1 so that the first value expected from each sender is 0.
  std::vector<int> last(4, -1);
  int count = 0;
  for (;;) {
    auto r = rx.recv();
    if (r.disconnected()) break;
    ASSERT_TRUE(r.ok());
    int p = *r / 1000, i = *r % 1000;
    EXPECT_EQ(i, last[p] + 1) << "each sender's values arrive in its order";
    last[p] = i;
    ++count;
  }
  for (auto& t : producers) t.join();
  EXPECT_EQ(count, 4000);
}

TEST(Channel, QueuedValuesOutliveTheSendersAndTryRecvReportsEachState) {
  auto [tx, rx] = engine::channel<std::string>();
  // A live sender exists, so an empty queue reports empty here; the same call reports disconnected
  // once the senders are gone.
  EXPECT_EQ(rx.try_recv().status, engine::RecvStatus::empty);
  auto copy = tx;
  tx.send("a");
  copy.send("b");
  tx.reset();
  EXPECT_EQ(rx.try_recv().value, "a");
  copy.reset();  // every sender gone, one value still queued
  auto b = rx.try_recv();
  ASSERT_TRUE(b.ok());
  EXPECT_EQ(*b, "b");
  EXPECT_EQ(rx.try_recv().status, engine::RecvStatus::disconnected);
  EXPECT_EQ(rx.recv_timeout(10ms).status, engine::RecvStatus::disconnected);
}

TEST(Channel, SendFailsOnceTheReceiverIsGoneAndQueuedValuesAreDropped) {
  auto [tx, rx] = engine::channel<std::shared_ptr<int>>();
  auto value = std::make_shared<int>(7);
  // Sending a copy leaves two owners, the local one and the queued one, so the later count of 1
  // shows that the queue was emptied.
  EXPECT_TRUE(tx.send(value));
  EXPECT_TRUE(tx.receiver_alive());
  { auto gone = std::move(rx); }
  EXPECT_EQ(value.use_count(), 1) << "the queued copy is released with the receiver";
  EXPECT_FALSE(tx.receiver_alive());
  EXPECT_FALSE(tx.send(value));
}

TEST(Channel, RecvTimeoutWaitsThenWakesForALateValueOrTheLastSender) {
  auto [tx, rx] = engine::channel<int>();
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(rx.recv_timeout(50ms).status, engine::RecvStatus::timed_out);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);

  // Captures a copy, so the channel stays connected after this thread ends and can be used for the
  // next check.
  std::thread late([tx = tx] {
    std::this_thread::sleep_for(20ms);
    tx.send(5);
  });
  auto r = rx.recv_timeout(10s);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(*r, 5);
  late.join();

  // Moves the last sender into the thread, so its reset is what disconnects the channel.
  std::thread dropper([tx = std::move(tx)]() mutable {
    std::this_thread::sleep_for(20ms);
    tx.reset();
  });
  start = std::chrono::steady_clock::now();
  EXPECT_EQ(rx.recv_timeout(10s).status, engine::RecvStatus::disconnected);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << "woken by the last sender leaving";
  dropper.join();
}

TEST(Threads, NamedThreadsJobsAndNameCutting) {
  std::string seen;
  std::thread t = engine::spawn_thread("a very long thread name", [&] {
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    seen = name;
  });
  ASSERT_TRUE(t.joinable());
  t.join();
  // Linux keeps 15 bytes of a thread name plus the closing zero, and "a very long thr" is exactly
  // 15.
  EXPECT_EQ(seen, "a very long thr");
  // Never cut inside a UTF-8 character: "é" is two bytes at offsets 14-15.
  EXPECT_EQ(engine::thread_name_for_system("abcdefghijklmn\xC3\xA9z"), "abcdefghijklmn");

  auto job = engine::start_job("job", [] { return 6 * 7; });
  auto r = job.result.recv_timeout(10s);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(*r, 42);
  // A job delivers one result; after that its sender is gone.
  EXPECT_EQ(job.result.recv_timeout(10s).status, engine::RecvStatus::disconnected);
}

TEST(Channel, AStopTokenEndsAWaitOnceNothingIsQueued) {
  auto [tx, rx] = engine::channel<int>();
  std::stop_source stop;
  tx.send(1);
  stop.request_stop();
  auto first = rx.recv(stop.get_token());
  ASSERT_TRUE(first.ok()) << "what was sent before the stop is still handed out";
  EXPECT_EQ(*first, 1);
  // The sender is still alive and the queue is empty, so the stop is what ends this wait.
  EXPECT_EQ(rx.recv(stop.get_token()).status, engine::RecvStatus::stopped);
  EXPECT_EQ(rx.recv_timeout(10s, stop.get_token()).status, engine::RecvStatus::stopped);

  // A stop from another thread wakes a waiting receiver long before its time-out.
  std::stop_source later;
  std::thread stopper([&] {
    std::this_thread::sleep_for(20ms);
    later.request_stop();
  });
  EXPECT_EQ(rx.recv_timeout(60s, later.get_token()).status, engine::RecvStatus::stopped);
  stopper.join();
  std::stop_source unused;
  // A token whose stop was never requested leaves the ordinary time-out in force.
  EXPECT_EQ(rx.recv_timeout(1ms, unused.get_token()).status, engine::RecvStatus::timed_out);
}

TEST(Worker, DroppingStopsAndJoinsTheThread) {
  // The body waits on a queue nobody fills: only the stop ends it.
  auto [tx, rx] = engine::channel<int>();
  // Held by shared pointer so that the body can keep its own reference to a receiver. tx stays
  // alive in this test, so the wait cannot end by disconnecting.
  auto queue = std::make_shared<engine::Receiver<int>>(std::move(rx));
  auto ended = std::make_shared<std::atomic<bool>>(false);
  {
    engine::Worker worker = engine::start_worker("waiter", [queue, ended](std::stop_token stop) {
      EXPECT_EQ(queue->recv(stop).status, engine::RecvStatus::stopped);
      ended->store(true);
    });
    ASSERT_TRUE(worker.joinable());
    EXPECT_FALSE(worker.finished());
  }
  EXPECT_TRUE(ended->load()) << "the drop returned only after the body had ended";

  // Reassigning joins the old thread too; a finished one is reaped without waiting.
  engine::Worker worker = engine::start_worker("one", [ended](std::stop_token) { ended->store(false); });
  // The assignment joins "one" before it returns, so its store of false is certain to have
  // happened when ended is read below.
  worker = engine::start_worker("two", [](std::stop_token stop) {
    while (!stop.stop_requested()) std::this_thread::sleep_for(1ms);
  });
  EXPECT_FALSE(ended->load());
  engine::WorkerSet set;
  set.add(engine::start_worker("quick", [](std::stop_token) {}));
  set.add(std::move(worker));
  EXPECT_FALSE(worker.joinable());
  // A limit on the polling loop below: if "quick" never finished, the test would fail after 10 s
  // and not hang there.
  auto until = std::chrono::steady_clock::now() + 10s;
  while (set.running() > 1 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
  set.reap_finished();
  EXPECT_EQ(set.workers.size(), 1u) << "the finished one is joined, the running one kept";
  set = engine::WorkerSet();  // stops and joins the loop
}

TEST(Worker, DroppingAJobStopsItsWork) {
  auto job = engine::start_job("job", [](std::stop_token stop) {
    while (!stop.stop_requested()) std::this_thread::sleep_for(1ms);
    return 7;
  });
  // If the assignment did not request a stop before joining, this line would never return, because
  // the body loops until then.
  job = {};  // stops the loop and joins: the result is never read
  EXPECT_FALSE(job.worker.joinable());
}

TEST(OnceCell, ConcurrentFirstUseRunsTheInitialiserOnce) {
  engine::OnceCell<int> cell;
  EXPECT_EQ(cell.get(), nullptr);
  std::atomic<int> runs{0};
  std::vector<std::thread> threads;
  std::atomic<int> sum{0};
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&] {
      sum += cell.get_or_init([&] {
        ++runs;
        // Keeps the initialiser running long enough for the other threads to arrive while it is
        // still at work.
        std::this_thread::sleep_for(10ms);
        return 11;
      });
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(runs.load(), 1);
  // All eight threads got the same value: 8 × 11 = 88.
  EXPECT_EQ(sum.load(), 88);
  EXPECT_FALSE(cell.set(3)) << "the first value stays";
  EXPECT_EQ(*cell.get(), 11);

  // The unary plus turns the lambda, which captures nothing, into a plain function pointer.
  static engine::Lazy<std::string> lazy{+[] { return std::string("made"); }};
  EXPECT_EQ(*lazy, "made");
}

}  // namespace
