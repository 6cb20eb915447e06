#pragma once
#include <fmt/format.h>

#include <compare>
#include <cstdint>
#include <functional>

namespace engine {

// An entity id: a slot index and the generation of that slot. A despawned entity's id stays stale
// forever because the slot's generation moves on.
struct Entity {
  std::uint32_t index = UINT32_MAX;
  std::uint32_t generation = 0;

  static constexpr Entity null() { return {}; }
  constexpr bool is_null() const { return index == UINT32_MAX; }
  constexpr std::uint64_t bits() const { return (std::uint64_t(generation) << 32) | index; }
  friend constexpr bool operator==(Entity, Entity) = default;
  friend constexpr auto operator<=>(Entity a, Entity b) { return a.bits() <=> b.bits(); }
};

}  // namespace engine

template <>
struct std::hash<engine::Entity> {
  std::size_t operator()(engine::Entity e) const noexcept { return std::hash<std::uint64_t>{}(e.bits()); }
};

// format() lives in entity.cpp: an inline body made every file that includes the world compile
// fmt's formatting of it again.
template <>
struct fmt::formatter<engine::Entity> : fmt::formatter<std::string_view> {
  fmt::format_context::iterator format(engine::Entity e, fmt::format_context& ctx) const;
};
