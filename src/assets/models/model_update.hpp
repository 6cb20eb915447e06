#pragma once
// The per-frame model update: every model with Animated is advanced, posed on the processor,
// lit through its vertex colours, given its animated texture coordinates and look layers, and
// its ground shadow is rebuilt from the same posed corners. Nothing runs while no map is loaded
// (see ModelGroundSource). The posing of the models is spread over the engine's TaskPool (serial
// without one): a model writes its meshes in place when no other model writes them, otherwise
// into buffers handed over on the main thread in query order, and the shadows' entities are set
// there too, so the results are the same whatever the thread count. Posed meshes and shadows are
// written indexed, each distinct corner once (corner_table.hpp).
#include <optional>
#include <string_view>

namespace engine {
class World;
}

namespace orv::assets {

// Post-update, second of the model chain (ModelSystems::Animate).
void animate_models(engine::World& world);

// Resource, for benchmarks and diagnostics: when present, animate_models puts the wall time of
// its last run's three steps here, in milliseconds.
struct PoseTimings {
  double prepare_ms = 0.0;    // the inputs gathered on the main thread
  double pose_ms = 0.0;       // the posing on the task pool
  double hand_over_ms = 0.0;  // the meshes announced or swapped in, the shadows' entities
};

// Whether ground shadows are on this run: off on the shadowless maps, while the ground is hidden,
// and from `off_at` seconds of elapsed time on.
bool shadows_on(std::uint16_t map, bool ground_hidden, std::optional<float> off_at, float elapsed_secs);

// ORV_SHADOW_OFF_AT as seconds: nothing when missing or not a number.
std::optional<float> parse_shadow_off_at(const char* value);

// ORV_SHADOW_OFF_AT, read once per run.
const std::optional<float>& shadow_off_at();

}  // namespace orv::assets
