#pragma once
// What the update threads tell the world, and the busy flags they share with it.
#include "engine/os/channel.hpp"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

namespace orv::update {

enum class BusyFlag : std::uint8_t { UpdateRunning, AskRunning };

struct Installed {};
struct Progress {
  std::uint64_t done = 0, total = 0, file = 0, files = 0;
};
struct Failed {
  std::string text;
};
struct Newer {
  std::uint64_t megabytes = 0, build = 0;
};
struct AskDownload {};
struct FakeDone {};
struct Fetching {
  std::uint64_t build = 0;
};
// The thread's last word: the world clears the flag once every earlier event is in.
struct Finished {
  BusyFlag flag = BusyFlag::UpdateRunning;
};
using UpdateEvent = std::variant<Installed, Progress, Failed, Newer, AskDownload, FakeDone, Fetching, Finished>;
using UpdateSender = engine::Sender<UpdateEvent>;

// Process-wide: they outlive the world's resources.
std::atomic<bool>& update_running();
std::atomic<bool>& ask_running();
std::atomic<bool>& update_fetching();
void mark_update_start();
std::optional<std::chrono::steady_clock::time_point> last_update_start();
void clear_busy(BusyFlag flag);

}  // namespace orv::update
