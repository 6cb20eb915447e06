/*
 * Turns the text of ORV_THREADS into a thread count, with the parsing kept apart from the reading
 * of the environment.
 */
#include "main/thread_settings.hpp"

#include "engine/log/log.hpp"
#include "engine/os/task_pool.hpp"
#include "shell/switches.hpp"

namespace orv::startup {

std::size_t task_threads(std::optional<std::string_view> orv_threads) {
  if (!orv_threads) return 0;
  if (const std::optional<std::size_t> count = engine::parse_thread_count(*orv_threads)) return *count;
  ORV_LOG(warn, "orv_client::main", "main: ORV_THREADS \"{}\" is not a count from 0 to 256, one thread per core",
          *orv_threads);
  return 0;
}

std::size_t task_threads_from_env() {
  auto text = shell::env_text("ORV_THREADS");
  // The view points into text, which lives until task_threads has returned.
  return task_threads(text ? std::optional<std::string_view>(*text) : std::nullopt);
}

}  // namespace orv::startup
