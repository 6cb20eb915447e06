#pragma once
// Asset ids: the slot of a store (index and generation, handed out by Assets<T>::add and
// reserve_handle), or a fixed 128-bit value the program chooses (shaders and other built-ins it
// refers to before anything is loaded). Ids carry no type: the store they live in gives it.
#include <fmt/format.h>

#include <compare>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class AssetIdKind : std::uint8_t { fixed, index };

struct AssetId {
  AssetIdKind kind = AssetIdKind::fixed;
  std::uint64_t high = 0;  // fixed: the upper 64 bits; index: the slot's generation
  std::uint64_t low = 0;   // fixed: the lower 64 bits; index: the slot index

  static constexpr AssetId from_u128(std::uint64_t high, std::uint64_t low) {
    return {AssetIdKind::fixed, high, low};
  }
  // A fixed id derived from a name ("orv_client/additive"): the same name gives the same id in
  // every run, so code can name an asset before it is inserted.
  static constexpr AssetId from_name(std::string_view name) {
    return from_u128(fnv1a(name, 0xcbf29ce484222325ull), fnv1a(name, 0x84222325cbf29ce4ull));
  }
  static constexpr AssetId from_index(std::uint32_t index, std::uint32_t generation) {
    return {AssetIdKind::index, generation, index};
  }

  constexpr bool is_fixed() const { return kind == AssetIdKind::fixed; }
  constexpr bool is_index() const { return kind == AssetIdKind::index; }
  constexpr std::uint32_t index() const { return static_cast<std::uint32_t>(low); }
  constexpr std::uint32_t generation() const { return static_cast<std::uint32_t>(high); }

  friend constexpr bool operator==(const AssetId&, const AssetId&) = default;
  friend constexpr auto operator<=>(const AssetId&, const AssetId&) = default;

 private:
  static constexpr std::uint64_t fnv1a(std::string_view text, std::uint64_t hash) {
    for (char c : text) {
      hash ^= static_cast<unsigned char>(c);
      hash *= 0x100000001b3ull;
    }
    return hash;
  }
};

// The id every default-constructed (weak) handle points at: each store's built-in default asset
// lives there (the default image is a white pixel).
inline constexpr AssetId kDefaultAssetId{};

// "3v1" for an index id, "fixed:0123abcd-..." (as a UUID) for a fixed one.
std::string to_string(const AssetId& id);

}  // namespace engine

template <>
struct std::hash<engine::AssetId> {
  std::size_t operator()(const engine::AssetId& id) const noexcept {
    std::uint64_t h = id.low * 0x9e3779b97f4a7c15ull;
    h ^= id.high + 0x7f4a7c159e3779b9ull + (h << 6) + (h >> 2);
    return static_cast<std::size_t>(h ^ static_cast<std::uint64_t>(id.kind));
  }
};

template <>
struct fmt::formatter<engine::AssetId> : fmt::formatter<std::string_view> {
  fmt::format_context::iterator format(const engine::AssetId& id, fmt::format_context& ctx) const;  // asset_id.cpp
};
