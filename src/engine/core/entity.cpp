/*
 * Prints an entity id as index and generation: slot 7, generation 2 gives 7v2.
 */
#include "engine/core/entity.hpp"

fmt::format_context::iterator fmt::formatter<engine::Entity>::format(engine::Entity e, fmt::format_context& ctx) const {
  if (e.is_null()) return fmt::format_to(ctx.out(), "PLACEHOLDER");
  return fmt::format_to(ctx.out(), "{}v{}", e.index, e.generation);
}
