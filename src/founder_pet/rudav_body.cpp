// The Rudav's body: the item model of group 13 index 80, built under the Rudav entity.
#include "founder_pet/founder_pet.hpp"

#include "assets/asset_context.hpp"
#include "assets/models/model_builder.hpp"
#include "orv/models/bmd_files.hpp"

namespace orv::founder_pet {

std::size_t spawn_rudav_body(engine::World& world, engine::Entity rudav) {
  std::optional<assets::AssetContext> ctx = assets::asset_context(world, "founder_pet_system");
  if (!ctx) return 0;
  const bmd::SharedBmd model = bmd::read_bmd(ctx->cache.models, kRudavModel);
  if (!model) return 0;
  assets::ModelPart part;
  part.model = model;
  part.folder = assets::model_folder_of(kRudavModel);
  engine::Commands cmd = world.commands();
  cmd.entity(rudav).insert(assets::build_item_model(*ctx, cmd, rudav, model, {part}));
  return model->bones.size();
}

}  // namespace orv::founder_pet
