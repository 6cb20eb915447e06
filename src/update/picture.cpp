/*
 * Loads one picture of the game data and queues an interface node for it, returning the entity so
 * that the caller can work on it further. The texture is loaded before anything is spawned, so a
 * failed load leaves no empty node behind.
 */
#include "update/picture.hpp"

#include "assets/shading/textures.hpp"
#include "canvas/canvas.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/node.hpp"

#include <algorithm>
#include <string>

namespace orv::update {

namespace {
constexpr float kTexelsPerUnit = 3.0f;
}  // namespace

std::optional<engine::Entity> spawn_update_picture(engine::Commands& commands, assets::AssetContext& ctx,
                                                   const std::filesystem::path& folder, engine::Entity parent,
                                                   std::string_view file, Corners place, std::optional<Corners> source,
                                                   std::int32_t z) {
  const std::optional<assets::LoadedTexture> texture = assets::load_texture(ctx, folder / std::string(file), false);
  if (!texture) return std::nullopt;
  engine::ImageNode image;
  image.image = texture->image;
  if (source) {
    const float t = kTexelsPerUnit;
    // Min and max sort the corners, which may come in either order: Corners{0, 0, 200, 16} becomes
    // the texels from 0,0 to 600,48.
    image.rect = engine::ImageRect{{t * std::min(source->x0, source->x1), t * std::min(source->y0, source->y1)},
                                   {t * std::max(source->x0, source->x1), t * std::max(source->y0, source->y1)}};
  } else {
    image.image_mode = engine::NodeImageMode::tiled(true, true, 1.0f);
  }
  engine::Node node;
  node.position_type = engine::PositionType::Absolute;
  const canvas::Virt rect{std::min(place.x0, place.x1), std::min(place.y0, place.y1), std::max(place.x0, place.x1),
                          std::max(place.y0, place.y1)};
  engine::EntityCommands picture =
      commands.spawn(std::move(node), rect, std::move(image), engine::GlobalZIndex{z}, engine::ChildOf{parent});
  // Marks the tiled case alone, since a source cut is stretched to the node and has no tile size
  // to keep.
  if (!source) picture.insert(canvas::OwnTileSize{});
  return picture.id();
}

}  // namespace orv::update
