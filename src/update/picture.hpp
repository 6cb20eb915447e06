#pragma once
// The update window's pictures: a picture of the game data as an interface node on the 640 x 480
// canvas, under the window's root.
#include "assets/asset_context.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/world.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace orv::update {

// Two corners of a rectangle, in either order.
struct Corners {
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
};

// The picture `file` of the game-data folder `folder`, read as the game's textures are, as a node
// under `parent` over the canvas rectangle `place`, at global z order `z`. With `source` (corners
// in interface units, three texels each) only that part of the picture is drawn, stretched over
// the node; without it the whole picture is repeated across the node at its own size. Nothing
// when the picture cannot be read.
std::optional<engine::Entity> spawn_update_picture(engine::Commands& commands, assets::AssetContext& ctx,
                                                   const std::filesystem::path& folder, engine::Entity parent,
                                                   std::string_view file, Corners place, std::optional<Corners> source,
                                                   std::int32_t z);

}  // namespace orv::update
