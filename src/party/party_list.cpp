/*
 * Turns the party into a column of small cards and keeps them in step with it. Each frame
 * card_lines makes a plain description of what the cards show, and build_party_list respawns the
 * whole tree when that differs from the last one. place_party_list then runs before the layout and
 * sets the root's position, size and fonts; a new root stays undisplayed until it has done so.
 * party_list_pointer reads the cards' interactions, keeps ListHover and shows or hides the grey
 * layers. Sizes inside a card are in card units, turned into pixels by the root's scale alone.
 */
#include "party/party_list.hpp"

#include "actors/actor.hpp"
#include "canvas/canvas.hpp"
#include "canvas/text_metrics.hpp"
#include "effects_core/buffs.hpp"
#include "engine/core/time.hpp"
#include "engine/core/visibility.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "hud_core/pet_panel_edge.hpp"
#include "party_core/party.hpp"
#include "party/components.hpp"
#include "party/hero.hpp"
#include "party/log_target.hpp"
#include "shell/switches.hpp"
#include "skills_core/skills.hpp"
#include "ui/art.hpp"
#include "ui/painter.hpp"
#include "ui/components.hpp"
#include "ui/panes.hpp"
#include "ui/window_env.hpp"
#include "windows_core/dock_layout.hpp"
#include "windows_core/open.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cmath>

namespace orv::party {
namespace {

// A card's size in canvas units. Cards stand 24 units apart, so one unit stays free between them,
// and n cards take 24n - 1 units: 71 for three.
constexpr float kCardW = 77.0f, kCardH = 23.0f;

// The character actor in view carrying the name, not being removed.
std::optional<std::pair<engine::Entity, std::uint16_t>> shown_actor(engine::World& world, std::string_view name) {
  // An actor marked as dying is passed over, so a member's card turns to the out-of-sight look as
  // soon as the removal begins, not when the entity is gone.
  for (auto [e, a] : world.query<const actors::Actor>())
    if (a.kind == actors::ActorKind::Player && !a.dying && a.name == name) return std::pair{e, a.index};
  return std::nullopt;
}

// Places a part in card units but stores percentages of the card, so parts follow when
// place_party_list resizes the root, without being touched themselves. A left of 4 becomes 4 / 77,
// about 5.2 percent.
engine::Node box(float l, float t, float w, float h) {
  engine::Node n;
  n.position_type = engine::PositionType::Absolute;
  n.left = engine::Val::percent(l / kCardW * 100.0f);
  n.top = engine::Val::percent(t / kCardH * 100.0f);
  n.width = engine::Val::percent(w / kCardW * 100.0f);
  n.height = engine::Val::percent(h / kCardH * 100.0f);
  return n;
}

engine::Entity spawn_box(engine::World& world, engine::Entity parent, float l, float t, float w, float h,
                         engine::Color colour) {
  return world.spawn(box(l, t, w, h), engine::BackgroundColor{colour}, engine::ChildOf{parent}, ui::Part{"party_list"});
}

// A picture over the box, or the plain colour where the texture is missing.
engine::Entity spawn_art(engine::World& world, engine::Entity parent, const std::optional<ui::ArtTexture>& art,
                         float l, float t, float w, float h, ui::Source src, engine::Color fallback) {
  if (!art) return spawn_box(world, parent, l, t, w, h, fallback);
  engine::ImageNode image;
  image.image = art->image;
  image.rect = engine::ImageRect{{src.x0, src.y0}, {src.x1, src.y1}};
  return world.spawn(box(l, t, w, h), image, engine::ChildOf{parent}, ui::Part{"party_list"});
}

// Spawns the layers of each card from back to front: black ground, tint, hover grey, frame, flag,
// name, health bar, cross. The siblings overlap, so their spawn order matters. Needs at least one
// line, as total would be -1 for none.
void spawn_party_cards(engine::World& world, engine::Entity root, const std::vector<CardLine>& lines) {
  const auto back = ui::interface_art(world, "newui_Party_Back.OZT");
  const auto flag = ui::interface_art(world, "newui_Party_flag.OZT");
  const auto hp = ui::interface_art(world, "newui_Party_HpBar.OZJ");
  const auto x = ui::interface_art(world, "newui_Party_X.OZT");
  const bool phone = shell::switch_present("ORV_PHONE");
  const float total = 24.0f * static_cast<float>(lines.size()) - 1.0f;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const CardLine& line = lines[i];
    engine::Node n;
    n.position_type = engine::PositionType::Absolute;
    n.left = engine::Val::percent(0);
    // Percent of the whole list, not of a card: with three cards the second starts at 24 / 71,
    // about 33.8 percent. place_party_list must use the same total for the root's height, or the
    // cards would stretch.
    n.top = engine::Val::percent(24.0f * static_cast<float>(i) / total * 100.0f);
    n.width = engine::Val::percent(100);
    n.height = engine::Val::percent(kCardH / total * 100.0f);
    const engine::Entity card = world.spawn(n, Card{i}, engine::Button{}, engine::ChildOf{root}, ui::Part{"party_list"});
    spawn_box(world, card, 2, 2, 74, 17, engine::Color::linear_rgba(0, 0, 0, 0.902f));
    if (line.out_of_sight) {
      spawn_box(world, card, 2, 2, 74, 17, engine::Color::linear_rgba(0.302f, 0, 0, 0.502f));
    } else {
      if (line.marked) spawn_box(world, card, 2, 2, 74, 17, engine::Color::linear_rgba(0.2f, 1, 0.2f, 0.2f));
      // The hover layer starts hidden and carries the card's position, by which party_list_pointer
      // finds it. A member out of sight gets none, so that card does not change under the pointer.
      const engine::Entity grey = spawn_box(world, card, 2, 2, 74, 17, engine::Color::linear_rgba(0.4f, 0.4f, 0.4f, 0.702f));
      world.insert(grey, CardGrey{i}, engine::Visibility::Hidden);
    }
    if (back) {
      // The source rectangles hold three texels for each card unit: 231 by 69 for the 77 by 23
      // card, 27 by 30 for the 9 by 10 flag.
      spawn_art(world, card, back, 0, 0, kCardW, kCardH, {0, 0, 231, 69}, {});
    } else {
      const engine::Color edge = engine::Color::linear_rgba(0.549f, 0.431f, 0.235f, 1);
      spawn_box(world, card, 0, 0, 77, 1, edge);
      spawn_box(world, card, 0, 22, 77, 1, edge);
      spawn_box(world, card, 0, 0, 1, 23, edge);
      spawn_box(world, card, 76, 0, 1, 23, edge);
    }
    const engine::Color orange = engine::Color::linear_rgba(1, 0.58f, 0.086f, 1);
    if (line.leader) spawn_art(world, card, flag, 53, 3, 9, 10, {0, 0, 27, 30}, orange);
    // The name starts at 4, so 48 units end it at 52, just before the flag at 53, and 58 units end
    // it at 62, just before the cross at 63. card_name_factor uses the same two widths; change
    // them together.
    const float w = line.leader ? 48.0f : 58.0f;
    engine::Color colour = line.leader ? orange : engine::colors::white;
    if (line.out_of_sight)
      colour = line.leader ? engine::Color::linear_rgba(0.502f, 0.294f, 0.043f, 1)
                           : engine::Color::linear_rgba(0.502f, 0.502f, 0.502f, 1);
    const float k = card_name_factor(line.name, line.leader);
    engine::TextFont font;
    // This size is right only at one pixel a unit. The factor is kept in CardName so that
    // place_party_list can work out the size again for the real scale.
    font.font_size = 10.0f * k;
    world.spawn(box(4, 4, w, 12), engine::Text{line.name}, font, engine::TextColor{colour},
                engine::TextLayout{engine::Justify::Left, engine::LineBreak::NoWrap}, CardName{k},
                engine::ChildOf{card}, ui::Part{"party_list"});
    // An empty bar is not spawned at all. The source width grows with the drawn width, so the
    // picture is cut off rather than squeezed: 4 tenths give 27.6 units from 82.8 texels.
    if (line.tenths > 0) {
      const float bw = 69.0f * static_cast<float>(line.tenths) / 10.0f;
      spawn_art(world, card, hp, 4, 16, bw, 3, {0, 0, 3 * bw, 9}, engine::Color::linear_rgba(0.784f, 0.118f, 0.039f, 1));
    }
    // The phone layout has no crosses; there a tap on a card picks the member instead. Kick
    // carries the member's number in the party, which party_kick sends, not the card's position.
    if (line.cross && !phone) {
      const engine::Entity cross = spawn_art(world, card, x, 63, 3, 11, 11, {0, 0, 33, 33},
                                             engine::Color::linear_rgba(0.588f, 0.118f, 0.078f, 1));
      world.insert(cross, engine::Button{}, Kick{line.number});
    }
  }
  // Every part but the cards and their crosses lets the pointer through.
  std::vector<engine::Entity> plain;
  // Gathered first and changed afterwards, so that no component is added to an entity while the
  // query is still walking over it. A Button is what sets the cards and crosses apart, so any new
  // clickable part needs one too.
  for (auto [e, part, node] : world.query<const ui::Part, const engine::Node>())
    if (part.pane == "party_list" && !world.has<engine::Button>(e)) plain.push_back(e);
  for (engine::Entity e : plain) world.insert(e, engine::FocusPolicy::Pass, engine::Pickable::ignore());
}

}  // namespace

// Gives one line per member in party order, and none without a party. The result is compared as a
// whole by build_party_list, so anything a card shows has to be in CardLine, or its change would
// not redraw the card.
std::vector<CardLine> card_lines(engine::World& world) {
  std::vector<CardLine> lines;
  const auto* party = world.get_resource<Party>();
  if (!party) return lines;
  const std::string hero = hero_name(world);
  const bool lead = we_lead(*party, hero);
  const auto* buffs = world.get_resource<effects::Buffs>();
  for (std::size_t j = 0; j < party->members.size(); ++j) {
    const PartyMember& m = party->members[j];
    // The first member counts as the leader. The cross starts as whether the hero leads, and the
    // health is capped at 10 so that the bar cannot outgrow its 69 units.
    CardLine line{m.name, j == 0, false, false, lead, m.number, std::min<std::uint8_t>(m.hp_tenths, 10)};
    // The hero is matched by name before the actors are searched, so the hero's own card is not
    // shown as out of sight. It has a cross even when another leads, since the packet a cross
    // sends also serves for leaving.
    if (m.name == hero) {
      line.marked = buffs && buffs->has(effects::kHeroNumber, 2);
      line.cross = true;
    } else if (const auto seen = shown_actor(world, m.name)) {
      line.marked = buffs && buffs->has(seen->second, 2);
    } else {
      line.out_of_sight = true;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// Names are only shrunk, not enlarged. A leader's name 60 units wide gets 48 / 60 = 0.8, and one
// of 40 units keeps 1. The division is reached only when the width exceeds the box, so it is not
// zero.
float card_name_factor(std::string_view name, bool leader) {
  const float box = leader ? 48.0f : 58.0f;
  const float width = canvas::text_width(name, canvas::WrapFont::Regular);
  return width > box ? box / width : 1.0f;
}

void build_party_list(engine::World& world) {
  std::vector<CardLine>& kept = world.local<std::vector<CardLine>>();
  std::vector<CardLine> lines = card_lines(world);
  std::vector<engine::Entity> roots;
  for (auto [e, list] : world.query<const List>()) roots.push_back(e);
  // Nothing is done while the lines are unchanged and the tree agrees with them. A missing root
  // with lines to show still leads to a rebuild, even though the lines are the same.
  if (lines == kept && (!roots.empty() || lines.empty())) return;
  for (engine::Entity e : roots) world.despawn(e);
  if (!lines.empty()) {
    std::vector<std::string_view> names;
    for (const CardLine& l : lines) names.push_back(l.name);
    ORV_LOG(info, kLog, "party: list {} cards [{}]", lines.size(), fmt::join(names, ", "));
    engine::Node n;
    n.position_type = engine::PositionType::Absolute;
    // Undisplayed because it has no position or size yet; place_party_list switches it to Flex
    // once both are set.
    n.display = engine::Display::None;
    const engine::Entity root = world.spawn(n, List{}, ui::Part{"party_list"}, engine::GlobalZIndex{3},
                                            engine::FocusPolicy::Pass, engine::Pickable::ignore());
    spawn_party_cards(world, root, lines);
  } else if (!kept.empty() || !roots.empty()) {
    ORV_LOG(info, kLog, "party: list hidden");
  }
  kept = std::move(lines);
}

// Moves the edge left past whatever covers the point half a unit left of it, within the list's
// height. With width 640 and two members the band ends at 61; a window from 450 to 640 moves the
// edge to 450, and a pane from 400 to 450 then moves it to 400.
float list_edge(float width, std::size_t members, const std::vector<BlockRect>& rects) {
  float edge = width;
  const float band = 24.0f * static_cast<float>(members) + 13.0f;
  // Each move goes left by more than half a unit, to the smallest left side found, so a rectangle
  // once passed cannot block again and the loop ends.
  for (bool moved = true; moved;) {
    moved = false;
    std::optional<float> smallest;
    for (const BlockRect& r : rects)
      if (r.x0 < edge - 0.5f && edge - 0.5f <= r.x1 && r.y0 < band && r.y1 > 14.0f)
        smallest = std::min(smallest.value_or(r.x0), r.x0);
    if (smallest) {
      edge = *smallest;
      moved = true;
    }
  }
  return edge;
}

PhonePlacement phone_list_placement(const ui::WindowMetrics& window, const ui::PlacementEnv& env,
                                    const chat::CoveredRects& keys, std::size_t members) {
  // Counting at least one member keeps the height positive, as it divides the free height below.
  const float h_units = 24.0f * static_cast<float>(std::max<std::size_t>(members, 1)) - 1.0f;
  const ui::CanvasPlacement fit = ui::ui_canvas_fit(window, env);
  float k = fit.scale;
  if (ui::small_touch(window, env)) {
    const float v = fit.scale * 220.0f + fit.x - ui::inset_offset(env).top - 6.0f;
    // The touch scale stays between 1 and 1.6 before the upright factor. With v at 300 the two
    // limits are 1.449 and 1.474, and the smaller is taken.
    k = std::min(1.6f, std::max(1.0f, std::min(v / 207.0f, (v - 48.0f) / 171.0f)));
    if (env.upright_on && !env.upright_wide) k *= 1.5f;
  }
  // Under the fan key (the third key), above the chat key (the second).
  const float l = keys.fan_key.x0, t = keys.fan_key.y1 + 8.0f, y = keys.chat_key.y0;
  // The free height runs from t to 8 pixels above the chat key. With t at 108, the key at 300 and
  // five members, 184 / 119 allows about 1.55. The floor of 0.5 wins over the fit when there is
  // less room than that.
  const float scale = std::max(0.5f, std::min(k, (y - 8.0f - t) / h_units));
  return {std::round(l), std::round(t), scale};
}

void place_party_list(engine::World& world) {
  std::vector<engine::Entity> roots;
  for (auto [e, list] : world.query<const List>()) roots.push_back(e);
  // Before the list is built or after it is hidden there is no root, and nothing is placed. The
  // single root also makes roots.front() valid further down.
  if (roots.size() != 1) return;
  const auto* party = world.get_resource<Party>();
  const std::size_t n = std::max<std::size_t>(party ? party->members.size() : 0, 1);
  const float total = 24.0f * static_cast<float>(n) - 1.0f;
  const ui::CanvasPlacement fit = ui::primary_canvas_fit(world);
  const auto* open = world.get_resource<windows::Open>();
  const float width = open && open->dock.right_edge > 0.0f ? open->dock.right_edge : 640.0f;
  std::vector<BlockRect> rects;
  // The docked column enters as a rectangle from its edge to the canvas width, down to 429. min
  // and max keep its sides in order even if the edge lies beyond the width.
  if (open)
    if (const auto d = windows::docked_windows_edge(*open)) rects.push_back({std::min(*d, width), 0, std::max(*d, width), 429});
  if (const auto* panes = world.get_resource<ui::Panes>())
    for (const ui::PaneEntry& p : panes->entries)
      if (p.name != "sidebar xp" && p.name != "sidebar target") rects.push_back({p.rect.x0, p.rect.y0, p.rect.x1, p.rect.y1});
  const float edge = list_edge(width, n, rects);
  float s = fit.scale;
  // 79 is the card's 77 units and a gap of 2 to the edge. With the edge at 640, scale 2 and no
  // offset, left is 1122 and the cards end at 1276, 4 pixels before the edge at 1280.
  float left = std::round(fit.x + (edge - 79.0f) * s);
  float top = std::round(fit.y + 14.0f * s);
  const bool phone = shell::switch_present("ORV_PHONE");
  // Replaces the canvas placement worked out above. When the window's metrics are not available,
  // that placement stays in force.
  if (phone)
    if (const auto window = ui::primary_window_metrics(world)) {
      const ui::PlacementEnv env = ui::placement_env();
      chat::CoverInputs cover;
      if (open) cover.docked_edge = windows::docked_windows_edge(*open);
      cover.panes = world.get_resource<ui::Panes>();
      cover.pet_panel = hud::pet_panel_bottom();
      const PhonePlacement placed = phone_list_placement(*window, env, chat::covered_rects(*window, env, cover), n);
      left = placed.left;
      top = placed.top;
      s = placed.scale;
    }
  const engine::Val l = engine::Val::px(left), t = engine::Val::px(top), w = engine::Val::px(kCardW * s),
                    h = engine::Val::px(total * s);
  // Compared through a read-only reference first, so the node is taken for writing only when
  // something differs and a list at rest is left alone. The display is compared too, which is what
  // reveals a newly built root.
  const engine::Node& held = *world.get<engine::Node>(roots.front());
  if (held.left != l || held.top != t || held.width != w || held.height != h || held.display != engine::Display::Flex) {
    engine::Node& node = *world.get_mut<engine::Node>(roots.front());
    node.left = l;
    node.top = t;
    node.width = w;
    node.height = h;
    node.display = engine::Display::Flex;
  }
  // Font sizes are not percentages and do not follow the root, so each name is sized here: a
  // factor of 0.8 at scale 2 gives 16.
  for (auto [e, name, font] : world.query<const CardName, engine::TextFont>())
    if (const float size = name.factor * 10.0f * s; font.font_size != size) font.font_size = size;
  struct Logged {
    int left = 0, top = 0, scale = 0;
    bool any = false;
  };
  Logged& logged = world.local<Logged>();
  // Whole pixels and hundredths of the scale are compared, so tiny changes do not fill the log.
  const Logged now{static_cast<int>(left), static_cast<int>(top), static_cast<int>(std::lround(100.0f * s)), true};
  if (!logged.any || now.left != logged.left || now.top != logged.top || now.scale != logged.scale) {
    logged = now;
    ORV_LOG(info, kLog, "party: list at {},{} px, {:.2f} px a unit{}", now.left, now.top, s, phone ? ", under the keys" : "");
  }
}

// On the phone a tap on another member's card picks that player for the skills, with the time of
// the tap. On either layout the card under the pointer goes to ListHover. The log lines appear on
// a change, not every frame.
void party_list_pointer(engine::World& world) {
  const auto* party = world.get_resource<Party>();
  if (shell::switch_present("ORV_PHONE") && party) {
    std::optional<std::size_t> tapped;
    for (auto [e, card, interaction] :
         world.query<const Card, const engine::Interaction>(engine::Changed<engine::Interaction>{}))
      if (interaction == engine::Interaction::Pressed && !tapped) tapped = card.position;
    // The position is checked against the party because the card holds only an index. The hero's
    // own card picks nobody, and neither does a member with no actor in view.
    if (tapped && *tapped < party->members.size() && party->members[*tapped].name != hero_name(world)) {
      const std::string name = party->members[*tapped].name;
      if (const auto seen = shown_actor(world, name)) {
        const float now = world.get_resource<engine::Time>() ? world.resource<engine::Time>().elapsed_secs : 0.0f;
        world.resource_mut<skills::Skills>().picked_player = std::pair{seen->second, static_cast<double>(now)};
        ORV_LOG(info, kLog, "party: card {} tapped, {} ({}) picked for the support skills", *tapped, name, seen->second);
      }
    }
  }
  std::optional<std::size_t> hovered;
  // A pressed card counts as hovered as well, so the grey layer does not blink off during a click.
  for (auto [e, card, interaction] : world.query<const Card, const engine::Interaction>())
    if (interaction != engine::Interaction::None && !hovered) hovered = card.position;
  const std::optional<std::size_t> held = world.resource<ListHover>().card;
  if (hovered && held != hovered) {
    world.resource_mut<ListHover>().card = hovered;
    if (party && *hovered < party->members.size())
      ORV_LOG(info, kLog, "party: list hover {}", party->members[*hovered].name);
  } else if (!hovered && held) {
    world.resource_mut<ListHover>().card.reset();
  }
  const std::optional<std::size_t> on = world.resource<ListHover>().card;
  for (auto [e, grey, vis] : world.query<const CardGrey, engine::Visibility>()) {
    // With no card hovered the empty optional equals no position, so every grey layer is hidden.
    const engine::Visibility want = on == grey.position ? engine::Visibility::Inherited : engine::Visibility::Hidden;
    if (vis != want) vis = want;
  }
}

}  // namespace orv::party
