/*
 * Builds the node tree of a name box, then brings every box in line with its actor on each update.
 * Spawning sets up only the structure, with empty text and the optional parts switched off. The
 * update first copies the boxes out of the query, decides whether each is hidden, and then walks
 * its children, telling them apart by their marker types, to write text, colours, padding and
 * crown. Last, it takes the heights of the computed layout to set the root's offset. Between
 * frames it keeps only the last hovered entity, which serves the log.
 */
#include "actors/names/name_box.hpp"

#include "actors/actor.hpp"
#include "actors/names/guild_lines.hpp"
#include "actors/names/marks.hpp"
#include "actors/names/speech.hpp"
#include "canvas/world_text.hpp"
#include "combat_core/hovered.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/visibility.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "menu/game_options.hpp"
#include "orv/models/skinning.hpp"
#include "trade_core/state.hpp"
#include "ui/window_env.hpp"
#include "world/terrain/terrain_map.hpp"

#include <cmath>
#include <string>
#include <unordered_set>
#include <vector>

namespace orv::actors {
namespace {

constexpr engine::Color kPlayerNameColour = engine::Color::linear_rgba(200.0f / 255.0f, 220.0f / 255.0f, 1.0f, 1.0f);

bool zaldrin_castle(std::uint16_t map) { return map == 53 || (map >= 18 && map <= 23); }

engine::TextFont text_font(float size) {
  engine::TextFont font;
  font.font_size = size;
  return font;
}

engine::Node text_node(bool shown) {
  engine::Node node;
  node.display = shown ? engine::Display::Flex : engine::Display::None;
  return node;
}

constexpr engine::TextLayout kOneLine{engine::Justify::Center, engine::LineBreak::NoWrap};

// Kept between updates so that the castle message is logged once per newly hovered entity and not
// on every frame.
struct LastHovered {
  std::optional<engine::Entity> entity;
};

// A copy of one query result, so that the update can change the world after the query loop has
// ended.
struct Box {
  engine::Entity root;
  engine::Entity owner;
};

// Writes a text node's string, colour and size where they differ.
void write_text(engine::World& world, engine::Entity e, const std::string& text, const engine::Color* colour, float size) {
  // A missing component is skipped, and a null `colour` leaves the node's present colour alone.
  if (const auto* t = world.get<engine::Text>(e); t && t->text != text) world.get_mut<engine::Text>(e)->text = text;
  if (const auto* c = world.get<engine::TextColor>(e); colour && c && c->color != *colour)
    world.get_mut<engine::TextColor>(e)->color = *colour;
  if (const auto* f = world.get<engine::TextFont>(e); f && f->font_size != size)
    world.get_mut<engine::TextFont>(e)->font_size = size;
}

void set_display(engine::World& world, engine::Entity e, bool shown) {
  const auto* node = world.get<engine::Node>(e);
  const engine::Display want = shown ? engine::Display::Flex : engine::Display::None;
  if (node && node->display != want) world.get_mut<engine::Node>(e)->display = want;
}

// Gives 0 for a node that has no computed layout yet, so callers need no check of their own.
float laid_out_height(engine::World& world, engine::Entity e) {
  const auto* laid = world.get<engine::ComputedNode>(e);
  return laid ? laid->logical_size().y : 0.0f;
}

}  // namespace

engine::Entity spawn_name_box(engine::Commands& commands, engine::Entity actor) {
  engine::Node root_node;
  root_node.position_type = engine::PositionType::Absolute;
  root_node.flex_direction = engine::FlexDirection::Column;
  root_node.align_items = engine::AlignItems::Center;
  // The anchor height starts at 0; the update replaces it once the actor carries a LabelHeight.
  const engine::Entity root =
      commands
          .spawn(NameTag{actor}, root_node, engine::Visibility::Inherited,
                 canvas::WorldText{canvas::EntityAnchor{actor, 0.0f}, glm::vec2(0.0f), std::nullopt, std::nullopt, 0.0f, 0.0f})
          .id();
  for (std::uint8_t line = 0; line < 2; ++line)
    commands.spawn(GuildLine{line}, engine::Text{}, text_font(kNameBoxTextSize), engine::TextColor{}, kOneLine,
                   text_node(false), engine::ChildOf{root});

  engine::Node row_node;
  row_node.flex_direction = engine::FlexDirection::Row;
  row_node.align_items = engine::AlignItems::Center;
  row_node.padding = engine::UiRect::px(3.0f, 3.0f, 1.0f, 1.0f);
  const engine::Color background = engine::Color::linear_rgba(20.0f / 255.0f, 50.0f / 255.0f, 80.0f / 255.0f, 1.0f);
  const engine::Entity row = commands.spawn(NameRow{}, row_node, engine::BackgroundColor{background}, engine::ChildOf{root}).id();
  commands.spawn(TagName{}, engine::Text{}, text_font(kNameBoxTextSize), engine::TextColor{engine::colors::white}, kOneLine,
                 engine::Node{}, engine::ChildOf{row});
  commands.spawn(Badge{}, CrownIcon{}, engine::ImageNode{}, text_node(false), engine::ChildOf{row});
  return root;
}

std::optional<float> model_top(const bmd::BmdModel& base, std::span<const assets::ModelPart> parts,
                               std::span<const glm::mat4> bones) {
  // The parts are posed with the base model's bones. A linked part or one with its own skeleton
  // would be placed wrongly by them, so those are left out below.
  std::optional<float> top;
  auto take = [&](const bmd::BmdModel& model) {
    for (const bmd::BmdMesh& mesh : model.meshes) {
      for (const glm::vec3& p : bmd::pose_mesh_vertices(mesh, bones).positions) {
        // If a NaN came first it would become the top, and no later height would compare greater
        // than it.
        if (std::isnan(p.z)) continue;
        if (!top || p.z > *top) top = p.z;
      }
    }
  };
  take(base);
  for (const assets::ModelPart& part : parts)
    if (part.model && !part.link && !part.own_skeleton) take(*part.model);
  return top;
}

void update_name_boxes(engine::World& world) {
  const auto* terrain = world.get_resource<world::TerrainMap>();
  // Without a terrain map the castle rule is off.
  const bool z = terrain && zaldrin_castle(terrain->record.map);
  const auto* hovered_res = world.get_resource<combat::Hovered>();
  const std::optional<engine::Entity> hovered = hovered_res ? hovered_res->entity : std::nullopt;

  LastHovered& last = world.local<LastHovered>();
  if (z && hovered != last.entity && hovered) {
    if (const auto* actor = world.get<Actor>(*hovered))
      ORV_LOG(info, "orv_client::actors", "actors: name box hidden in Zaldrin Castle while hovered ({})", actor->index);
  }
  // Outside the castle this is cleared, so an entity hovered there again is logged anew.
  last.entity = z ? hovered : std::nullopt;

  std::vector<Box> boxes;
  for (auto [e, tag] : world.query<const NameTag>()) boxes.push_back({e, tag.actor});
  if (boxes.empty()) return;

  std::unordered_set<engine::Entity> speaking;
  for (auto [e, balloon] : world.query<const BalloonOver>()) speaking.insert(balloon.speaker);

  static const guild::Guild kNoGuild;
  static const trade::Store kNoStore;
  const auto* guild_res = world.get_resource<guild::Guild>();
  const guild::Guild& guild = guild_res ? *guild_res : kNoGuild;
  const auto* store_res = world.get_resource<trade::Store>();
  const trade::Store& store = store_res ? *store_res : kNoStore;
  const auto* options = world.get_resource<menu::GameOptions>();
  // Names count as switched on when there are no options to read.
  const bool names_on = !options || options->names != 0;
  const auto* name_colours = world.get_resource<NameColors>();
  const auto* crown = world.get_resource<CrownImage>();
  const float s = ui::primary_canvas_fit(world).scale;
  const float text_size = kNameBoxTextSize * s;

  for (const Box& box : boxes) {
    const Actor* actor = world.get<Actor>(box.owner);
    const bool gone = actor == nullptr;
    const bool player_drawn = actor && look_present(actor->look);
    const bool balloon = speaking.contains(box.owner);
    const bool store_title = player_drawn && store.shows_title_of(actor->index);
    const bool always = actor && actor->is_monster() && actor->class_number >= 152 && actor->class_number <= 158;
    // With nothing hovered the optional is empty and equals no owner.
    const bool is_hovered = !z && hovered == box.owner;

    // In Zaldrin Castle a box shows as a monster's does, and no box counts as hovered there.
    bool hidden;
    // The first branch hides by default: the box needs a hover or one of the classes 152 to 158 to
    // show. The second shows by default: a living player's box is visible without a hover, and a
    // dying player's only with one. A balloon or a store title hides the box in both.
    if (gone || z || !names_on || !player_drawn) hidden = balloon || store_title || !(always || is_hovered);
    else hidden = balloon || store_title || (!(always || is_hovered) && actor->dying);

    // A root without a Visibility component counts as shown. Comparing with the earlier state
    // limits both the write and the log line to real changes.
    const auto* vis = world.get<engine::Visibility>(box.root);
    const bool was_hidden = vis && *vis == engine::Visibility::Hidden;
    if (hidden != was_hidden) {
      world.insert(box.root, hidden ? engine::Visibility::Hidden : engine::Visibility::Inherited);
      if (is_hovered) {
        const char* why = balloon ? "hidden, a balloon speaks" : store_title ? "hidden, a store title shows" : hidden ? "hidden" : "shown";
        ORV_LOG(info, "orv_client::actors", "actors: name box {} while hovered ({})", why, gone ? 0 : actor->index);
      }
    }
    // This comes after the visibility step so that a box whose owner has no Actor can still be
    // hidden; everything below reads the actor.
    if (gone) continue;

    const GuildColors colours = guild_colors_of_index(guild, actor->index);
    const GuildLines lines = player_drawn ? guild_lines_of_index(guild, actor->index) : GuildLines{};

    if (auto* anchor = world.get<canvas::WorldText>(box.root)) {
      const auto* label = world.get<LabelHeight>(box.owner);
      const float height = label ? label->height : 0.0f;
      // The anchor is a variant, so its kind is checked first; the std::get on the next line would
      // throw for any other kind.
      if (const auto* a = std::get_if<canvas::EntityAnchor>(&anchor->anchor); a && a->height != height)
        std::get<canvas::EntityAnchor>(world.get_mut<canvas::WorldText>(box.root)->anchor).height = height;
    }

    const auto* children = world.get<engine::Children>(box.root);
    if (!children) continue;
    // Copied so that the loop does not depend on the component's own list while other components
    // are being changed.
    const std::vector<engine::Entity> parts = children->entities;
    float row_height = 0.0f;
    for (engine::Entity child : parts) {
      if (world.has<NameRow>(child)) {
        // Taken before the row's children are looked at, so the offset below has the row's height
        // even if the row has none.
        row_height = laid_out_height(world, child);
        if (const auto* bg = world.get<engine::BackgroundColor>(child); bg && bg->color != colours.background)
          world.get_mut<engine::BackgroundColor>(child)->color = colours.background;
        // The margins set at spawn are unscaled. At a canvas scale of 2, the 3 and 1 become 6 and
        // 2 pixels, in step with the doubled text size.
        const engine::UiRect padding = engine::UiRect::px(3.0f * s, 3.0f * s, 1.0f * s, 1.0f * s);
        if (const auto* node = world.get<engine::Node>(child); node && node->padding != padding)
          world.get_mut<engine::Node>(child)->padding = padding;

        const auto* row_children = world.get<engine::Children>(child);
        if (!row_children) continue;
        const std::vector<engine::Entity> row_parts = row_children->entities;
        for (engine::Entity part : row_parts) {
          if (world.has<TagName>(part)) {
            // Compared before the write below, so each change of name is logged once.
            if (const auto* t = world.get<engine::Text>(part); t && t->text != actor->name)
              ORV_LOG(info, "orv_client::actors", "actors: name plate of {} reads '{}'", actor->index, actor->name);
            // Stays empty for an actor not drawn as a player, whose name then keeps the colour its
            // node already has. An entry in NameColors takes precedence over the usual player
            // colour.
            std::optional<engine::Color> colour;
            if (player_drawn) {
              colour = kPlayerNameColour;
              if (name_colours)
                if (auto it = name_colours->by_name.find(actor->name); it != name_colours->by_name.end()) colour = it->second;
            }
            write_text(world, part, actor->name, colour ? &*colour : nullptr, text_size);
          } else if (world.has<Badge>(part)) {
            const bool gilded = world.has<Gilded>(box.owner);
            const auto* node = world.get<engine::Node>(part);
            // The node's display still holds the earlier state here, so the message appears only
            // when the crown is switched on or off.
            if (node && (node->display == engine::Display::Flex) != gilded)
              ORV_LOG(info, "orv_client::actors", "actors: Gold Member crown {} on {}'s name plate", gilded ? "shown" : "gone",
                      actor->name);
            set_display(world, part, gilded);
            if (const auto* image = world.get<engine::ImageNode>(part); crown && image && image->image != crown->image)
              world.get_mut<engine::ImageNode>(part)->image = crown->image;
          }
        }
      } else if (const auto* guild_line = world.get<GuildLine>(child)) {
        const std::optional<std::string>& text = guild_line->line == 0 ? lines.alliance : lines.guild;
        const auto* node = world.get<engine::Node>(child);
        if (text && node && node->display == engine::Display::None)
          ORV_LOG(info, "orv_client::actors", "actors: name plate of {} gets the line '{}'", actor->index, *text);
        set_display(world, child, text.has_value());
        if (text) write_text(world, child, *text, &colours.name, text_size);
      }
    }

    const float box_height = laid_out_height(world, box.root);
    // Half of what the guild lines add to the box, divided by the scale to return to canvas units.
    // With a box of 40, a row of 16 and a scale of 2 this is -0.5 * 24 / 2 = -6. Without guild
    // lines the heights match and it is 0; a scale of 0 also gives 0 and avoids the division.
    const float offset = s > 0.0f ? -0.5f * std::max(box_height - row_height, 0.0f) / s : 0.0f;
    // The tolerance keeps tiny rounding differences in the layout from causing a write on every
    // frame.
    if (const auto* anchor = world.get<canvas::WorldText>(box.root); anchor && std::abs(anchor->offset.y - offset) > 0.001f)
      world.get_mut<canvas::WorldText>(box.root)->offset.y = offset;
  }
}

}  // namespace orv::actors
