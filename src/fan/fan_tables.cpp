/*
 * Maps key and chat row values to fixed names through one switch each.
 */
#include "fan/fan_tables.hpp"

namespace orv::fan {

std::string_view fan_key_name(FanKey key) {
  switch (key) {
    case FanKey::Map: return "Map";
    case FanKey::Look: return "Look";
    case FanKey::Party: return "Party";
    case FanKey::Trade: return "Trade";
    case FanKey::Command: return "Command";
    case FanKey::Global: return "Global";
  }
  // Reached only by a value outside the enumerators, such as a byte of 6 cast to FanKey.
  return "?";
}

std::string_view chat_row_name(ChatRow row) {
  switch (row) {
    case ChatRow::Normal: return "Normal";
    case ChatRow::Party: return "Party";
    case ChatRow::Guild: return "Guild";
    case ChatRow::Whisper: return "Whisper";
    case ChatRow::Global: return "Global";
  }
  return "?";
}

}  // namespace orv::fan
