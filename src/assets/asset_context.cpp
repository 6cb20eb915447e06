/*
 * Tests for the five resources in a fixed order, so the log names the first one absent, and binds
 * references to them only when all are there. Callers must check the result before using it, and
 * can simply try again on a later run.
 */
#include "assets/asset_context.hpp"

#include "engine/core/world.hpp"
#include "engine/log/log.hpp"

namespace orv::assets {
namespace {
// Per system: the missing field was reported (a type of its own, so it shares no local state
// with the calling system).
struct ContextReported {
  bool done = false;
};
}  // namespace

std::optional<AssetContext> asset_context(engine::World& world, std::string_view system) {
  const char* missing = nullptr;
  if (!world.has_resource<engine::Assets<engine::Mesh>>()) missing = "::meshes";
  else if (!world.has_resource<engine::Assets<engine::StandardMaterial>>()) missing = "::materials";
  else if (!world.has_resource<engine::Assets<engine::Image>>()) missing = "::images";
  else if (!world.has_resource<engine::Assets<AlphaTestMaterial>>()) missing = "::alpha_tested";
  else if (!world.has_resource<Cache>()) missing = "::cache";
  if (missing) {
    // Only the warning is limited to once; the resources are tested on every call, so the context
    // is returned as soon as they exist.
    ContextReported& reported = world.local<ContextReported>();
    if (!reported.done) {
      reported.done = true;
      ORV_LOG(warn, "orv_client::assets", "assets: {}{} Resource does not exist", system, missing);
    }
    return std::nullopt;
  }
  // These are references into the world's own resources, not copies, so whatever a builder adds is
  // seen by the next user.
  return AssetContext{world.resource_mut<engine::Assets<engine::Mesh>>(),
                      world.resource_mut<engine::Assets<engine::StandardMaterial>>(),
                      world.resource_mut<engine::Assets<engine::Image>>(),
                      world.resource_mut<engine::Assets<AlphaTestMaterial>>(),
                      world.resource_mut<Cache>()};
}

}  // namespace orv::assets
