#pragma once
// The loading screen: an opaque black full-window layer with the four-tile picture, lifted with a
// short fade once the world screen shows and no map download runs; the download bar over it.
#include "assets/asset_context.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/entity.hpp"

#include <cstdint>
#include <optional>
#include <tuple>
#include <vector>

namespace orv::world {

// The loading screen's root node: elapsed and fade seconds.
struct Loading {
  float elapsed = 0.0f;
  float fade = 0.0f;
};
// A picture layer laid out for an 800 x 600 design: covering the window, or fitting inside it.
struct Fit {
  bool cover = false;
};
// A picture tile's brightness.
struct Dim {
  float brightness = 1.0f;
};
struct FetchBar {};
struct FetchFill {};
struct PictureLine {};

inline constexpr std::int32_t kLoadingZ = 2147483647;
// The bare node that covers a map switch lies just under the raised screen.
inline constexpr std::int32_t kMapSwitchLoadingZ = 2147483646;

// The root (black, blocking the pointer, above everything) with its picture; (root, fit layer).
std::pair<engine::Entity, engine::Entity> raise_loading_screen(engine::Commands& cmd,
                                                               std::optional<assets::AssetContext>& ctx);
// The two picture layers (cover at 35 %, then fit) under the parent; the fit layer.
engine::Entity loading_picture(engine::Commands& cmd, std::optional<assets::AssetContext>& ctx, engine::Entity parent);
// The download bar under the parent: (fill, text, frame).
std::tuple<engine::Entity, engine::Entity, engine::Entity> spawn_loading_screen(
    engine::Commands& cmd, std::optional<assets::AssetContext>& ctx, engine::Entity parent,
    std::optional<std::int32_t> z);

// The alpha of a loading screen after `fade` seconds of the world screen: 1 for 0.3 s, then down
// to 0 over 0.45 s.
float loading_alpha(float fade);
// An 800 x 600 box scaled to cover (larger ratio) or fit (smaller) the window, centred:
// (left, top, width, height) in logical pixels.
std::array<float, 4> fit_box(float window_w, float window_h, bool cover);

// The map load times (seconds) noted as the loading screen lifts, kept for the telemetry line,
// which takes and empties the list. Any thread.
void record_map_load_seconds(float seconds);
std::vector<float> take_map_load_seconds();

}  // namespace orv::world
