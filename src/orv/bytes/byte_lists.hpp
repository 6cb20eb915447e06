#pragma once
// Small tests of bytes against keyed lists and filters, used as yes-or-no checks of a number in
// a list across many features and by the texture rule matcher.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace orv::data {

// Position of the first occurrence of `byte` in the list kept under `key`; nothing when the key
// is absent or the byte is not in its list. Works over any map from a number to a range of bytes
// (the buff lists keep theirs under object numbers).
template <class Map>
std::optional<std::size_t> byte_list_has(const Map& lists, typename Map::key_type key, std::uint8_t byte) {
  const auto found = lists.find(key);
  if (found == lists.end()) return std::nullopt;
  std::size_t position = 0;
  for (const auto b : found->second) {
    if (static_cast<std::uint8_t>(b) == byte) return position;
    ++position;
  }
  return std::nullopt;
}

// Any byte; one of a list; every byte but one.
struct ByteFilter {
  enum class Form : std::uint8_t { Any, OneOf, AllBut };
  Form form = Form::Any;
  std::span<const std::uint8_t> list;  // OneOf
  std::uint8_t excluded = 0;           // AllBut
};

bool byte_filter_passes(const ByteFilter& filter, std::uint8_t byte);

}  // namespace orv::data
