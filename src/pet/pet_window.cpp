// The pet window: the two pets' figures and the raven's order buttons, redrawn only when what it
// shows changes.
#include "pet/pet_systems.hpp"

#include "canvas/canvas.hpp"
#include "engine/ui/interaction.hpp"
#include "inventory/inventory.hpp"
#include "item_info/game_text.hpp"
#include "items/item_def.hpp"
#include "skills_core/icon_cells.hpp"
#include "skills_core/skills.hpp"
#include "ui/art.hpp"
#include "ui/components.hpp"
#include "ui/painter.hpp"
#include "ui/panes.hpp"

namespace orv::pet {

namespace {

using u16 = std::uint16_t;
using u32 = std::uint32_t;
using u64 = std::uint64_t;

constexpr std::string_view kPane = "pet";

// Index 62 needs at least 63 records. A missing table or an unnamed record gives 0, and the
// horse's damage then rests on level, command and strength alone.
std::uint16_t horse_skill_damage(const skills::Skills* skills) {
  if (!skills || skills->records.size() < 63 || skills->records[62].name.empty()) return 0;
  return skills->records[62].figure;
}

// A snapshot of all that the drawing depends on. Anything new that draw shows must be added here
// and to the comparison in draw_pet_window, or the window will keep its old picture when that
// value changes.
struct PetWindowShown {
  std::uint8_t state = 2;  // 0 pet absent, 1 present, 2 nothing drawn
  PetInfo info;
  ShownValues values;
  u64 tab = 0;
  float x = 0.0f;
  bool armed = false;
  std::uint8_t picked = 0;
  std::uint8_t mode = 0;
};

const engine::Color kWhite = engine::Color::linear_rgba(1, 1, 1, 1);
const engine::Color kYellow = engine::Color::linear_rgba(1, 1, 0, 1);
const engine::Color kRed = engine::Color::linear_rgba(1, 0, 0, 1);
const engine::Color kGrey = ui::rgb255(181, 181, 181);

// Draws a body with a small label tab on its upper left edge. Fills lie at layer 6 and borders at
// 7, so callers put their text at 8 to keep it in front.
void draw_pet_table_frame(ui::Painter& p, float x, float y, float w, float h) {
  p.fill({x + 3, y + 2, 52, 20}, engine::Color::linear_rgba(0, 0, 0, 230.0f / 255.0f), 6);
  p.fill({x + 3, y + 22, w - 7, h - 27}, engine::Color::linear_rgba(0, 0, 0, 0.6f), 6);
  const struct {
    std::string_view file;
    ui::Rect rect;
  } pieces[] = {
      {"newui_item_table01(L).OZT", {x, y, 14, 14}},
      {"newui_item_table01(R).OZT", {x + 46, y, 14, 14}},
      {"newui_item_table01(R).OZT", {x + w - 14, y + 20, 14, 14}},
      {"newui_item_table02(L).OZT", {x, y + h - 14, 14, 14}},
      {"newui_item_table02(R).OZT", {x + w - 14, y + h - 14, 14, 14}},
      {"newui_item_table03(Up).OZT", {x + 6, y, 48, 14}},
      {"newui_item_table03(R).OZT", {x + 46, y + 6, 14, 14}},
      {"newui_item_table03(Up).OZT", {x + 55, y + 20, w - 66, 14}},
      {"newui_item_table03(R).OZT", {x + w - 14, y + 26, 14, h - 34}},
      {"newui_item_table03(Dw).OZT", {x + 6, y + h - 14, w - 12, 14}},
      {"newui_item_table03(L).OZT", {x, y + 6, 14, h - 14}},
  };
  for (const auto& piece : pieces) p.image_stretched(piece.file, piece.rect, 7);
}

void draw(engine::World& world, float X, const Pets& pets, const PetWindowShown& shown) {
  const auto* bold = world.get_resource<canvas::BoldFont>();
  ui::Painter p = ui::Painter::begin(world, bold ? bold->font : engine::text::kDefaultFont, kPane);
  using ui::Justify;
  p.image("newui_msgbox_back.OZJ", {X, 0, 190, 429}, 4);
  p.image("newui_item_back04.OZT", {X, 0, 190, 64}, 5);
  p.image_stretched("newui_item_back02-L.OZT", {X, 64, 21, 320}, 5);
  p.image_stretched("newui_item_back02-R.OZT", {X + 169, 64, 21, 320}, 5);
  p.image("newui_item_back03.OZT", {X, 384, 190, 45}, 5);
  p.text(item_info::game_text(1217), {X + 60, 13, 70}, kWhite, Justify::Centre, 6);
  if (auto close = p.image("newui_exit_00.OZT", {X + 13, 392, 36, 29}, 7))
    p.commands.entity(*close).insert(engine::Button{}, ui::Close{kPane});
  const u32 tab_label[2] = {1187, 1214};
  for (u64 t = 0; t < 2; ++t) {
    const bool current = shown.tab == t;
    // The tab image holds two states, one above the other: rows 0 to 22 for the other tab, 22 to
    // 44 for the current one.
    const float s = current ? 22.0f : 0.0f;
    const float tx = X + (t == 0 ? 12.0f : 69.0f);
    if (auto image = p.image_part("newui_guild_tab04.OZT", {tx, 48, 56, 22}, {0, s, 56, s + 22}, 6))
      p.commands.entity(*image).insert(engine::Button{}, Tab{t});
    p.text(item_info::game_text(tab_label[t]), {tx, 53, 56}, current ? kWhite : kGrey, Justify::Centre, 7);
  }
  const bool raven = shown.tab == 1;
  // The tabs and the close button are drawn before this return, so the player can still switch to
  // the other pet when this one is absent.
  if (shown.state != 1) {
    const std::string line = raven ? item_info::game_text(1169)
                                   : item_info::game_text_fmt(1233, {item_info::game_text(1187)});
    p.text(line, {X + 15, 100, 160}, kRed, Justify::Centre, 8);
    return;
  }
  const ShownValues& v = shown.values;
  const u32 life = shown.info.life;
  const u32 level = shown.info.level;
  p.text(item_info::game_text(tab_label[shown.tab]), {X + 60, 25, 70}, kWhite, Justify::Centre, 8);
  // The raven's table is 16 units taller to hold its extra line at 173.
  draw_pet_table_frame(p, X + 12, 75, 168, raven ? 121 : 105);
  p.text(item_info::game_text_fmt(200, {level}), {X + 14, 83, 56}, kYellow, Justify::Centre, 8);
  p.text(item_info::game_text_fmt(358, {life, 255}), {X + 22, 103, 150}, kWhite, Justify::Left, 8);
  p.image("Newui_Pet_Lifebar01.OZJ", {X + 19, 115, 151, 12}, 8);
  // Scales life 0..255 to a bar of 0..147 units, rounding down: 255 gives 147, 128 gives 73, and 1
  // gives 0, for which no bar is drawn.
  const u32 fill = life * 147 / 255;
  if (fill > 0) p.image("Newui_Pet_Lifebar02.OZJ", {X + 21, 117, static_cast<float>(fill), 8}, 9);
  p.text(item_info::game_text_fmt(357, {shown.info.experience, v.experience_needed}), {X + 22, 134, 150}, kWhite,
         Justify::Left, 8);
  p.text(item_info::game_text_fmt(203, {v.min_damage, v.max_damage, v.attack_rate}), {X + 22, 147, 150}, kWhite,
         Justify::Left, 8);
  p.text(item_info::game_text_fmt(64, {v.attack_speed}), {X + 22, 160, 150}, kWhite, Justify::Left, 8);
  if (!raven) return;
  p.text(item_info::game_text_fmt(698, {15 * level + 185}), {X + 22, 173, 150}, kWhite, Justify::Left, 8);
  draw_pet_table_frame(p, X + 12, 196, 168, 195);
  p.text(item_info::game_text(1218), {X + 14, 204, 56}, kYellow, Justify::Centre, 8);
  for (std::uint8_t i = 0; i < 4; ++i) {
    const float dy = 40.0f * i;
    // Two marks that may differ: the pressed button is the order armed here, the yellow name below
    // is the order the server last confirmed.
    const bool down = pets.armed && pets.picked == i;
    if (auto button = p.image(down ? "newui_skillbox2.ozj" : "newui_skillbox.OZJ", {X + 22, 224 + dy, 32, 38}, 8))
      p.commands.entity(*button).insert(engine::Button{}, Command{i});
    // The command's icon cell, less a unit at its left and at its foot.
    const skills::IconCell c = skills::skill_icon_cell(static_cast<std::uint16_t>(120 + i), false);
    // The cell's corners are in texels while image_part is given units, hence the division before
    // the one-unit trim.
    const float t = ui::kTexelsPerUnit;
    p.image_part(c.file, {X + 29, 230 + dy, 19, 27}, {c.x0 / t + 1, c.y0 / t, c.x1 / t, c.y1 / t - 1}, 9);
    p.text(raven_command_text(i), {X + 64, 241 + dy, 120}, pets.mode == i ? kYellow : kWhite, Justify::Left, 8);
  }
}

}  // namespace

// Builds a power figure X from the definition's magic power and level, adds the item level's
// share, and halves the sum. With K 40 and N 60, a plain weapon at level 0 in group 0 gives X 40
// and a bonus of 20.
std::uint32_t raven_weapon_bonus(const std::optional<items::Item>& weapon, item_info::ItemDefLookup lookup) {
  if (!weapon || !lookup) return 0;
  const std::optional<items::ItemDef> def = lookup(weapon->group, weapon->index);
  if (!def) return 0;
  const u32 K = def->magic_power, N = def->level;
  if (K == 0) return 0;
  const u32 G = weapon->group, V = weapon->level;
  // The whole ancient byte counts here, as it does for the item's value, not only its set tier.
  const u32 E = weapon->excellent & 0x3Fu, A = weapon->ancient_set;
  // These fixed additions count only for an excellent weapon that is not ancient; in the other
  // cases x0 goes unused.
  u32 x0 = 0;
  if (G == 2 && weapon->index == 6) x0 = 15;
  if (G == 4 && weapon->index == 6) x0 = 30;
  if (G == 5 && weapon->index == 7) x0 = 25;
  // The test for N keeps a definition of level 0 from dividing by zero. K 40 and N 60 give 1000 /
  // 60 + 5 = 21.
  const u32 level_part = N != 0 ? 25 * K / N + 5 : 0;
  u32 X = 0;
  if (E == 0) {
    X = A == 0 ? K : K + level_part + (N + 30) / 60 + 2;
  } else if (A == 0 && x0 != 0) {
    X = K + x0;
  } else {
    // With K 40 and N 60, excellent alone gives 40 + 21 = 61, and an ancient weapon gives 40 + 21
    // + 3 = 64.
    X = K + level_part + (A != 0 ? (N + 30) / 60 + 2 : 0);
  }
  // From level 10 the extra grows as 1, 3, 6 and so on. X 40 at level 11 gives 40 + 33 + 3 = 76,
  // halved to 38; outside group 2 the return adds 22 for 60.
  const u16 q = static_cast<u16>(static_cast<u16>(X + 3 * V + (V >= 10 ? (V - 9) * (V - 8) / 2 : 0)) / 2);
  return G == 2 ? q : static_cast<u32>(q) + 2 * V;
}

// Integer arithmetic throughout, and each division rounds down on its own, so command 8 and
// strength 8 add nothing to the horse. Regrouping the terms would change the figures shown.
ShownValues pet_shown_values(std::uint64_t tab, std::uint8_t level, const HeroFigures& hero) {
  const u32 H = level, S = hero.strength, C = hero.command;
  ShownValues v;
  if (tab == 0) {
    // Level 10, command 100, strength 200 and skill damage 50 give A = 50 + 10 + 20 = 80, so
    // damage runs from 130 to 130 + 25 + 40 = 195.
    const u32 B = hero.horse_skill_damage;
    const u32 A = 5 * H + C / 10 + S / 10;
    v.min_damage = B + A;
    v.max_damage = v.min_damage + B / 2 + A / 2;
    v.attack_rate = 16 * H + 1000;
  } else {
    // The weapon bonus is a percentage on both ends. Level 10, command 80 and bonus 20 give m 340
    // and M 370, so damage runs from 408 to 444.
    const u32 P = hero.weapon_bonus;
    const u32 m = 15 * H + C / 8 + 180, M = 15 * H + C / 4 + 200;
    v.min_damage = m + P * m / 100;
    v.max_damage = M + P * M / 100;
    v.attack_rate = H + H / 15 + 1000;
  }
  v.attack_speed = 4 * H / 5 + C / 50 + 20;
  const u64 h1 = u64{H} + 1;
  // Level 10 needs 2100 * 1331 = 2795100. The product is taken in 64 bits because level 255 gives
  // 446273945600, far beyond 32 bits.
  v.experience_needed = (100 * u64{H} + 1100) * h1 * h1 * h1;
  return v;
}

void draw_pet_window(engine::World& world) {
  PetWindowShown& shown = world.local<PetWindowShown>();
  const auto* panes = world.get_resource<ui::Panes>();
  const std::optional<canvas::Virt> rect = panes ? panes->rect_of(kPane) : std::nullopt;
  if (!rect) {
    if (shown.state == 2) return;
    shown.state = 2;
    // Begins the pane without painting anything, once on closing. State 2 then skips the hidden
    // frames, and since an open window is state 0 or 1, reopening always differs and draws.
    ui::Painter::begin(world, engine::text::kDefaultFont, kPane);
    return;
  }
  const Pets* pets = world.get_resource<Pets>();
  static const Pets kNoPets{};
  if (!pets) pets = &kNoPets;
  // Any value but 1 falls back to the horse, which also keeps the index into the two tab labels in
  // range.
  const u64 tab = pets->tab == 1 ? 1 : 0;
  const PetReport& report = tab == 0 ? pets->horse : pets->raven;
  const std::optional<items::Item>& worn = tab == 0 ? pets->worn_horse : pets->worn_raven;
  PetInfo info = report.info;
  // The worn item's durability replaces the reported life, so the bar follows the item without a
  // new answer from the server.
  if (worn) info.life = worn->durability;

  HeroFigures hero;
  if (const auto* stats = world.get_resource<canvas::Stats>()) {
    hero.strength = stats->strength;
    hero.command = stats->command;
  }
  hero.horse_skill_damage = horse_skill_damage(world.get_resource<skills::Skills>());
  if (const auto* inventory = world.get_resource<inventory::Inventory>())
    hero.weapon_bonus = raven_weapon_bonus(inventory::worn_equipment(*inventory)[item_info::slot::kRightHand], &items::item_def);

  PetWindowShown next;
  next.state = report.present ? 1 : 0;
  next.info = info;
  next.values = pet_shown_values(tab, info.level, hero);
  next.tab = tab;
  // All positions are worked out from x, so a moved pane must be drawn again.
  next.x = rect->x0;
  next.armed = pets->armed;
  next.picked = pets->picked;
  next.mode = pets->mode;
  // A changed pick counts only while an order is armed, as the buttons show it only then: arming,
  // disarming or going from 1 to 2 while armed redraws, a new pick while unarmed does not.
  const bool armed_changed = shown.armed ? (!next.armed || next.picked != shown.picked) : next.armed;
  const bool same = shown.state == next.state && shown.info == next.info && shown.values == next.values &&
                    shown.tab == next.tab && shown.x == next.x && shown.mode == next.mode && !armed_changed;
  if (same) return;
  shown = next;
  draw(world, next.x, *pets, shown);
}

}  // namespace orv::pet
