// The Guardsman's, the Senior's and the Tulvarach windows, drawn from Siege in immediate mode.
#include "canvas/canvas.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/interaction.hpp"
#include "guild_core/guild.hpp"
#include "inventory/inventory.hpp"
#include "item_info/game_text.hpp"
#include "npc/window_art.hpp"
#include "siege/siege.hpp"
#include "siege_war/guild_lookups.hpp"
#include "ui/components.hpp"
#include "ui/painter.hpp"
#include "ui/panes.hpp"

#include <cmath>
#include <tuple>

namespace orv::siege {
namespace {

using item_info::game_text;
using item_info::game_text_fmt;

constexpr engine::Color kWhite = engine::colors::white;
constexpr engine::Color kTitle = ui::rgb255(255, 200, 0);
constexpr engine::Color kGrey = ui::rgb255(130, 130, 130);
constexpr engine::Color kTabGrey = ui::rgb255(181, 181, 181);
constexpr engine::Color kUnaffordable = ui::rgb255(255, 80, 80);
constexpr engine::Color kDefenders = ui::rgb255(120, 170, 255);
constexpr engine::Color kAttackers = ui::rgb255(255, 150, 120);
constexpr float kW = 190.0f;
// Offsets from the corner of the map picture, which senior() draws at x + 15, y 73: the first
// gate's button lands at x + 97, y 108. The position in the array is also the index into Siege's
// gate list, so the order matters; the statue points work the same way.
constexpr std::array<std::pair<float, float>, 6> kGatePoints{{{82, 35}, {64, 83}, {100, 83}, {48, 135}, {82, 135}, {116, 135}}};
constexpr std::array<std::pair<float, float>, 4> kStatuePoints{{{82, 20}, {82, 65}, {64, 110}, {100, 110}}};
// Defence by improvement level, 0 to 3. defence_of reads both tables and clamps the level to the
// last entry, so they must keep the same length.
constexpr std::array<std::uint32_t, 4> kGateDefence{100, 180, 300, 520};
constexpr std::array<std::uint32_t, 4> kStatueDefence{80, 180, 340, 550};

// What each drawing helper needs: the painter of the current pane and the pane's left edge. Only x
// is relative to the window; the y values below are canvas positions. It borrows the painter, so
// it must not outlive the loop pass that made it.
struct Ctx {
  ui::Painter& p;
  float x;
};

// The text box is wider than the window, so long lines may overhang evenly: it starts 25 to the
// left and is 240 wide, which puts its middle at x + 95, half of kW.
void centred(Ctx& c, std::string text, float y, engine::Color colour = kWhite) {
  c.p.plain_text(std::move(text), {c.x - 25.0f, y, 240.0f}, colour, ui::Justify::Centre, 7);
}
void header(Ctx& c, std::string text, float y) { c.p.text(std::move(text), {c.x, y, kW}, kWhite, ui::Justify::Centre, 7); }
void left(Ctx& c, std::string text, float dx, float y, float w, engine::Color colour = kWhite,
          ui::Justify j = ui::Justify::Left) {
  c.p.plain_text(std::move(text), {c.x + dx, y, w}, colour, j, 7);
}

// A 53 x 23 button carrying `ctl` while enabled; greyed and inert otherwise.
void siege_button(Ctx& c, std::string label, float dx, float y, const Ctl& ctl, bool enabled) {
  const engine::Entity node = npc::picture_button(c.p, "newui_btn_empty_very_small.OZT", {c.x + dx, y, 53.0f, 23.0f}, std::nullopt, 7);
  // Only an enabled button gets its control. A disabled one also loses its Interaction, so it
  // can't be pressed at all; the removal is pushed as a command because Ctx holds no world.
  if (enabled) c.p.commands.entity(node).insert(ctl);
  else c.p.commands.push([node](engine::World& w) { w.remove<engine::Interaction>(node); });
  c.p.plain_text(std::move(label), {c.x + dx, y + 6.0f, 53.0f}, enabled ? kWhite : kGrey, ui::Justify::Centre, 8);
}

// Two stacked buttons, the lower one 13 below the upper. Both are live whatever the value beside
// them is, so no limit is enforced here.
void siege_arrows(Ctx& c, float dx, float y, const Ctl& up, const Ctl& down) {
  const engine::Entity a = npc::picture_button(c.p, "newui_Bt_scroll_up.OZJ", {c.x + dx, y, 15.0f, 13.0f}, std::nullopt, 7);
  c.p.commands.entity(a).insert(up);
  const engine::Entity b = npc::picture_button(c.p, "newui_Bt_scroll_dn.OZJ", {c.x + dx, y + 13.0f, 15.0f, 13.0f}, std::nullopt, 7);
  c.p.commands.entity(b).insert(down);
}

// Draws three tabs side by side, 56 wide, at x + 12, 68 and 124. The picture holds the picked look
// in its upper 22 rows and the plain look below. `senior` decides which control a tab carries, so
// the two windows keep separate picks.
void tabs(Ctx& c, float y, const std::array<std::string, 3>& labels, std::uint8_t picked, bool senior) {
  for (std::uint8_t i = 0; i < 3; ++i) {
    const float tx = c.x + 12.0f + 56.0f * i;
    const bool on = picked == i;
    const ui::Source src{0.0f, on ? 0.0f : 22.0f, 56.0f, on ? 22.0f : 44.0f};
    const engine::Entity node = npc::picture_button(c.p, "newui_guild_tab04.OZT", {tx, y, 56.0f, 22.0f}, src, 7);
    if (senior) c.p.commands.entity(node).insert(Ctl{ctl::SeniorTab{i}});
    else c.p.commands.entity(node).insert(Ctl{ctl::GuardTab{i}});
    c.p.plain_text(labels[i], {tx - 4.0f, y + 6.0f, 64.0f}, on ? kWhite : kTabGrey, ui::Justify::Centre, 8);
  }
}

void frame(Ctx& c, std::uint32_t title) {
  npc::message_back(c.p, {c.x, 0.0f, kW, 429.0f}, "");
  c.p.text(game_text(title), {c.x, 12.0f, kW}, kTitle, ui::Justify::Centre, 6);
}

std::string date_fmt(std::uint32_t n, const Date& d) { return game_text_fmt(n, {d.year, d.month, d.day, d.hour, d.minute}); }

// The empty check matters: a guild without an alliance has an empty alliance name, which would
// otherwise equal an empty owner name and pass as ours.
bool is_our_guild_name(const std::optional<siege_war::OwnGuildEntry>& e, const std::string& name) {
  return e && !name.empty() && (name == e->guild || name == e->alliance);
}

// Draws nothing until a status has come. After that the siege state picks the content of each of
// the three tabs, while rank and registration decide which buttons appear. Without a Guild
// resource there is no entry, so the hero counts as no master and no guild as his own.
void guard(engine::World& world, Ctx& c, const Siege& s, float now) {
  if (!s.status) return;
  const Status& st = *s.status;
  const auto* guild = world.get_resource<guild::Guild>();
  const auto entry = guild ? siege_war::own_guild_entry(*guild) : std::nullopt;
  const bool master = entry && entry->rank == siege_war::kGuildMaster;
  const bool registered = s.registration && s.registration->registered;
  const MarkCount marks = count_siege_marks(world);
  frame(c, 1445);
  header(c, game_text_fmt(1446, {st.master}), 50.0f);
  header(c, game_text_fmt(1447, {st.owner}), 64.0f);
  // The middle tab is named after what it offers: text 1435 in state 1 and 1439 otherwise, the
  // same texts that label its Announce and RegisterMark buttons.
  tabs(c, 84.0f, {game_text(1448), game_text(st.state == 1 ? 1435 : 1439), game_text(1449)}, s.guard_tab, false);
  if (s.guard_tab == 0) {
    centred(c, date_fmt(1533, st.start), 125.0f);
    centred(c, date_fmt(1534, st.end), 139.0f);
    // The state texts follow each other, so state 3 shows text 1538. A state outside 1 to 9 falls
    // back to 1535.
    centred(c, game_text(st.state >= 1 && st.state <= 9 ? 1535 + st.state : 1535), 153.0f);
    if (st.state <= 6) {
      centred(c, game_text(1545), 188.0f);
      centred(c, date_fmt(1546, st.siege), 202.0f);
      // Counts down locally from the moment the status came. With 3725 seconds left and 60 passed,
      // 3665 remain, shown as 1, 1 and 5. The floor at 0 has to come before the cast, as a
      // negative value doesn't fit the unsigned type.
      const double left = std::max(0.0, std::floor(static_cast<double>(s.status_at) + st.left - now));
      const auto sec = static_cast<std::uint64_t>(left);
      centred(c, game_text_fmt(1421, {sec / 3600, (sec % 3600) / 60, sec % 60}), 237.0f);
    }
  } else if (s.guard_tab == 1) {
    if (st.state == 1) {
      if (master && !registered) {
        centred(c, game_text(1431), 125.0f);
        centred(c, game_text_fmt(1432, {200}), 141.0f);
        centred(c, game_text_fmt(1434, {20}), 155.0f);
        // The button is greyed when the castle's owner is the hero's own guild or alliance, so the
        // holders can't announce against themselves.
        siege_button(c, game_text(1435), 68.0f, 180.0f, ctl::Announce{}, !is_our_guild_name(entry, st.owner));
      } else {
        centred(c, game_text(master ? 1547 : 1320), 125.0f);
      }
    } else if (st.state == 3) {
      // Any member of a registered guild gets this part, not just the master. The first count
      // comes from the inventory and the second from the registration; the button needs at least
      // one mark found in the inventory.
      if (registered) {
        centred(c, game_text(1436), 125.0f);
        centred(c, game_text_fmt(1437, {marks.count}), 155.0f);
        centred(c, game_text_fmt(1438, {s.registration ? s.registration->marks : 0u}), 169.0f);
        siege_button(c, game_text(1439), 68.0f, 200.0f, ctl::RegisterMark{}, marks.first.has_value());
      } else {
        centred(c, game_text(1514), 125.0f);
      }
    } else if (st.state == 4) {
      header(c, game_text(1440), 125.0f);
      header(c, game_text(1441), 139.0f);
    } else {
      // State 2 gives 1537, the same as the 1535 + state rule used for 5 to 9. States 1, 3 and 4
      // were handled above, so what is left for 1535 is a state out of range.
      const std::uint32_t t = st.state == 2 ? 1537 : st.state >= 5 && st.state <= 9 ? 1535 + st.state : 1535;
      centred(c, game_text(t), 125.0f);
    }
  } else {
    if (st.state >= 1 && st.state <= 3) {
      left(c, game_text(182), 15.0f, 125.0f, 58.0f);
      left(c, game_text(1528), 73.0f, 125.0f, 40.0f);
      left(c, game_text(1529), 113.0f, 125.0f, 47.0f);
      left(c, game_text(1530), 160.0f, 125.0f, 25.0f);
      float y = 141.0f;
      // Lists only the hero's guild and the one his alliance is named after, but the last column
      // is the place in the full list: if they stand fourth and ninth, the rows read 4 and 9.
      // Filtering the list beforehand would lose that number.
      for (std::size_t i = 0; i < s.registered.size(); ++i) {
        const RegisteredGuild& g = s.registered[i];
        if (!entry || (g.name != entry->guild && g.name != entry->alliance)) continue;
        left(c, g.name, 15.0f, y, 58.0f);
        left(c, std::to_string(g.marks), 73.0f, y, 30.0f);
        left(c, game_text(g.giving_up ? 1531 : 1532), 113.0f, y, 50.0f);
        left(c, std::to_string(i + 1), 160.0f, y, 15.0f);
        y += 13.0f;
      }
      if (master && registered) {
        const engine::Entity b = npc::labelled_button(c.p, game_text(1549), {c.x + 41.0f, 355.0f, 108.0f}, 7);
        c.p.commands.entity(b).insert(Ctl{ctl::GiveUp{}});
      }
    } else if (st.state == 5 || st.state == 6) {
      if (s.sides && s.sides->result == 1) {
        left(c, game_text(182), 15.0f, 125.0f, 75.0f);
        left(c, game_text(1603), 90.0f, 125.0f, 55.0f);
        left(c, game_text(1604), 145.0f, 125.0f, 40.0f);
        float y = 141.0f;
        // Stops after 15 rows, the last at y 323, so a long list doesn't run down over the exit
        // button. Guilds beyond that are not shown.
        for (std::size_t i = 0; i < s.sides->guilds.size() && i < 15; ++i, y += 13.0f) {
          const SideGuild& g = s.sides->guilds[i];
          // Side 1 is drawn as defending; every other value takes the attackers' colour and text.
          left(c, g.name, 15.0f, y, 75.0f, g.side == 1 ? kDefenders : kAttackers);
          left(c, game_text(g.side == 1 ? 1606 : 1605), 90.0f, y, 60.0f);
          left(c, game_text(g.involved ? 1607 : 1608), 145.0f, y, 40.0f);
        }
      } else {
        centred(c, game_text(1609), 125.0f);
      }
    } else {
      // Only states 4, 7, 8 and 9 reach the sum, giving 1539, 1542, 1543 and 1544, since 5 and 6
      // have the list above.
      centred(c, game_text(st.state >= 4 && st.state <= 9 ? 1539 + (st.state - 4) : 1535), 125.0f);
    }
  }
  npc::exit_button(c.p, c.x, kGuardPane, 7);
}

// Any number but kGate reads the statue table. A level past 3 gives the value of level 3: 520 for
// a gate.
std::uint32_t defence_of(const Npc& n, std::uint32_t level) {
  const auto& t = n.number == kGate ? kGateDefence : kStatueDefence;
  return t[std::min<std::uint32_t>(level, 3)];
}

// Shows the picked gate or statue. A fallen one offers only the Buy button; a standing one shows
// its values, a Repair button that is live while life is missing, and one row per improvement.
void senior_entry(Ctx& c, const Npc& n) {
  const bool gate = n.number == kGate;
  if (!n.alive) {
    centred(c, game_text(gate ? 1551 : 1610), 250.0f);
    siege_button(c, game_text(1558), 68.0f, 270.0f, ctl::Buy{}, true);
    return;
  }
  left(c, game_text_fmt(1560, {n.hp, n.max}), 20.0f, 250.0f, 150.0f);
  left(c, game_text_fmt(1561, {defence_of(n, n.def)}), 20.0f, 264.0f, 150.0f);
  if (!gate) left(c, game_text_fmt(1562, {n.regen}), 20.0f, 278.0f, 150.0f);
  siege_button(c, game_text(1559), 120.0f, 268.0f, ctl::Repair{}, n.hp < n.max);
  c.p.text(game_text(1550), {c.x + 20.0f, 300.0f, 150.0f}, kWhite, ui::Justify::Left, 7);
  const auto& life = gate ? kGateLife : kStatueLife;
  // Pairs of improvement kind and text number, in the order shown. The kind goes both to
  // improve_level and into the button's control, so it must stay the kind and not the row index.
  // Kind 2 belongs to statues alone, like the regen line above.
  std::vector<std::pair<std::uint8_t, std::uint32_t>> rows{{3, 1563}, {1, 1564}};
  if (!gate) rows.push_back({2, 1565});
  float y = 316.0f;
  for (const auto& [kind, text] : rows) {
    // No level means there is nothing to improve: the row shows "-" and its button is greyed.
    // Otherwise the next level is used below, so a returned level must leave one more entry in the
    // life table.
    const auto level = improve_level(n, kind);
    std::string line = "-";
    if (level) {
      // Kind 2 keeps this 1. Kind 1 shows the step in defence: a gate going from level 0 to 1
      // gains 180 - 100 = 80.
      std::uint64_t gain = 1;
      // The gain is the next level's life less the present maximum. The min keeps the unsigned
      // subtraction from wrapping: with a next value of 1000, a maximum of 700 gives 300 and one
      // of 1200 gives 0.
      if (kind == 3) gain = life[*level + 1] - std::min<std::uint64_t>(n.max, life[*level + 1]);
      else if (kind == 1) gain = defence_of(n, *level + 1) - defence_of(n, *level);
      line = game_text_fmt(text, {gain});
    }
    left(c, line, 20.0f, y + 6.0f, 100.0f);
    siege_button(c, game_text(1550), 120.0f, y, ctl::Improve{kind}, level.has_value());
    y += 25.0f;
  }
}

void senior(engine::World& world, Ctx& c, const Siege& s) {
  frame(c, 1588);
  std::string statues = game_text(1590);
  // Keeps the first word only, to fit the tab. If there is no space, find returns npos and the
  // whole text stays.
  statues = statues.substr(0, statues.find(' '));
  tabs(c, 32.0f, {game_text(1589), statues, game_text(1591)}, s.senior_tab, true);
  // Tabs 0 and 1 share the map layout and differ in list, pick, points and pictures; any other
  // value shows the taxes.
  if (s.senior_tab <= 1) {
    const bool gates = s.senior_tab == 0;
    c.p.image_stretched("senatusmap.OZJ", {c.x + 15.0f, 73.0f, 160.0f, 165.0f}, 6);
    const std::vector<Npc>& list = gates ? s.gates : s.statues;
    const std::size_t pick = gates ? s.gate_pick : s.statue_pick;
    const std::size_t points = gates ? kGatePoints.size() : kStatuePoints.size();
    // Runs over the fixed points, not the list, so all buttons show even while the list is empty
    // or short. The bars are drawn only where an entry exists.
    for (std::size_t i = 0; i < points; ++i) {
      const auto [px, py] = gates ? kGatePoints[i] : kStatuePoints[i];
      const float bx = c.x + 15.0f + px, by = 73.0f + py;
      const std::string file = std::string(gates ? "gate_button" : "suho_button") + (i == pick ? "2.OZJ" : "1.OZJ");
      const engine::Entity node = npc::picture_button(c.p, file, {bx, by, 24.0f, 24.0f}, std::nullopt, 7);
      if (gates) c.p.commands.entity(node).insert(Ctl{ctl::Gate{i}});
      else c.p.commands.entity(node).insert(Ctl{ctl::Statue{i}});
      if (i >= list.size()) continue;
      const Npc& n = list[i];
      c.p.fill({bx, by - 8.0f, 24.0f, 3.0f}, kWhite, 8);
      // The bar is 24 wide at full life: 500 of 2000 gives 6. Testing max first avoids a division
      // by zero, and the min keeps the bar within its white backing.
      const float life = n.alive && n.max > 0 ? 24.0f * static_cast<float>(std::min(n.hp, n.max)) / static_cast<float>(n.max) : 0.0f;
      if (life > 0.0f) c.p.fill({bx, by - 8.0f, life, 3.0f}, ui::rgb255(255, 0, 0), 9);
      // 8 per level, so level 3 fills the whole 24 of the button's width.
      if (n.def > 0) c.p.fill({bx, by - 4.0f, 8.0f * static_cast<float>(n.def), 3.0f}, ui::rgb255(0, 255, 0), 8);
    }
    // The pick may point past the list, for instance before the entries have come, so it is
    // checked again here.
    if (pick < list.size()) senior_entry(c, list[pick]);
  } else {
    const std::uint8_t r1 = s.taxes ? s.taxes->rate1 : 0, r2 = s.taxes ? s.taxes->rate2 : 0;
    const std::uint64_t treasury = s.taxes ? s.taxes->treasury : 0;
    c.p.text(game_text(1572), {c.x + 20.0f, 63.0f, 150.0f}, kWhite, ui::Justify::Left, 7);
    left(c, game_text_fmt(1573, {r1, s.pending_rate1}), 14.0f, 79.0f, 160.0f);
    siege_arrows(c, 158.0f, 73.0f, ctl::Tax{1, 1}, ctl::Tax{1, -1});
    left(c, game_text_fmt(1574, {r2, s.pending_rate2}), 14.0f, 107.0f, 160.0f);
    siege_arrows(c, 158.0f, 101.0f, ctl::Tax{2, 1}, ctl::Tax{2, -1});
    // Live only while a pending rate differs from the one in force. With rates 2 and 1 and a
    // pending 3 and 1 it can be pressed; setting the 3 back to 2 greys it again.
    siege_button(c, game_text(1619), 120.0f, 133.0f, ctl::ApplyTax{}, s.pending_rate1 != r1 || s.pending_rate2 != r2);
    for (std::uint32_t i = 0; i < 9; ++i) {
      std::string line = game_text(1575 + i);
      // These texts are shown without formatting, so their doubled percent signs must be halved by
      // hand. The search goes on after the sign just written, so "%%%%" becomes "%%" and not "%".
      for (std::size_t at = line.find("%%"); at != std::string::npos; at = line.find("%%", at + 1)) line.replace(at, 2, "%");
      centred(c, line, 168.0f + 13.0f * static_cast<float>(i));
    }
    c.p.image("newui_item_money2.OZT", {c.x + 10.0f, 300.0f, 170.0f, 24.0f}, 6);
    left(c, with_thousands(treasury), 40.0f, 306.0f, 132.0f, kWhite, ui::Justify::Right);
    c.p.fill({c.x + 15.0f, 328.0f, 95.0f, 18.0f}, ui::rgb255(0, 0, 0, 153), 6);
    c.p.field_box("withdraw", {c.x + 18.0f, 331.0f, 90.0f, 14.0f}, 12, false, 7);
    // Depends on the treasury alone; the amount typed into the field is not looked at here.
    siege_button(c, game_text(236), 120.0f, 325.0f, ctl::Withdraw{}, treasury > 0);
    centred(c, game_text(1585), 352.0f);
    centred(c, game_text(1586), 364.0f);
    centred(c, game_text(1587), 376.0f);
  }
  (void)world;
  npc::exit_button(c.p, c.x, kSeniorPane, 7);
}

// The role picks the layout. Role 1 may enter only while the hunt is public, role 2 may always
// enter, and any other role gets the settings: the public switch, the fee and its limits.
void trials(engine::World& world, Ctx& c, const HuntInfo& h) {
  frame(c, 1596);
  const auto* stats = world.get_resource<canvas::Stats>();
  const std::uint32_t pelk = stats ? stats->pelk : 0;
  if (h.role == 1 && h.is_public) {
    // A price above the hero's pelk, taken as 0 without stats, only turns the line red. The Enter
    // button stays live.
    centred(c, game_text_fmt(1602, {with_thousands(h.price)}), 60.0f, pelk < h.price ? kUnaffordable : kWhite);
    centred(c, game_text(1633), 80.0f);
    centred(c, game_text(1634), 94.0f);
    siege_button(c, game_text(1593), 68.0f, 100.0f, ctl::Enter{}, true);
  } else if (h.role == 1) {
    centred(c, game_text(1627), 60.0f);
    centred(c, game_text(1629), 74.0f);
    centred(c, game_text(1630), 88.0f);
    centred(c, game_text(1631), 102.0f);
    siege_button(c, game_text(1593), 68.0f, 130.0f, ctl::Enter{}, false);
  } else if (h.role == 2) {
    centred(c, game_text(1634), 60.0f);
    siege_button(c, game_text(1593), 68.0f, 100.0f, ctl::Enter{}, true);
  } else {
    header(c, game_text(1597), 60.0f);
    centred(c, game_text(1624), 76.0f);
    centred(c, game_text(1625), 90.0f);
    const engine::Entity box = c.p.fill({c.x + 35.0f, 112.0f, 10.0f, 10.0f}, h.is_public ? ui::rgb255(255, 200, 0) : ui::rgb255(60, 60, 60), 7);
    // The box is a plain fill, so it needs a Button of its own to be pressed, unlike the picture
    // buttons, which take just a control.
    c.p.commands.entity(box).insert(engine::Button{}, Ctl{ctl::Public{}});
    left(c, game_text(1598), 50.0f, 111.0f, 120.0f);
    centred(c, game_text_fmt(1632, {with_thousands(h.price)}), 140.0f);
    header(c, game_text(1599), 165.0f);
    left(c, with_thousands(h.fee), 30.0f, 186.0f, 80.0f, kWhite, ui::Justify::Right);
    siege_arrows(c, 118.0f, 180.0f, ctl::Fee{1}, ctl::Fee{-1});
    // `fee` is the value being edited and `price` the one in force, shown further up; while they
    // are equal there is nothing to set.
    siege_button(c, game_text(1619), 68.0f, 220.0f, ctl::SetFee{}, h.fee != h.price);
    centred(c, game_text_fmt(1600, {with_thousands(h.max)}), 255.0f);
    centred(c, game_text_fmt(1618, {with_thousands(h.unit)}), 269.0f);
    siege_button(c, game_text(1593), 68.0f, 320.0f, ctl::Enter{}, true);
  }
  npc::exit_button(c.p, c.x, kTrialsPane, 7);
}

}  // namespace

// Redraws the three panes when the panes, the siege data or the inventory change, and once a
// second while the Guardsman's window is open, as its countdown moves with no data changing.
void draw_siege_windows(engine::World& world) {
  std::uint64_t& last_second = world.local<std::uint64_t>();
  const auto* time = world.get_resource<engine::Time>();
  const float now = time ? time->elapsed_secs : 0.0f;
  const auto second = static_cast<std::uint64_t>(now);
  const auto* panes = world.get_resource<ui::Panes>();
  const bool guard_open = panes && panes->is_open(kGuardPane);
  const bool changed = world.resource_changed<ui::Panes>() || world.resource_changed<Siege>() ||
                       world.resource_changed<inventory::Inventory>() || (guard_open && second != last_second);
  last_second = second;
  if (!changed || !panes) return;
  const Siege& s = world.resource<Siege>();
  const engine::text::FontId font = npc::bold_font(world);
  // begin comes before the test for a rectangle on purpose: starting a pane and drawing nothing is
  // what empties a window that was just closed. The Tulvarach pane likewise stays empty until
  // there is hunt data.
  for (std::string_view pane : {kGuardPane, kSeniorPane, kTrialsPane}) {
    ui::Painter p = ui::Painter::begin(world, font, pane);
    const auto rect = panes->rect_of(pane);
    if (!rect) continue;
    Ctx c{p, rect->x0};
    if (pane == kGuardPane) guard(world, c, s, now);
    else if (pane == kSeniorPane) senior(world, c, s);
    else if (s.hunt) trials(world, c, *s.hunt);
  }
}

}  // namespace orv::siege
