/*
 * Runs queued jobs on worker threads and hands their steps back to the main thread. spawn queues a
 * job, a worker runs it with the mutex released and files its step in finished, and apply_finished
 * takes that list and runs it. The mutex guards the queue, the finished list, the pending count
 * and the stop flag.
 */
#include "engine/asset/asset_server.hpp"

#include "engine/log/log.hpp"
#include "engine/os/thread.hpp"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

struct AssetServer::Pool {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<MainThreadStep()>> jobs;
  std::vector<MainThreadStep> finished;
  std::size_t pending = 0;  // spawned, step not run yet
  bool stopping = false;
  std::vector<std::thread> threads;

  void work() {
    while (true) {
      std::function<MainThreadStep()> job;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return stopping || !jobs.empty(); });
        if (stopping) return;
        job = std::move(jobs.front());
        jobs.pop_front();
      }
      MainThreadStep step;
      try {
        step = job();
      } catch (const std::exception& ex) {
        ORV_LOG(warn, "engine::asset", "assets: a background job failed: {}", ex.what());
      }
      std::lock_guard lock(mutex);
      // An empty step, also what a caught exception leaves, becomes one that does nothing, so each
      // job that ends adds one entry. Three jobs with one failing still file three steps, and
      // pending goes from 3 to 0.
      finished.push_back(step ? std::move(step) : MainThreadStep([](World&) {}));
    }
  }
};

AssetServer::AssetServer(std::uint32_t workers) : pool_(std::make_unique<Pool>()) {
  workers = std::max<std::uint32_t>(workers, 1);
  for (std::uint32_t i = 0; i < workers; ++i) {
    // The thread holds the Pool's address, not the server's, because moving the server leaves the
    // Pool where it is.
    std::thread t = spawn_thread(fmt::format("asset-{}", i), [pool = pool_.get()] { pool->work(); });
    if (t.joinable()) pool_->threads.push_back(std::move(t));
  }
  if (pool_->threads.empty()) {
    ORV_LOG(warn, "engine::asset", "assets: no worker thread could be started; background jobs run on the main thread");
  }
}

AssetServer::AssetServer(AssetServer&&) noexcept = default;
AssetServer& AssetServer::operator=(AssetServer&&) noexcept = default;

AssetServer::~AssetServer() {
  // A moved-from server has no pool left to stop.
  if (!pool_) return;
  {
    std::lock_guard lock(pool_->mutex);
    // Set under the mutex, so a worker about to sleep cannot miss both the flag and the notify.
    pool_->stopping = true;
  }
  pool_->wake.notify_all();
  for (std::thread& t : pool_->threads) t.join();
}

void AssetServer::spawn(std::function<MainThreadStep()> job) {
  {
    std::lock_guard lock(pool_->mutex);
    pool_->jobs.push_back(std::move(job));
    ++pool_->pending;
  }
  pool_->wake.notify_one();
}

void AssetServer::apply_finished(World& world) {
  // Without workers the jobs run here, one frame after they were asked for.
  std::deque<std::function<MainThreadStep()>> inline_jobs;
  {
    std::lock_guard lock(pool_->mutex);
    // Swapped out so the jobs run unlocked and may call spawn themselves.
    if (pool_->threads.empty()) inline_jobs.swap(pool_->jobs);
  }
  for (auto& job : inline_jobs) {
    MainThreadStep step = job();
    std::lock_guard lock(pool_->mutex);
    pool_->finished.push_back(step ? std::move(step) : MainThreadStep([](World&) {}));
  }
  std::vector<MainThreadStep> steps;
  {
    std::lock_guard lock(pool_->mutex);
    steps.swap(pool_->finished);
    // Lowered before the steps run, so work they spawn is counted afresh and waits for a later
    // call.
    pool_->pending -= steps.size();
  }
  // A step may spawn more work or reach this resource again: run them with no lock held.
  for (MainThreadStep& step : steps) {
    try {
      step(world);
    } catch (const std::exception& ex) {
      ORV_LOG(warn, "engine::asset", "assets: applying a background result failed: {}", ex.what());
    }
  }
}

std::size_t AssetServer::pending() const {
  std::lock_guard lock(pool_->mutex);
  return pool_->pending;
}

}  // namespace engine
