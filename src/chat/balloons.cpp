/*
 * Builds speech balloons as small trees of UI nodes and ages them frame by frame. find_speaker
 * turns a name into the entity that spawn_balloon expects; spawn_balloon removes that speaker's
 * earlier balloon, may carry its newest row over, and spawns a root with guild labels, a name row
 * and the text rows below it. update_balloons then walks the living roots, drops what has expired
 * and refits text size and offset. Expiry times are held twice, in Balloon::rows on the root and
 * in BalloonRow on the text nodes, and the two must agree.
 */
#include "chat/balloons.hpp"

#include "actors/actor.hpp"
#include "actors/names/guild_lines.hpp"
#include "actors/names/marks.hpp"
#include "actors/names/speech.hpp"
#include "canvas/canvas.hpp"
#include "canvas/world_text.hpp"
#include "chat/centre_notices.hpp"
#include "chat/log_target.hpp"
#include "chat/text_cuts.hpp"
#include "engine/core/time.hpp"
#include "engine/core/visibility.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "player_core/hero_control.hpp"
#include "ui/window_env.hpp"

#include <fmt/ranges.h>

#include <algorithm>
#include <utility>

namespace orv::chat {
namespace {

// Channels come as 0 to 255 and are only divided by 255, then taken as linear values with no sRGB
// decoding, so the same numbers given to Color::srgb_u8 would look different. An alpha of 150
// becomes about 0.59.
constexpr engine::Color balloon_rgba(float r, float g, float b, float a = 255.0f) {
  return engine::Color::linear_rgba(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}
constexpr engine::Color kGmName = balloon_rgba(100, 250, 250);
constexpr engine::Color kNpcName = balloon_rgba(150, 255, 240);
constexpr engine::Color kPlayerName = balloon_rgba(200, 220, 255);
constexpr engine::Color kGmRow = balloon_rgba(250, 200, 50);
constexpr engine::Color kRow = balloon_rgba(230, 220, 200);
constexpr engine::Color kOursBack = balloon_rgba(30, 50, 0, 150);
constexpr engine::Color kWarBack = balloon_rgba(50, 0, 0, 150);
constexpr engine::Color kOtherBack = balloon_rgba(10, 30, 50, 150);
constexpr float kBalloonText = 10.0f;

// Spawning and updating must read the same clock, because a row's `until` is a moment on it.
// Without a Time resource it stays at 0 and rows do not age.
float balloon_now(const engine::World& world) {
  const engine::Time* time = world.get_resource<engine::Time>();
  return time ? time->elapsed_secs : 0.0f;
}

bool is_hero(engine::World& world, engine::Entity e) { return world.has<player::Player>(e); }

// Weight 700 is set even when there is no BoldFont resource; the text then keeps the default font.
engine::TextFont balloon_font(float size, bool bold, const canvas::BoldFont* bold_font) {
  engine::TextFont font;
  font.font_size = size;
  if (bold && bold_font) font.font = bold_font->font;
  if (bold) font.weight = 700;
  return font;
}

engine::Node balloon_text_node() {
  engine::Node n;
  n.padding = engine::UiRect::px(3.0f, 3.0f, 0.0f, 0.0f);
  return n;
}

// Text nodes do not wrap by themselves: balloon_rows has already broken a long line into its two
// rows.
constexpr engine::TextLayout kBalloonLine{engine::Justify::Center, engine::LineBreak::NoWrap};

}  // namespace

std::optional<engine::Entity> find_speaker(engine::World& world, std::string_view name) {
  // An empty hero name matches nobody. If the name fits but no entity carries Player, the search
  // goes on among the actors.
  if (const auto* stats = world.get_resource<canvas::Stats>(); stats && !stats->name.empty() && stats->name == name) {
    for (auto [e, hero] : world.query<const player::Player>()) return e;
  }
  // One pass keeps both candidates, so a player character met late still wins over another actor
  // of the same name met earlier.
  std::optional<engine::Entity> first, player;
  for (auto [e, actor] : world.query<const actors::Actor>()) {
    if (actor.dying || actor.name != name) continue;
    if (!first) first = e;
    if (actor.kind == actors::ActorKind::Player && !player) player = e;
  }
  return player ? player : first;
}

std::uint8_t speaker_relation(const guild::Guild& guild, std::uint16_t index) {
  std::optional<std::int32_t> id;
  if (index == actors::kHeroIndex) {
    if (guild.hero_in_guild) id = guild.hero_guild_id;
  } else if (const auto it = guild.members.find(index); it != guild.members.end()) {
    id = it->second.guild_id;
  }
  if (!id) return 0;
  // War is tested before our own guild, so 2 wins over 1. The hostile guild is known by name only,
  // so the id has to be looked up in guilds first; an id without a record there cannot count as
  // hostile.
  if (guild.hostile_name) {
    if (const auto record = guild.guilds.find(*id); record != guild.guilds.end() && record->second.name == *guild.hostile_name)
      return 2;
  }
  return guild.hero_in_guild && *id == guild.hero_guild_id ? 1 : 0;
}

std::vector<Balloon::Row> balloon_rows(std::string_view text, float until, const std::optional<Balloon::Row>& carried) {
  // split_in_two returns two pieces from 20 characters on. A line of 25 characters therefore fills
  // both rows and pushes the carried row out, while one of 12 characters goes below it. The
  // carried row keeps its own, older end time.
  std::vector<std::string> pieces = split_in_two(text);
  if (pieces.size() == 2) return {{std::move(pieces[0]), until}, {std::move(pieces[1]), until}};
  if (carried) return {*carried, {std::string(text), until}};
  return {{std::string(text), until}};
}

void spawn_balloon(engine::World& world, std::optional<engine::Entity> speaker, std::string_view name,
                   std::string_view text, float life, bool gm) {
  if (!speaker || !world.alive(*speaker)) return;
  const float now = balloon_now(world);
  // A life of 100 keeps the rows for 4 seconds.
  const float until = now + life / 25.0f;

  std::optional<Balloon::Row> carried;
  std::vector<engine::Entity> old;
  bool under_title = false;
  for (auto [e, balloon] : world.query<const Balloon>()) {
    if (balloon.speaker != *speaker) continue;
    old.push_back(e);
    // The flag has to survive the replacement: it is set from elsewhere only on a change, so a new
    // balloon starting at false would show over the title box.
    under_title = under_title || balloon.under_title;
    // Only the last row of the old balloon can be carried, and only while it still has time left.
    if (!balloon.rows.empty() && balloon.rows.back().until > now) carried = balloon.rows.back();
  }
  // Spawned and removed at once: several lines of one speaker may come in one frame.
  for (engine::Entity e : old) world.despawn(e);

  std::vector<Balloon::Row> rows = balloon_rows(text, until, carried);
  const bool hero = is_hero(world, *speaker);
  const actors::Actor* actor = world.get<actors::Actor>(*speaker);
  // The hero is tested first and gets the fixed index, so the guild lookups work for it even
  // without an Actor component. A speaker that is neither gets index 0.
  const std::uint16_t index = hero ? actors::kHeroIndex : (actor ? actor->index : 0);
  const bool player_character = hero || (actor && actor->kind == actors::ActorKind::Player);
  const guild::Guild* guild = world.get_resource<guild::Guild>();
  const std::uint8_t relation = guild ? speaker_relation(*guild, index) : 0;
  const engine::Color back = relation == 1 ? kOursBack : relation == 2 ? kWarBack : kOtherBack;

  std::vector<std::string> labels;
  actors::GuildColors label_colours = actors::kNeutralColors;
  if (player_character && guild) {
    const actors::GuildLines lines = actors::guild_lines_of_index(*guild, index);
    if (lines.alliance) labels.push_back(*lines.alliance);
    if (lines.guild) labels.push_back(*lines.guild);
    label_colours = actors::guild_colors_of_index(*guild, index);
  }

  engine::Color name_colour = kPlayerName;
  // The order decides: GM colour first, then the NPC colour for actors that are not players, and
  // only then a colour registered for the name. The hero can reach the last branch too; without an
  // entry there the default player colour stays.
  if (gm) name_colour = kGmName;
  else if (!hero && actor && actor->kind != actors::ActorKind::Player) name_colour = kNpcName;
  else if (const auto* colours = world.get_resource<actors::NameColors>()) {
    if (const auto it = colours->by_name.find(std::string(name)); it != colours->by_name.end()) name_colour = it->second;
  }

  const float size = kBalloonText * ui::primary_canvas_fit(world).scale;
  const canvas::BoldFont* bold = world.get_resource<canvas::BoldFont>();
  const auto* label = world.get<actors::LabelHeight>(*speaker);
  const float height = label ? label->height : kDefaultLabelHeight;
  // The offset grows with the row count: one row gives -12, two rows give -18. update_balloons
  // uses the same formula once a row has gone, so the two must be changed together.
  const float offset = -6.0f * static_cast<float>(rows.size() + 1);

  engine::Node root_node;
  root_node.position_type = engine::PositionType::Absolute;
  root_node.flex_direction = engine::FlexDirection::Column;
  root_node.align_items = engine::AlignItems::Center;
  const engine::Entity root =
      world.spawn(Balloon{rows, *speaker, gm, under_title}, actors::BalloonOver{*speaker}, root_node,
                  under_title ? engine::Visibility::Hidden : engine::Visibility::Inherited, engine::Pickable::ignore(),
                  canvas::WorldText{canvas::EntityAnchor{*speaker, height}, glm::vec2(0.0f, offset), std::nullopt, std::nullopt,
                                    0.0f, 0.0f});
  // The root is a column, so spawn order is the order from top to bottom: alliance, guild, name
  // row, text rows.
  for (const std::string& line : labels)
    world.spawn(engine::Text{line}, balloon_font(size, false, bold), engine::TextColor{label_colours.name}, kBalloonLine,
                balloon_text_node(), engine::BackgroundColor{label_colours.background}, engine::Pickable::ignore(),
                engine::ChildOf{root});

  // Crown and name share a nested row, which makes the name text a grandchild of the root;
  // update_balloons looks one level deeper for that reason.
  engine::Node name_row;
  name_row.flex_direction = engine::FlexDirection::Row;
  name_row.align_items = engine::AlignItems::Center;
  const engine::Entity row = world.spawn(name_row, engine::Pickable::ignore(), engine::ChildOf{root});
  const bool crown = world.has<actors::Gilded>(*speaker);
  if (crown) {
    engine::ImageNode picture;
    if (const auto* image = world.get_resource<actors::CrownImage>()) picture.image = image->image;
    engine::Node n;
    n.width = engine::Val::px(size);
    n.height = engine::Val::px(size);
    world.spawn(actors::CrownIcon{}, picture, n, engine::Pickable::ignore(), engine::ChildOf{row});
  }
  world.spawn(engine::Text{std::string(name)}, balloon_font(size, gm, bold), engine::TextColor{name_colour}, kBalloonLine,
              engine::Node{}, engine::Pickable::ignore(), engine::ChildOf{row});
  for (const Balloon::Row& r : rows)
    world.spawn(BalloonRow{r.until}, engine::Text{r.text}, balloon_font(size, gm, bold), engine::TextColor{gm ? kGmRow : kRow},
                kBalloonLine, balloon_text_node(), engine::BackgroundColor{back}, engine::Pickable::ignore(),
                engine::ChildOf{root});

  if (!labels.empty()) ORV_LOG(info, kLog, "chat: {}'s balloon carries {}", name, fmt::join(labels, " / "));
  if (crown) ORV_LOG(info, kLog, "chat: Gold Member crown on {}'s balloon", name);
}

void update_balloons(engine::World& world) {
  const float now = balloon_now(world);
  const float size = kBalloonText * ui::primary_canvas_fit(world).scale;
  // The query only collects; components are changed and entities removed after it, so the set
  // being iterated is not altered midway.
  std::vector<engine::Entity> gone;
  struct Trim {
    engine::Entity root;
    std::size_t rows_left;
  };
  std::vector<Trim> trims;
  for (auto [e, balloon] : world.query<const Balloon>()) {
    // The last row decides the balloon's life. A balloon that passes this test has at least that
    // row left, so rows_left is never 0 below.
    if (balloon.rows.empty() || now >= balloon.rows.back().until) {
      gone.push_back(e);
      continue;
    }
    const std::size_t left = static_cast<std::size_t>(
        std::count_if(balloon.rows.begin(), balloon.rows.end(), [now](const Balloon::Row& r) { return r.until > now; }));
    trims.push_back({e, left});
  }
  auto cmd = world.commands();
  for (engine::Entity e : gone) cmd.entity(e).despawn();

  for (const Trim& t : trims) {
    const Balloon& seen = *world.get<Balloon>(t.root);
    const engine::Visibility shown = seen.under_title ? engine::Visibility::Hidden : engine::Visibility::Inherited;
    // Visibility is written only when it differs, which also picks up a change of under_title made
    // since the last frame.
    if (const auto* vis = world.get<engine::Visibility>(t.root); !vis || *vis != shown) world.insert(t.root, shown);
    // The list is trimmed with the same test, until <= now, that removes the text nodes below, so
    // both lose a row in the same frame.
    if (seen.rows.size() != t.rows_left)
      std::erase_if(world.get_mut<Balloon>(t.root)->rows, [now](const Balloon::Row& r) { return r.until <= now; });
    canvas::WorldText placed = *world.get<canvas::WorldText>(t.root);
    // When two rows become one, the offset goes from -18 back to -12.
    placed.offset.y = -6.0f * static_cast<float>(t.rows_left + 1);
    world.set_if_neq(t.root, placed);

    const engine::Children* children = world.get<engine::Children>(t.root);
    if (children == nullptr) continue;
    // The child list is copied, so the loops below hold no pointer into the component while the
    // world is being changed.
    const std::vector<engine::Entity> nodes = children->entities;
    std::vector<engine::Entity> texts;
    for (engine::Entity n : nodes) {
      texts.push_back(n);
      if (const engine::Children* inner = world.get<engine::Children>(n))
        for (engine::Entity c : inner->entities) texts.push_back(c);
    }
    for (engine::Entity n : texts) {
      // The canvas scale can change while a balloon is up, so labels and name are resized along
      // with the rows.
      if (const engine::TextFont* font = world.get<engine::TextFont>(n); font && font->font_size != size)
        world.get_mut<engine::TextFont>(n)->font_size = size;
      const BalloonRow* row = world.get<BalloonRow>(n);
      if (row == nullptr) continue;
      if (row->until <= now) {
        cmd.entity(n).despawn();
        continue;
      }
      engine::Color colour = world.get<engine::TextColor>(n)->color;
      // The dimming is a single step, not a gradual fade: a row ending at second 10.0 has full
      // alpha at 9.5 and about half at 9.7.
      colour.a = row->until - now < kBalloonFadeSecs ? 127.0f / 255.0f : 1.0f;
      world.set_if_neq(n, engine::TextColor{colour});
    }
  }
}

}  // namespace orv::chat
