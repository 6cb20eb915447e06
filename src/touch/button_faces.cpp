// The round buttons on screen: each a face picture, a glyph on it and a caption, placed each frame
// where its button stands. Every write is skipped when the value is unchanged.
#include "drops/drops.hpp"
#include "inventory/bag_search.hpp"
#include "inventory/inventory.hpp"
#include "items/item_def.hpp"
#include "engine/core/visibility.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "screen/screen.hpp"
#include "skills/bar/bar_nodes.hpp"
#include "skills/icons/slot_icons.hpp"
#include "touch_core/fingers.hpp"
#include "touch_core/pictures.hpp"
#include "touch_core/touch.hpp"
#include "touch_core/weapon_picture.hpp"
#include "touch/finger_cover.hpp"
#include "touch/touch_nodes.hpp"
#include "touch/touch_plugin.hpp"

#include <glm/geometric.hpp>

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv::touch_play {
namespace {

// The components are linear; sRGB figures put here unconverted would come out too light.
constexpr engine::Color kParchment = engine::Color::linear_rgba(0.925f, 0.851f, 0.675f, 1.0f);
constexpr engine::Color kPlayersRed = engine::Color::linear_rgba(1.0f, 0.608f, 0.565f, 1.0f);
constexpr engine::Color kWeaponRed = engine::Color::linear_rgba(1.0f, 0.702f, 0.659f, 1.0f);
constexpr engine::Color kLockGold = engine::Color::linear_rgba(1.0f, 0.886f, 0.627f, 1.0f);
constexpr std::int32_t kDepth = 4;

// What one button shows this frame.
struct Look {
  // The face and glyph are views, so they must refer to text that outlives this frame's pass, as
  // the literals in look_of do.
  std::string_view face;
  engine::Color face_tint = engine::colors::white;
  // When set, this wins over the named glyph in glyph_image. With neither, the glyph is drawn
  // transparent.
  std::optional<skills::SlotPicture> glyph_picture;  // a skill's picture
  std::string_view glyph;                            // else a built-in picture by name
  float glyph_side = 0.0f;
  engine::Color glyph_tint = engine::colors::white;
  bool rounded = false;
  std::string caption;
  float caption_size = 9.0f;
  engine::Color caption_colour = kParchment;
};

// Gathered once per pass by layout_touch_buttons, so that look_of needs no access to the world and
// all buttons are judged on the same state.
struct Inputs {
  bool players = false, lock = false, names = false;
  // The default is meant to match no quick slot, which leaves the slots with their plain face.
  std::uint8_t list_for_slot = 255;
  // May be null. look_of tests it for the quick slots, and for the big button relies on
  // main_skill, which is false without icons.
  const skills::SlotIcons* icons = nullptr;
  // The main skill's picture shows: on the big button, and the weapon on the small one.
  bool main_skill = false;
  std::string_view weapon = "sword";
  std::array<std::uint32_t, 2> potions{};
  bool upright = false;
  float s = 1.0f;
};

// How many potions the potion key n counts in the bag: a key holding a potion family counts the
// family, any other item that item at its level, an empty key its default family.
std::uint32_t potion_count(const inventory::Inventory* inv, std::uint8_t n) {
  if (!inv) return 0;
  using inventory::ItemKind;
  static constexpr std::array<ItemKind, 4> kHealing{{{14, 3}, {14, 2}, {14, 1}, {14, 0}}};
  static constexpr std::array<ItemKind, 3> kMana{{{14, 6}, {14, 5}, {14, 4}}};
  static constexpr std::array<ItemKind, 3> kFamily35{{{14, 37}, {14, 36}, {14, 35}}};
  static constexpr std::array<ItemKind, 3> kFamily38{{{14, 40}, {14, 39}, {14, 38}}};
  const std::optional<inventory::QuickSlot>& key = inv->quick_slots[n];
  // What the key holds can override this default. Key 0 with {14, 5} on it counts the mana family,
  // indexes 4 to 6, and a key with {14, 36} counts 35 to 37 together. Key 0 when empty counts
  // healing, any other empty key mana.
  std::span<const ItemKind> family = n == 0 ? std::span<const ItemKind>(kHealing) : std::span<const ItemKind>(kMana);
  if (key && key->group == 14 && key->index <= 3) family = kHealing;
  else if (key && key->group == 14 && key->index >= 4 && key->index <= 6) family = kMana;
  else if (key && key->group == 14 && key->index >= 35 && key->index <= 37) family = kFamily35;
  else if (key && key->group == 14 && key->index >= 38 && key->index <= 40) family = kFamily38;
  else if (key) {
    // An item outside the four families is searched as a list of one, at the key's own level; the
    // families are searched with level 0.
    const ItemKind one{key->group, key->index};
    return inventory::find_bag_item(*inv, std::span(&one, 1), true, key->level).carried;
  }
  return inventory::find_bag_item(*inv, family, true, 0).carried;
}

// Looks up what is worn in a hand for the weapon picture. An empty slot and an item without a
// definition both give nothing, so the caller cannot tell them apart.
std::optional<touch::HandItem> hand_item(const inventory::Inventory* inv, std::uint8_t slot) {
  if (!inv) return std::nullopt;
  const auto it = inv->items.find(slot);
  if (it == inv->items.end()) return std::nullopt;
  const auto def = items::item_def(it->second.group, it->second.index);
  if (!def) return std::nullopt;
  return touch::HandItem{it->second.group, def->name};
}

void skill_glyph(Look& l, const skills::SlotPicture& p, float d, float s) {
  l.glyph_picture = p;
  // A round picture keeps a margin of 4 scaled pixels on each side and a square one 5. On a button
  // 88 wide at scale 1 that makes 80 and 78.
  l.glyph_side = p.round ? d - 8.0f * s : d - 10.0f * s;
  // Square pictures are clipped to a circle by the border radius set later; round ones need no
  // clipping.
  l.rounded = !p.round;
}

// The weapon can stand on the big button or on the small one, so its size follows from the
// diameter passed in. Its red in players mode is lighter than the one on the faces.
void weapon_glyph(Look& l, const Inputs& in, float d) {
  l.glyph = in.weapon;
  l.glyph_side = touch::weapon_glyph_side(in.weapon, d);
  l.glyph_tint = in.players ? kWeaponRed : kParchment;
}

// The big button shows the main skill while its picture is known and the skill box shows it (the
// first SkillIcon node found counts); else it shows the weapon.
bool main_skill_pictured(engine::World& world, const skills::SlotIcons* icons) {
  // This check is what allows look_of to dereference the current skill's entry without testing it
  // again.
  if (!icons || !icons->entries[skills::kCurrentSkillEntry]) return false;
  for (auto [e, n] : world.query<const engine::Node>(engine::With<skills::SkillIcon>{})) {
    const auto* v = world.get<engine::Visibility>(e);
    // A node without a Visibility component counts as shown.
    return n.display != engine::Display::None && !(v && *v == engine::Visibility::Hidden);
  }
  return false;
}

// Chooses face, glyph and caption for one button from the inputs alone. Fields a case leaves
// untouched keep their defaults, so a button without a caption has an empty one and a button
// without a glyph ends up with a transparent picture of side 0.
Look look_of(touch::TouchButton b, float d, const Inputs& in) {
  Look l;
  const engine::Color mode = in.players ? kPlayersRed : kParchment;
  // Players mode shows on every face, not on the big button alone.
  l.face_tint = in.players ? kPlayersRed : engine::colors::white;
  switch (b.kind) {
    case touch::ButtonKind::Attack:
      l.face = in.players ? "face_88_pvp" : "face_88";
      if (in.main_skill) skill_glyph(l, *in.icons->entries[skills::kCurrentSkillEntry], d, in.s);
      else weapon_glyph(l, in, d);
      break;
    case touch::ButtonKind::Skill:
      l.face = "face_54";
      // The small button takes the weapon when the big one has given its place to the main skill.
      // Otherwise the weapon is on the big button and this face stays bare.
      if (in.main_skill) weapon_glyph(l, in, d);
      break;
    case touch::ButtonKind::Slot:
      l.face = in.list_for_slot == b.index ? "face_50_held" : "face_50";
      // A slot without a known picture shows a plus, whether it is empty or its icon is missing.
      if (in.icons && in.icons->entries[b.index]) {
        skill_glyph(l, *in.icons->entries[b.index], d, in.s);
      } else {
        l.glyph = "plus";
        l.glyph_side = 0.44f * d;
        l.glyph_tint = mode;
      }
      break;
    case touch::ButtonKind::Target:
      l.face = in.players ? "face_38_pvp" : "face_38";
      l.glyph_side = 0.46f * d;
      l.caption_size = 9.0f * in.s;
      // The lock is tested before the mode, so with both on the caption reads LOCK in gold while
      // the face is still the players one.
      if (in.lock) {
        l.glyph = "crosshair", l.caption = "LOCK", l.glyph_tint = l.caption_colour = kLockGold;
      } else if (in.players) {
        l.glyph = "swords", l.caption = "PVP", l.glyph_tint = l.caption_colour = kPlayersRed;
      } else {
        l.glyph = "crosshair", l.caption = "PVE", l.glyph_tint = l.caption_colour = kParchment;
      }
      break;
    case touch::ButtonKind::Pick:
      l.face = "face_44", l.glyph = "hand", l.glyph_side = 0.5f * d, l.glyph_tint = mode;
      break;
    case touch::ButtonKind::Ping:
      l.face = "face_soft", l.glyph = "pin", l.glyph_side = 0.56f * d, l.glyph_tint = mode;
      break;
    case touch::ButtonKind::Names:
      l.face = in.names ? "face_soft_lit" : "face_soft";
      l.glyph = "tag", l.glyph_side = 0.56f * d, l.glyph_tint = in.names ? kLockGold : mode;
      break;
    case touch::ButtonKind::Potion:
      l.face = "face_44", l.glyph = b.index == 0 ? "potion_red" : "potion_blue", l.glyph_side = 0.5f * d;
      // The remainder keeps the index within the two counts whatever the button's index is.
      l.caption = std::to_string(in.potions[b.index % 2]);
      l.caption_size = (in.upright ? 15.0f : 12.0f) * in.s;
      l.caption_colour = engine::colors::white;
      break;
  }
  return l;
}

// Turns a centre and radius into a square box: centre (300, 200) with radius 44 gives left 256,
// top 156 and side 88. The centring on both axes is for the caption, the child that stays in the
// flow.
engine::Node pad_node(const touch::ButtonSpot& s) {
  engine::Node n;
  n.position_type = engine::PositionType::Absolute;
  n.left = engine::Val::px(s.centre.x - s.radius);
  n.top = engine::Val::px(s.centre.y - s.radius);
  n.width = n.height = engine::Val::px(2.0f * s.radius);
  n.align_items = engine::AlignItems::Center;
  n.justify_content = engine::JustifyContent::Center;
  return n;
}

// Centres a glyph of side g in a button of diameter d by its offset: 88 and 80 leave 4 pixels on
// each side. Being absolute, it takes no room from the caption.
engine::Node glyph_node(float d, float g) {
  engine::Node n;
  n.position_type = engine::PositionType::Absolute;
  n.left = n.top = engine::Val::px((d - g) * 0.5f);
  n.width = n.height = engine::Val::px(g);
  return n;
}

// The potion count sits at the button's lower right; other captions are the only child in the
// flow, centred across below the glyph.
engine::Node caption_node(touch::ButtonKind kind, float d, float s) {
  engine::Node n;
  if (kind == touch::ButtonKind::Potion) {
    n.position_type = engine::PositionType::Absolute;
    n.right = engine::Val::px(-3.0f * s);
    n.bottom = engine::Val::px(-4.0f * s);
  } else {
    // An offset from the centred place the pad gives it: 26.4 pixels down on a button 88 wide.
    n.top = engine::Val::px(0.3f * d);
  }
  return n;
}

// The touch font is bold itself; the default font is asked for its bold.
engine::TextFont caption_font(const touch::TouchPictures& pictures, float size) {
  return pictures.font ? engine::TextFont{*pictures.font, size, {}, 400} : engine::TextFont{{}, size, {}, 700};
}

// The tint goes on named glyphs alone, so a skill's picture keeps its own colours in players mode.
engine::ImageNode glyph_image(const touch::TouchPictures& pictures, const Look& l) {
  engine::ImageNode img;
  if (l.glyph_picture) {
    img.image = l.glyph_picture->image;
    img.rect = l.glyph_picture->rect;
  } else if (!l.glyph.empty()) {
    img.image = touch::image_by_name(pictures, l.glyph);
    img.color = l.glyph_tint;
  } else {
    // Without an image the node would otherwise still have a colour to draw with.
    img.color = engine::colors::transparent;
  }
  return img;
}

}  // namespace

// Runs in one of three ways. When the touch layout is not wanted or the pictures are not there, it
// removes the pads; when there are none yet, it spawns them hidden; otherwise it works out each
// button's look and writes it to the existing nodes. Leaving the world screen and returning
// therefore builds the buttons afresh.
void layout_touch_buttons(engine::World& world) {
  const bool wanted = touch::touch_active() && screen::current_screen(world) == screen::Screen::World;
  const auto* pictures = world.get_resource<touch::TouchPictures>();
  std::vector<std::pair<engine::Entity, std::uint8_t>> pads;
  // Collected up front so that the query is finished before any pad is removed or written.
  for (auto [e, pad] : world.query<const Pad>()) pads.emplace_back(e, pad.index);
  auto commands = world.commands();
  if (!wanted || !pictures) {
    for (auto [e, i] : pads) commands.entity(e).despawn();
    return;
  }
  const touch::ButtonFrame frame = button_frame(world);
  touch::ButtonSpots spots = touch::button_spots(frame);
  const float s = touch::layout_scale(frame.height);
  const Cover cover = cover_of(world);
  // The order matters: place_pick works on the spots first, and hide_covered then judges them as
  // it left them.
  place_pick(spots, cover, s);
  const auto covered = hide_covered(spots, cover);
  // The layout once per window size: where Pick and the PvE/PvP toggle stand, and the gaps the
  // cluster keeps to Attack.
  glm::vec2& laid_out = world.local<glm::vec2>();
  // The stored size starts at zero, so the first pass logs too.
  if (laid_out != glm::vec2(frame.width, frame.height)) {
    laid_out = {frame.width, frame.height};
    // Here and below the buttons are picked by position, so these numbers depend on the order
    // button_spots returns: 0 Attack, 1 Skill, 5 Target, 6 Pick.
    const glm::vec2 attack = spots[0].centre, skill = spots[1].centre, target = spots[5].centre, pick = spots[6].centre;
    const float g = frame.upright ? 71.5f : 66.0f;
    ORV_LOG(info, "orv_client::touch",
            "touch: Pick low left of Attack at {:.0f},{:.0f}, PvE/PvP up the column at {:.0f},{:.0f}; gaps to Attack: skill {:.0f} px, "
            "Pick {:.0f} px (halved)",
            pick.x, pick.y, target.x, target.y, glm::distance(skill, attack) - 71.0f * s, glm::distance(pick, attack) - g * s);
  }
  if (pads.empty()) {
    const glm::vec2 attack = spots[0].centre, slot = spots[2].centre, slot2 = spots[3].centre, names = spots[8].centre;
    const glm::vec2 target = spots[5].centre, ping = spots[7].centre;
    ORV_LOG(info, "orv_client::touch",
            "touch: {} round buttons, attack at {:.0f},{:.0f}, slot 1 at {:.0f},{:.0f}, slot 2 at {:.0f},{:.0f}, names at {:.0f},{:.0f}, "
            "target at {:.0f},{:.0f}, ping at {:.0f},{:.0f}, slot 3 at {:.0f},{:.0f}",
            spots.size(), attack.x, attack.y, slot.x, slot.y, slot2.x, slot2.y, names.x, names.y, target.x, target.y, ping.x, ping.y,
            spots[4].centre.x, spots[4].centre.y);
    // The pad and its three children all carry the index i. Later passes use it to find the spot
    // and look directly, without walking from child to parent, so the order of the spots must not
    // change while pads exist.
    for (std::uint8_t i = 0; i < spots.size(); ++i) {
      // Hidden until the next pass decides.
      const engine::Entity e = commands.spawn(pad_node(spots[i]), engine::GlobalZIndex{kDepth}, Pad{i}, engine::Visibility::Hidden).id();
      commands.spawn(touch::image_node(2.0f * spots[i].radius, s), engine::ImageNode{}, PadChild{i, PadPart::Face},
                     engine::ChildOf{e});
      engine::ImageNode empty;
      empty.color = engine::colors::transparent;
      // The glyph starts with no size and no colour, and the caption with no text; the next pass
      // fills them in.
      commands.spawn(glyph_node(0.0f, 0.0f), empty, PadChild{i, PadPart::Glyph}, engine::ChildOf{e});
      commands.spawn(caption_node(spots[i].button.kind, 2.0f * spots[i].radius, s), engine::Text{}, caption_font(*pictures, 9.0f * s), engine::TextColor{kParchment},
                     engine::TextShadow{{1.0f, 1.0f}}, PadChild{i, PadPart::Caption}, engine::ChildOf{e});
    }
    // The new nodes are still in the command queue, so there is nothing to update in this pass.
    return;
  }
  const auto* fingers = world.get_resource<touch::Fingers>();
  const auto* names = world.get_resource<drops::ShowNames>();
  Inputs in;
  in.players = fingers && fingers->players_mode == 1;
  in.lock = fingers && fingers->lock;
  in.names = names && names->on;
  in.list_for_slot = touch::quick_slot_choice();
  in.icons = world.get_resource<skills::SlotIcons>();
  in.main_skill = main_skill_pictured(world, in.icons);
  const auto* inv = world.get_resource<inventory::Inventory>();
  // Slots 0 and 1 are the two hands. Both go in together because the picture is chosen from the
  // pair.
  in.weapon = touch::weapon_picture(hand_item(inv, 0), hand_item(inv, 1));
  in.potions = {potion_count(inv, 0), potion_count(inv, 1)};
  in.upright = frame.upright;
  in.s = s;
  // Sized by kButtons and filled by spot index, so button_spots must not return more spots than
  // there are buttons in that list.
  std::array<Look, touch::kButtons.size()> looks;
  for (std::size_t i = 0; i < spots.size(); ++i) looks[i] = look_of(spots[i].button, 2.0f * spots[i].radius, in);
  for (auto [e, i] : pads) {
    world.set_if_neq(e, pad_node(spots[i]));
    const auto* was = world.get<engine::Visibility>(e);
    // Logs the change and not the state: a pad that was already hidden stays silent. The old
    // visibility has to be read before the write below replaces it.
    if (covered[i] && !(was && *was == engine::Visibility::Hidden))
      ORV_LOG(info, "orv_client::touch", "touch: {} button hidden under a window", touch::button_name(spots[i].button));
    // The spot's hidden flag decides here, while covered serves the log alone.
    world.set_if_neq(e, spots[i].hidden ? engine::Visibility::Hidden : engine::Visibility::Inherited);
  }
  std::vector<std::pair<engine::Entity, PadChild>> children;
  for (auto [e, c] : world.query<const PadChild>()) children.emplace_back(e, c);
  for (const auto& [e, c] : children) {
    // A child whose index lies beyond the looks is left as it is, which keeps the lookups below in
    // range.
    if (c.index >= looks.size()) continue;
    const Look& l = looks[c.index];
    const float d = 2.0f * spots[c.index].radius;
    switch (c.part) {
      case PadPart::Face: {
        world.set_if_neq(e, touch::image_node(d, s));
        engine::ImageNode img;
        img.image = touch::image_by_name(*pictures, l.face);
        img.color = l.face_tint;
        world.set_if_neq(e, img);
        break;
      }
      case PadPart::Glyph:
        world.set_if_neq(e, glyph_node(d, l.glyph_side));
        world.set_if_neq(e, glyph_image(*pictures, l));
        // Half the side turns a square picture into a circle. The zero is written as well because
        // the node is reused: when a weapon replaces a skill on the big button, the rounding has
        // to go.
        world.set_if_neq(e, engine::BorderRadius::all(engine::Val::px(l.rounded ? 0.5f * l.glyph_side : 0.0f)));
        break;
      case PadPart::Caption:
        world.set_if_neq(e, caption_node(spots[c.index].button.kind, d, s));
        // Written for buttons without a caption too, where the empty text clears whatever stood
        // there.
        world.set_if_neq(e, engine::Text{l.caption});
        world.set_if_neq(e, caption_font(*pictures, l.caption_size));
        world.set_if_neq(e, engine::TextColor{l.caption_colour});
        break;
    }
  }
}

}  // namespace orv::touch_play
