/*
 * Spells ids as text, with the fmt formatter going through to_string so logs and strings agree.
 */
#include "engine/asset/asset_id.hpp"

namespace engine {

std::string to_string(const AssetId& id) {
  if (id.is_index()) return fmt::format("{}v{}", id.index(), id.generation());
  // Hex groups of 8-4-4-4-12 digits: high fills the first three, low's top 16 bits the fourth.
  return fmt::format("fixed:{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", id.high >> 32, (id.high >> 16) & 0xffff,
                     id.high & 0xffff, id.low >> 48, id.low & 0xffffffffffffull);
}

}  // namespace engine

fmt::format_context::iterator fmt::formatter<engine::AssetId>::format(const engine::AssetId& id,
                                                                      fmt::format_context& ctx) const {
  return fmt::format_to(ctx.out(), "{}", engine::to_string(id));
}
