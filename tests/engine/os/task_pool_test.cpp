/*
 * Checks that loops on a TaskPool give the same results as serial ones, whatever the thread count,
 * loop size or caller. Loop bodies write to their own index, so results can be compared exactly
 * and without locks once parallel_for has returned. Further tests cover exceptions, nested and
 * competing loops, moving and destroying a pool, and how the number of threads is chosen. Worker
 * threads are counted from outside, by their names in /proc.
 */
#include "engine/os/task_pool.hpp"

#include <gtest/gtest.h>

#include <sched.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Threads of this process whose name begins with "orv-task".
int task_threads_running() {
  int n = 0;
  // Linux lists each thread of the process as a folder here, with the thread's name in its comm
  // file.
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(entry.path() / "comm");
    std::string name;
    std::getline(comm, name);
    // rfind with start position 0 can match only at the beginning, which makes it a prefix test.
    if (name.rfind("orv-task", 0) == 0) ++n;
  }
  return n;
}

// Some float work whose result depends on the index only.
double work_of(std::size_t i) {
  double v = static_cast<double>(i);
  // Each step feeds the next, so the value depends on i and on nothing left by other indices. That
  // is what allows an exact comparison of doubles between the serial and the parallel run.
  for (int k = 0; k < 50; ++k) v = std::sin(v) * 1000.0 + static_cast<double>(k);
  return v;
}

TEST(TaskPool, EveryIndexRunsOnceAndResultsEqualTheSerialRun) {
  for (std::size_t threads : {1u, 2u, 4u, 8u}) {
    engine::TaskPool pool(threads);
    EXPECT_EQ(pool.threads(), threads);
    // The sizes include an empty loop, loops with fewer indices than threads, and uneven splits:
    // 10007 over 8 threads is 1250 each with 7 left over.
    for (std::size_t count : {0u, 1u, 2u, 7u, 1000u, 10007u}) {
      std::vector<double> serial(count), parallel(count);
      for (std::size_t i = 0; i < count; ++i) serial[i] = work_of(i);
      // Atomic, because an index run twice by mistake could be run by two threads at once, and the
      // count must still be right.
      std::vector<std::atomic<int>> visits(count);
      engine::parallel_for(pool, count, [&](std::size_t i) {
        visits[i].fetch_add(1);
        parallel[i] = work_of(i);
      });
      for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(visits[i].load(), 1) << threads << " threads, index " << i;
      EXPECT_EQ(parallel, serial) << threads << " threads, " << count << " indices";
    }
  }
  std::vector<int> out(5, 0);
  engine::parallel_for(static_cast<engine::TaskPool*>(nullptr), out.size(), [&](std::size_t i) { out[i] = int(i) + 1; });
  EXPECT_EQ(out, (std::vector<int>{1, 2, 3, 4, 5})) << "no pool: serial";
}

// The exception is the one a serial run throws: the lowest index's, also when a thread starting
// further up throws first (249 ends the first of four threads' shares, 250 starts the second).
TEST(TaskPool, AnExceptionReachesTheCallerAndThePoolKeepsWorking) {
  struct Case {
    std::vector<std::size_t> throwing;
    const char* want;
  };
  const Case cases[] = {{{500, 900}, "index 500"}, {{249, 250, 900}, "index 249"}};
  for (std::size_t threads : {1u, 4u}) {
    engine::TaskPool pool(threads);
    for (const Case& c : cases) {
      try {
        engine::parallel_for(pool, 1000, [&](std::size_t i) {
          for (std::size_t t : c.throwing) {
            // This may throw on a worker, where an exception that escaped the thread would end the
            // process. The pool has to bring it back to the calling thread for the catch below.
            if (i == t) throw std::runtime_error("index " + std::to_string(i));
          }
        });
        ADD_FAILURE() << "no exception with " << threads << " threads";
      } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), c.want) << threads << " threads";
      }
    }
    // The same pool is used again after both exceptions. The indices 0 to 99 sum to 99 * 100 / 2 =
    // 4950, so a skipped or leftover index would show.
    std::atomic<std::size_t> sum{0};
    engine::parallel_for(pool, 100, [&](std::size_t i) { sum += i; });
    EXPECT_EQ(sum.load(), 4950u) << threads << " threads";
  }
}

TEST(TaskPool, NestedAndConcurrentLoopsRunSeriallyInTheirCaller) {
  engine::TaskPool pool(4);
  std::vector<std::vector<int>> grid(16, std::vector<int>(16, 0));
  // The inner loop is started from inside a body of the same pool. If it waited for workers that
  // are themselves busy with the outer loop, neither could finish. Each cell gets its own value,
  // for example row 2, column 3 holds 2 * 16 + 3 = 35.
  engine::parallel_for(pool, grid.size(), [&](std::size_t r) {
    engine::parallel_for(pool, grid[r].size(), [&](std::size_t c) { grid[r][c] = int(r * 16 + c); });
  });
  for (std::size_t r = 0; r < 16; ++r)
    for (std::size_t c = 0; c < 16; ++c) ASSERT_EQ(grid[r][c], int(r * 16 + c));

  std::vector<std::uint64_t> a(20000), b(20000);
  // Two callers compete for one pool and either may come first. Both loops must be complete on
  // return; the join then makes b readable here.
  std::thread other([&] { engine::parallel_for(pool, b.size(), [&](std::size_t i) { b[i] = i * 3; }); });
  engine::parallel_for(pool, a.size(), [&](std::size_t i) { a[i] = i * 2; });
  other.join();
  for (std::size_t i = 0; i < a.size(); ++i) {
    ASSERT_EQ(a[i], i * 2);
    ASSERT_EQ(b[i], i * 3);
  }
}

TEST(TaskPool, ThreadsAreMadeOnceAndJoinedWhenThePoolGoes) {
  // Counts below are relative to this one, so threads that already exist do not matter.
  const int before = task_threads_running();
  {
    engine::TaskPool pool(4);
    EXPECT_EQ(pool.threads(), 4u);
    EXPECT_EQ(task_threads_running(), before + 3) << "the caller is the fourth";
    for (int k = 0; k < 50; ++k) engine::parallel_for(pool, 64, [](std::size_t) {});
    EXPECT_EQ(task_threads_running(), before + 3) << "loops start no threads";
    // The workers go along with the move: the new pool reports 4 threads and the old one falls
    // back to its caller alone. The old object must still accept expect_loop and loops.
    engine::TaskPool moved = std::move(pool);
    EXPECT_EQ(moved.threads(), 4u);
    EXPECT_EQ(pool.threads(), 1u) << "a moved-from pool runs loops serially";
    pool.expect_loop(std::chrono::seconds(1));
    std::vector<int> out(3, 0);
    engine::parallel_for(pool, out.size(), [&](std::size_t i) { out[i] = 1; });
    EXPECT_EQ(out, (std::vector<int>{1, 1, 1}));
    moved.expect_loop(std::chrono::seconds(1));  // the pool goes while its workers wait awake
  }
  // Read after the block, since the pool's destructor is what joins the workers.
  EXPECT_EQ(task_threads_running(), before);
  {
    engine::TaskPool serial(1);
    EXPECT_EQ(serial.threads(), 1u);
    EXPECT_EQ(task_threads_running(), before) << "one thread: the caller alone";
  }
}

TEST(TaskPool, ThreadCountsFromText) {
  struct Case {
    const char* text;
    std::optional<std::size_t> want;
  };
  // The whole text must be a number from 0 to 256. A sign, a leading space or trailing letters
  // give no value instead of a partial one, so "3x" is not read as 3.
  const Case cases[] = {{"4", 4}, {"1", 1}, {"0", 0}, {"256", 256}, {"257", std::nullopt}, {"", std::nullopt},
                        {"-2", std::nullopt}, {"3x", std::nullopt}, {" 3", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(engine::parse_thread_count(c.text), c.want) << '"' << c.text << '"';
  EXPECT_GE(engine::default_thread_count(), 1u);
}

// A run pinned to some processors (taskset) gets a thread per processor it may use, not per
// processor of the machine.
TEST(TaskPool, TheDefaultCountIsTheProcessorsTheRunMayUse) {
  cpu_set_t allowed;
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  EXPECT_EQ(engine::default_thread_count(), static_cast<std::size_t>(CPU_COUNT(&allowed)));
  // The lowest allowed processor is looked up because processor 0 may not be in the set. A running
  // thread has at least one, so the search ends.
  int first = 0;
  while (!CPU_ISSET(first, &allowed)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  const std::size_t pinned = engine::default_thread_count();
  // A count of 0 asks for the default, so this pool must be built while the thread is still
  // pinned.
  const std::size_t pool_threads = engine::TaskPool(0).threads();
  // The full set is restored before the expectations, so the tests that follow are not confined to
  // one processor.
  ASSERT_EQ(sched_setaffinity(0, sizeof allowed, &allowed), 0);
  EXPECT_EQ(pinned, 1u);
  EXPECT_EQ(pool_threads, 1u);
}

// Loops in quick succession, from two threads in turn, some announced: each loop's results are
// complete when it returns, and a worker late for one loop never runs an index of it after it
// returned.
TEST(TaskPool, ManyShortLoopsInARowFromTwoThreads) {
  engine::TaskPool pool(8);
  auto loops = [&pool](std::uint64_t salt) {
    for (int round = 0; round < 2000; ++round) {
      // Every third round announces its loop, with a span of 0 to 800 microseconds: round 3 gives
      // 200 * 3 = 600, round 15 gives 0. The other rounds come without notice.
      if (round % 3 == 0) pool.expect_loop(std::chrono::microseconds(200 * (round % 5)));
      // A new vector of 1 to 37 elements each round: a worker still writing for an earlier loop
      // would hit memory that has been released or reused. The small sizes also give loops with
      // fewer indices than the pool's 8 threads.
      std::vector<std::uint64_t> out(static_cast<std::size_t>(1 + round % 37), 0);
      engine::parallel_for(pool, out.size(), [&](std::size_t i) { out[i] = salt + i; });
      for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] != salt + i) return false;
      }
    }
    return true;
  };
  bool other_ok = false;
  // The two salts keep the callers' values apart, so an index run for the wrong loop gives a wrong
  // number. The plain bool is enough because it is read only after the join.
  std::thread other([&] { other_ok = loops(1000000); });
  EXPECT_TRUE(loops(7));
  other.join();
  EXPECT_TRUE(other_ok);
}

}  // namespace
