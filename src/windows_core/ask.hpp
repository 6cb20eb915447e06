#pragma once
// An OK/Cancel question whose Answer comes back with the given id and value.
#include "ui/asks.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace orv::windows {

inline void open_ask(ui::Asks& asks, std::string_view id, std::int32_t value, std::string text) {
  asks.queue.push_back(ui::Ask{std::move(text), std::nullopt, std::string(id), std::nullopt, std::nullopt, value, true});
}

}  // namespace orv::windows
