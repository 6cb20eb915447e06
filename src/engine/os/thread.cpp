#include "engine/os/thread.hpp"

#include "engine/log/log.hpp"
#include "engine/os/fatal_signal.hpp"

#include <pthread.h>

#include <system_error>

namespace engine {

std::string thread_name_for_system(std::string_view name) {
  constexpr std::size_t kMax = 15;
  if (name.size() <= kMax) return std::string(name);
  std::size_t cut = kMax;
  // Step back over UTF-8 continuation bytes so a character is never split.
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return std::string(name.substr(0, cut));
}

namespace {

std::function<void()> named_body(std::string name, std::function<void()> fn) {
  return [name = thread_name_for_system(name), fn = std::move(fn)] {
    pthread_setname_np(pthread_self(), name.c_str());
    // Each thread needs its own alternate stack for the fatal-signal handlers to survive a
    // stack overflow there.
    os::ensure_alt_signal_stack();
    fn();
  };
}

}  // namespace

std::thread spawn_thread(std::string name, std::function<void()> fn) {
  try {
    return std::thread(named_body(name, std::move(fn)));
  } catch (const std::system_error& e) {
    ORV_LOG(error, "engine::os", "thread: {} not started ({})", name, e.what());
    return {};
  }
}

bool spawn_detached(std::string name, std::function<void()> fn) {
  std::thread t = spawn_thread(std::move(name), std::move(fn));
  if (!t.joinable()) return false;
  t.detach();
  return true;
}

}  // namespace engine
