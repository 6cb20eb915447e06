#pragma once
// The components of the trade module's nodes.
#include "engine/core/entity.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace orv::trade {

// Every clickable button of the trade window, the store windows, the number box and the duel box;
// one click system handles them all.
enum class Btn : std::uint8_t {
  TradeCancel = 0,
  TradePelk = 1,
  TradeAccept = 2,
  StoreWindowClose = 3,
  StoreOpen = 4,
  StoreClose = 5,
  BoxOk = 6,
  BoxCancel = 7,
  DuelOk = 8,
  DuelCancel = 9,
};

// Our accept button, tinted red while our accept is locked.
struct MyAccept {};
// Texts whose alpha pulses (the trade window's first warning line).
struct Blink {};

// The title box over a seller's head; `name` is none for our own box.
struct Title {
  engine::Entity seller = engine::Entity::null();
  std::uint16_t index = 0;
  std::optional<std::string> name;
  std::string title;
  std::string speech;
  friend bool operator==(const Title&, const Title&) = default;
};
// The title and speech spans of a title box.
struct TitleLines {};

}  // namespace orv::trade
