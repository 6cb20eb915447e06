// Ground items from the server's messages: spawning the name box and the model pile, forgetting
// them, the fall and the hop.
#include "assets/asset_context.hpp"
#include "assets/items/item_look_builder.hpp"
#include "assets/items/item_looks.hpp"
#include "assets/models/model_builder.hpp"
#include "canvas/canvas.hpp"
#include "canvas/world_text.hpp"
#include "chat/chat_log.hpp"
#include "drops/drop_systems.hpp"
#include "drops/ground_rules.hpp"
#include "effects_core/medal_lands.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/visibility.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "i18n/text_table.hpp"
#include "items/item_models.hpp"
#include "items/item_names.hpp"
#include "items/item_sets.hpp"
#include "items/item_wire.hpp"
#include "net/events.hpp"
#include "net/server.hpp"
#include "orv/models/bmd_files.hpp"
#include "orv/models/posing.hpp"
#include "orv/terrain/terrain.hpp"
#include "shell/content.hpp"
#include "world/terrain/terrain_map.hpp"
#include "world/world_state.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

namespace orv::drops {
namespace {

// Base model whose skeleton poses the armour groups in build_pile; their own file supplies only
// the look.
constexpr std::string_view kPlayerModel = "Player/player.bmd";

engine::Color rgb255(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return engine::Color::linear_rgba(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
}

// Without a terrain map the ground counts as height 0, so callers need no check of their own.
float ground_at(const world::TerrainMap* map, float x, float y) {
  return map ? terrain::terrain_height_at(map->terrain, x, y) : 0.0f;
}

// Drops the index and its entities; an unknown index does nothing, so a repeated or late message
// does no harm.
void forget(engine::World& world, Drops& drops, std::uint16_t index) {
  const auto it = drops.by_index.find(index);
  if (it == drops.by_index.end()) return;
  // The pair is copied out before the erase, because erasing ends the life of what the iterator
  // points to.
  const auto [box, model] = it->second;
  drops.by_index.erase(it);
  // Through the commands, so a box spawned earlier in the same run goes too.
  auto cmd = world.commands();
  cmd.entity(box).despawn();
  if (model) cmd.entity(*model).despawn();
}

// Writes a computed pose into the model's transform. An entity without a Transform is skipped.
void apply(engine::World& world, engine::Entity model, const Placed& p) {
  if (auto* t = world.get_mut<engine::Transform>(model)) {
    t->translation = p.translation;
    t->rotation = p.rotation;
    t->scale = glm::vec3(p.scale);
  }
}

// The pile under the model entity: one child per coin, each with its own copy of the model.
// False when the model cannot be built (no file, unreadable, no skeleton for armour).
bool build_pile(engine::World& world, engine::Entity entity, const std::string& file, const Kind& kind,
                const std::optional<items::Item>& item, const Lying& lying, glm::quat rotation,
                const world::TerrainMap* map, std::uint32_t coins) {
  std::optional<assets::AssetContext> ctx = assets::asset_context(world, "ground_item_messages");
  if (!ctx) return false;
  const bmd::SharedBmd model = bmd::read_bmd(ctx->cache.models, file);
  if (!model) return false;
  std::vector<glm::mat4> bones;
  // The item's own file gives no usable skeleton for groups 7 to 11, so the bones come from the
  // base model's first pose. Other groups use their own first pose.
  if (kind.group >= 7 && kind.group <= 11) {
    // Armour pieces hang on the base skeleton.
    const bmd::SharedBmd base = bmd::read_bmd(ctx->cache.models, kPlayerModel);
    if (!base) return false;
    bones = bmd::bone_matrices(*base, 0, 0.0f);
  } else {
    bones = bmd::bone_matrices(*model, 0, 0.0f);
  }
  glm::vec3 light = map ? world::terrain_light_at(*map, lying.world_x, lying.world_y) : glm::vec3(1.0f);
  // The terrain light is raised by 0.3 per channel, so items on dark ground stay visible. Without
  // a map the result is 1.3 in each channel.
  light += glm::vec3(0.3f);
  const LookSpec spec = assets::item_look_spec(kind.group, kind.index, kind.level, item && items::is_excellent(*item),
                                               item && item->ancient_set != 0);
  auto cmd = world.commands();
  // For a unit quaternion the conjugate is the inverse, so this undoes the model's own rotation.
  const glm::quat back = glm::conjugate(rotation);
  for (const glm::vec2 offset : pile_offsets(entity.index, coins)) {
    // The offset lies on the ground plane whatever the pose: turned back into the model's frame.
    const glm::vec3 local = back * glm::vec3(offset, 0.0f) / std::max(lying.scale, 1e-3f);
    const engine::Entity coin =
        cmd.spawn(engine::Transform::from_translation(local), engine::Visibility::Inherited, engine::ChildOf{entity}).id();
    assets::build_item_look(*ctx, cmd, coin, *model, assets::model_folder_of(file), bones, spec,
                            Rgb{light.r, light.g, light.b}, rotation);
  }
  return true;
}

// What one drop message carries. When bytes is set it decides the item and pelk is not shown;
// without bytes the drop is a pelk pile, with 0 as the amount if pelk is empty too.
struct Spawn {
  std::uint16_t index = 0;
  std::uint8_t x = 0, y = 0;
  std::optional<std::vector<std::uint8_t>> bytes;
  std::optional<std::uint32_t> pelk;
};

// Turns one message into a name box, an optional model and an entry in by_index. The name, colour
// and file are settled first, then an older drop with the same index is removed, and the new entry
// is written last, once both entities are known.
void spawn_drop(engine::World& world, Drops& drops, std::vector<std::uint16_t>& fresh, const Spawn& s) {
  std::optional<items::Item> item;
  bool unreadable = false;
  if (s.bytes) {
    item = items::parse_item(*s.bytes);
    // Bytes that do not parse are kept apart from a pelk drop, since item is empty in both cases.
    // Such a drop still gets a grey name box but no model file.
    unreadable = !item;
    if (item && !shell::content_enabled(shell::item_content_tier(item->group, item->index))) {
      ORV_LOG(info, kLog, "drops: {} hidden (later content)", s.index);
      return;
    }
  }
  // An empty item, pelk or unreadable, becomes the default kind (14, 15), which rests 30 above the
  // ground.
  const Kind kind = kind_of(item);

  std::string name;
  engine::Color colour;
  std::optional<std::string> file;
  if (unreadable) {
    name = "Item";
    colour = rgb255(179, 179, 179);
  } else if (!item) {
    name = i18n::fill_placeholders(i18n::tr("drops.pelk_m"), {{"m", s.pelk.value_or(0)}});
    colour = rgb255(255, 204, 26);
    file = "Item/Gold01.bmd";
  } else {
    const items::ColouredName coloured = items::item_name_suffixes(*item);
    name = coloured.text;
    colour = rgb255(coloured.colour.r, coloured.colour.g, coloured.colour.b);
    if (const auto f = items::item_model_file_for(*item)) file = std::string(*f);
  }

  // The server may send an index that is still listed. Without this the old box and model would
  // stay in the world with nothing left pointing to them.
  forget(world, drops, s.index);

  const world::TerrainMap* map = world.get_resource<world::TerrainMap>();
  // Tiles are 100 units wide and the half moves to the centre: tile 120 gives 12050.
  const float wx = (s.x + 0.5f) * 100.0f, wy = (s.y + 0.5f) * 100.0f;
  const float h = ground_at(map, wx, wy);
  const float rest = h + rest_lift(kind);

  const std::optional<items::ItemSets>& sets = items::item_sets();
  // Ancient here only selects the blue background. An ancient item is also special, because
  // is_special tests the same set table first, so it gets the bold font as well.
  const bool ancient = item && sets && items::ancient_set_of(*item, *sets) != nullptr;
  const bool special = item && is_special(*item, sets ? &*sets : nullptr);

  const bool falling = std::find(fresh.begin(), fresh.end(), s.index) != fresh.end();
  // The mark is used up here, so a later message for the same index shows the item already at rest
  // instead of falling again.
  std::erase(fresh, s.index);
  const net::Server* server = world.get_resource<net::Server>();
  // Only a falling drop is compared with our own drop requests; one that was already lying there
  // never counts as ours.
  const bool ours = falling && server && net::drop_requested_at(*server, s.x, s.y);

  Drop drop;
  drop.item = item;
  drop.tile_x = s.x;
  drop.tile_y = s.y;
  drop.world_x = wx;
  drop.world_y = wy;
  drop.rest_height = rest;
  drop.index = s.index;
  drop.ours = ours;

  engine::TextFont font;
  font.font_size = 13.0f;
  if (special)
    if (const auto* bold = world.get_resource<canvas::BoldFont>()) font.font = bold->font;
  engine::Node node;
  node.position_type = engine::PositionType::Absolute;
  node.padding = engine::UiRect::px(3.0f, 3.0f, 1.0f, 1.0f);
  const engine::Color background = ancient ? engine::Color::linear_rgba(0.2353f, 0.2353f, 0.7843f, 1.0f)
                                           : engine::Color::linear_rgba(0.0f, 0.0f, 0.0f, 0.7f);
  // The name floats 30 above the rest height. World points have y up, so map (x, y, height)
  // becomes (x, height, -y); anchor_of must give the same point, or the label is moved on the next
  // update.
  const canvas::WorldText anchor{canvas::WorldPoint{glm::vec3(wx, rest + 30.0f, -wy)}, glm::vec2(0.0f), 13.0f,
                                 std::nullopt, 0.0f, 0.0f};
  // The box starts hidden, and show_ground_item_names decides when it appears.
  auto cmd = world.commands();
  const engine::Entity box =
      cmd.spawn(engine::Text{name}, font, engine::TextColor{colour},
                engine::TextLayout{engine::Justify::Center, engine::LineBreak::NoWrap}, node,
                engine::BackgroundColor{background}, engine::Visibility::Hidden, anchor, drop)
          .id();

  std::optional<engine::Entity> model;
  // Without a model file or a terrain map the drop consists of its name box alone.
  if (file && map) {
    const GroundPose pose = ground_pose(kind);
    Lying lying;
    lying.world_x = wx;
    lying.world_y = wy;
    lying.rest_height = rest;
    lying.angle_x = pose.angles[0];
    lying.angle_y = pose.angles[1];
    lying.angle_z = pose.angles[2];
    lying.scale = pose.scale;
    lying.lift = pose.lift;
    lying.shield = kind.group == 6;
    const bool medal = is_medal(kind);
    // A medal starts 3 above the ground, below its rest height, and is thrown up at 50; other new
    // drops start 180 up with a speed of 20. An item that is not new starts at rest.
    const float start = falling ? (medal ? h + 3.0f : h + 180.0f) : rest;
    const Placed placed = lying_transform(lying, start);
    const engine::Entity entity =
        cmd.spawn(engine::Transform{placed.translation, placed.rotation, glm::vec3(placed.scale)},
                  engine::Visibility::Inherited, lying)
            .id();
    if (world.alive(map->root)) cmd.entity(entity).insert(engine::ChildOf{map->root});
    // The pile size is asked for pelk only, so an item always gets one copy. The children are
    // attached to the entity just queued, which is why it is spawned first and despawned again if
    // the build fails.
    if (build_pile(world, entity, *file, kind, item, lying, placed.rotation, map, pile_size(item ? std::nullopt : s.pelk))) {
      model = entity;
      // Fall is added only to a model that was built. Its frame counter starts at 0, so the first
      // step waits for a full animation frame.
      if (falling) cmd.entity(entity).insert(Fall{start, medal ? 50.0f : 20.0f, 0.0f});
    } else {
      cmd.entity(entity).despawn();
    }
  }
  // Sent at the spawn and at ground height, whether or not the medal's model could be built.
  if (falling && is_medal(kind)) world.write(effects::MedalLands{glm::vec3(wx, wy, h)});

  // The model part stays empty when nothing was built, so users of the entry must test it.
  drops.by_index[s.index] = {box, model};
  ORV_LOG(info, kLog, "drop {} at {}: {}{}{}", s.index, tile_text(s.x, s.y), name, falling ? ", falling in" : "",
          ours ? ", ours (the helper leaves it)" : "");
}

std::string index_list(const std::vector<std::uint16_t>& indexes) {
  std::string out = "[";
  for (std::size_t i = 0; i < indexes.size(); ++i) out += (i ? ", " : "") + std::to_string(indexes[i]);
  return out + "]";
}

void view_cleared(engine::World& world) {
  // Counted before the clearing, since the log line needs the number that is about to vanish.
  const std::size_t n = world.init_resource<Drops>().by_index.size();
  ORV_LOG(info, kLog, "drops: view cleared ({} forgotten)", n);
  forget_all_drops(world);
}

}  // namespace

// Empties the list and queues the despawn of its boxes and models; returns how many drops were
// listed.
std::size_t forget_all_drops(engine::World& world) {
  Drops& drops = world.init_resource<Drops>();
  // The whole map is moved out first, so the resource is empty at once even though the despawns
  // wait in the command queue.
  const auto entries = std::exchange(drops.by_index, {});
  auto cmd = world.commands();
  for (const auto& [index, entities] : entries) {
    cmd.entity(entities.first).despawn();
    if (entities.second) cmd.entity(*entities.second).despawn();
  }
  return entries.size();
}

void forget_drops_on_map_switch(engine::World& world) {
  bool switched = false;
  // The loop reads all waiting messages, so several switches in one run clear the drops once.
  for (const world::MapSwitched& m : world.read<world::MapSwitched>()) {
    (void)m;
    switched = true;
  }
  if (!switched) return;
  forget_all_drops(world);
  // Marks for new drops belong to the old map. A mark left behind could make an item with the same
  // index fall on the new one.
  world.init_resource<NewDrops>().indexes.clear();
}

// Handles the events in arrival order, which matters: a raw packet's marks must be in fresh before
// the matching GroundDrop is handled, or the item appears at rest.
void ground_item_messages(engine::World& world) {
  std::vector<net::NetEvent> frame;
  // Copied out first, because the handlers below change the world and write messages of their own.
  for (const net::NetEvent& e : world.read<net::NetEvent>()) frame.push_back(e);
  if (frame.empty()) return;
  Drops& drops = world.init_resource<Drops>();
  std::vector<std::uint16_t>& fresh = world.init_resource<NewDrops>().indexes;
  for (const net::NetEvent& event : frame) {
    if (const auto* d = std::get_if<net::GroundDrop>(&event)) {
      spawn_drop(world, drops, fresh, Spawn{d->index, d->x, d->y, d->item, d->money});
    } else if (const auto* gone = std::get_if<net::GroundGone>(&event)) {
      ORV_LOG(info, kLog, "drops: gone {}", index_list(gone->indexes));
      for (std::uint16_t index : gone->indexes) forget(world, drops, index);
    } else if (std::holds_alternative<net::Respawned>(event)) {
      view_cleared(world);
    } else if (const auto* t = std::get_if<net::Toggle>(&event)) {
      ORV_LOG(info, kLog, "drops: drop of slot {} {}", t->value, t->on ? "accepted" : "refused");
    } else if (const auto* raw = std::get_if<net::Raw>(&event)) {
      const std::span<const std::uint8_t> bytes(raw->bytes);
      if (is_hero_teleport(bytes)) {
        view_cleared(world);
      } else if (const std::optional<std::string> line = pick_answer_line(bytes)) {
        ORV_LOG(info, kLog, "{}", *line);
      } else {
        // Marks live in the NewDrops resource, so they survive until a drop with that index
        // arrives, even in a later run.
        for (std::uint16_t index : new_drop_indexes(bytes)) fresh.push_back(index);
      }
    }
  }
}

// Posts the full-bag notice for each listed drop and throws its model up again. Lying is left as
// it was, so fall_ground_items brings the model back to the same rest height.
void hop_when_bag_full(engine::World& world) {
  std::vector<std::uint16_t> hops;
  for (const Hop& h : world.read<Hop>()) hops.push_back(h.index);
  if (hops.empty()) return;
  const Drops& drops = world.init_resource<Drops>();
  const world::TerrainMap* map = world.get_resource<world::TerrainMap>();
  for (std::uint16_t index : hops) {
    const auto it = drops.by_index.find(index);
    if (it == drops.by_index.end()) continue;
    const Drop* drop = world.get<Drop>(it->second.first);
    // The Drop sits on the name box. If that entity does not carry one, the hop is skipped, notice
    // included.
    if (!drop) continue;
    if (auto* log = world.get_resource_mut<chat::ChatLog>())
      chat::post_notice(*log, std::string(i18n::tr("drops.inventory_is_full")),
                        engine::Color::linear_rgba(0.8235f, 0.902f, 1.0f, 1.0f));
    // Inserting replaces a Fall already under way, so a second hop starts again from 3 above the
    // ground. A drop without a model gets only the notice.
    if (it->second.second && world.alive(*it->second.second))
      world.insert(*it->second.second, Fall{ground_at(map, drop->world_x, drop->world_y) + 3.0f, 50.0f, 0.0f});
    const auto* text = world.get<engine::Text>(it->second.first);
    ORV_LOG(info, kLog, "drops: {} hops, inventory full", text ? text->text : std::to_string(index));
  }
}

// Advances the falls, then writes the transforms, then removes Fall from landed items. The writes
// wait until the query is over, since removing a component while iterating would disturb it.
void fall_ground_items(engine::World& world) {
  const engine::Time* time = world.get_resource<engine::Time>();
  if (!time) return;
  std::vector<engine::Entity> landed;
  std::vector<std::pair<engine::Entity, Placed>> moves;
  for (auto [e, fall, lying] : world.query<Fall, const Lying>()) {
    if (step_fall(fall, lying.rest_height, time->delta_secs)) {
      landed.push_back(e);
      // A landed item is set to the exact rest height, because the last step usually overshoots
      // it.
      moves.emplace_back(e, lying_transform(lying, lying.rest_height));
    } else {
      moves.emplace_back(e, air_transform(lying, fall.height, fall.speed));
    }
  }
  for (const auto& [e, placed] : moves) apply(world, e, placed);
  for (engine::Entity e : landed) world.remove<Fall>(e);
}

}  // namespace orv::drops
