#pragma once
// How many threads the task pool's parallel loops use: ORV_THREADS, a count from 0 to 256
// (0 or unset: one per hardware thread; 1: every loop serial on the main thread).
#include <cstddef>
#include <optional>
#include <string_view>

namespace orv::startup {

// The thread count for a value of ORV_THREADS; an unusable value is logged and gives 0 (the
// default).
std::size_t task_threads(std::optional<std::string_view> orv_threads);
std::size_t task_threads_from_env();

}  // namespace orv::startup
