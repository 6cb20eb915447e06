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

template <>
struct fmt::formatter<engine::Entity> : fmt::formatter<std::string_view> {
  auto format(engine::Entity e, fmt::format_context& ctx) const {
    if (e.is_null()) return fmt::format_to(ctx.out(), "PLACEHOLDER");
    return fmt::format_to(ctx.out(), "{}v{}", e.index, e.generation);
  }
};
