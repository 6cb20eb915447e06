/*
 * Runs the soldier's and the Sollith window from packet to closing. An arriving packet puts its
 * state in Talk and opens a pane; drawing then compares a small view of that state with the one
 * last drawn. Presses of a button or the digit key become action numbers, which send a request or
 * store a refusal to show. Another step compares the panes with the talk on each run: a talk that
 * has ended closes the panes, and a closed pane ends the talk.
 */
#include "npc/soldier.hpp"

#include "canvas/canvas.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "i18n/text_table.hpp"
#include "inventory/inventory.hpp"
#include "item_info/game_text.hpp"
#include "menu/key_block.hpp"
#include "net/server.hpp"
#include "npc/choice.hpp"
#include "npc/log_target.hpp"
#include "npc/npc_dialogue.hpp"
#include "npc/talk.hpp"
#include "npc/talk_systems.hpp"
#include "npc/window_art.hpp"
#include "ui/asks.hpp"
#include "ui/components.hpp"
#include "ui/painter.hpp"
#include "ui/panes.hpp"
#include "windows_core/open.hpp"

#include <optional>
#include <string>
#include <vector>

namespace orv::npc {
namespace {

constexpr std::string_view kSoldier = "soldier";
constexpr std::string_view kSollith = "sollith";
const engine::Color kGold = engine::Color::srgb_u8(250, 223, 71);
const engine::Color kPurple = engine::Color::srgb_u8(214, 71, 250);

// Accepts any level; register_sollith adds its own test for level 0.
bool is_sollith(const items::Item& item) { return item.group == 14 && item.index == 21; }

std::uint32_t sollith_in_bag(const inventory::Inventory* inventory) {
  std::uint32_t n = 0;
  if (!inventory) return n;
  for (const auto& [slot, item] : inventory->items)
    if (slot >= windows::kBagFirst && slot <= windows::kExpansionLast && is_sollith(item)) ++n;
  return n;
}

// Empty when no talk is open.
std::string partner_name(const engine::World& world) {
  const auto* open = world.get_resource<windows::Open>();
  return open && open->talk ? open->talk->name : std::string();
}

// What the soldier window shows; it is redrawn when this changes.
struct SoldierView {
  // The left edge of the pane. As part of the comparison it makes a moved pane redraw.
  float x = 0.0f;
  std::string partner;
  std::optional<std::string> reply;
  friend bool operator==(const SoldierView&, const SoldierView&) = default;
};

// Both counts take part in the comparison, so a Sollith picked up or a new server count redraws
// the window.
struct SollithView {
  float x = 0.0f;
  std::string partner;
  std::uint32_t in_bag = 0;
  std::uint32_t registered = 0;
  friend bool operator==(const SollithView&, const SollithView&) = default;
};

void draw_soldier(engine::World& world, const SoldierView& v) {
  ui::Painter p = ui::Painter::begin(world, bold_font(world), kSoldier);
  const float x = v.x;
  message_back(p, {x, 0.0f, 190.0f, 429.0f}, v.partner);
  const SoldierWords words = soldier_words();
  float y = 50.0f;
  // Each line is 15 high from 50 down. Eight lines end at 170, just above the image at 181; the
  // options start at 203 however long the greeting is.
  for (const std::string& paragraph : words.greeting)
    for (const std::string& line : wrap_words(paragraph, 32)) {
      p.plain_text(line, {x + 12.0f, y, 166.0f}, engine::colors::white, ui::Justify::Left, 6);
      y += 15.0f;
    }
  p.image("newui_myquest_Line.OZT", {x + 1.0f, 181.0f, 188.0f, 21.0f}, 6);
  y = 203.0f;
  for (std::size_t n = 0; n < words.options.size(); ++n) {
    const std::vector<std::string> lines = wrap_words(std::to_string(n + 1) + ". " + words.options[n], 32);
    const float height = 15.0f * static_cast<float>(lines.size());
    // One transparent area covers all lines of an option, so a press on any of them counts. An
    // option wrapped to two lines gets an area 30 high.
    const engine::Entity area = p.fill({x + 11.0f, y, 168.0f, height}, engine::colors::transparent, 7);
    // Every option carries action 0, so each of them asks for the buff.
    p.commands.entity(area).insert(engine::Button{}, DialogButton{0}, Hilite{}, ui::Clicks{});
    for (std::size_t j = 0; j < lines.size(); ++j)
      p.plain_text(lines[j], {x + 13.0f, y + 4.0f + 15.0f * static_cast<float>(j), 160.0f}, engine::Color::srgb_u8(255, 230, 210),
                   ui::Justify::Left, 7);
    y += height;
  }
  // y now stands below the last option, which places the reply under however many there are.
  if (v.reply) {
    const std::vector<std::string> lines = wrap_words(*v.reply, 32);
    for (std::size_t j = 0; j < lines.size(); ++j)
      p.plain_text(lines[j], {x + 13.0f, y + 10.0f + 15.0f * static_cast<float>(j), 160.0f}, engine::Color::srgb_u8(100, 150, 255),
                   ui::Justify::Left, 7);
  }
  exit_button(p, x, kSoldier, 7);
}

void draw_sollith(engine::World& world, const SollithView& v) {
  ui::Painter p = ui::Painter::begin(world, bold_font(world), kSollith);
  const float x = v.x;
  // The title is left empty here because the partner's name is drawn separately below.
  message_back(p, {x, 0.0f, 190.0f, 429.0f}, "");
  const auto centred = [&](const std::string& text, float y, engine::Color colour, std::int32_t z) {
    p.plain_text(text, {x, y, 190.0f}, colour, ui::Justify::Centre, z);
  };
  centred(v.partner, 15.0f, engine::colors::white, 6);
  centred(item_info::game_text(700), 100.0f, engine::colors::white, 6);
  centred(item_info::game_text(701), 115.0f, engine::colors::white, 6);
  centred(item_info::game_text(702), 130.0f, engine::colors::white, 6);
  p.plain_text(item_info::game_text(245), {x + 20.0f, 180.0f, 170.0f}, kGold, ui::Justify::Left, 6);
  p.plain_text("    X    " + std::to_string(v.in_bag), {x + 5.0f, 202.0f, 190.0f}, engine::colors::white, ui::Justify::Centre, 6);
  p.plain_text(item_info::game_text(246), {x + 20.0f, 225.0f, 170.0f}, kGold, ui::Justify::Left, 6);
  p.plain_text("    X    " + std::to_string(v.registered), {x + 5.0f, 245.0f, 190.0f}, engine::colors::white,
               ui::Justify::Centre, 6);
  const engine::Entity reg = labelled_button(p, item_info::game_text(243), {x + 45.0f, 285.0f, 108.0f}, 7);
  // Action 1 is what soldier_buttons passes to register_sollith.
  p.commands.entity(reg).insert(DialogButton{1});
  centred(item_info::game_text(703), 350.0f, kPurple, 6);
  centred(item_info::game_text(704), 365.0f, kPurple, 6);
  exit_button(p, x, kSollith, 7);
}

// Levels 20 to 100 send the request; 19 and 101 are refused on the spot. Missing stats read as
// level 0 and so fall under the lower limit. A refusal keeps the window open and lands in Talk,
// where it changes the SoldierView and causes a redraw.
void ask_for_buff(engine::World& world) {
  const auto* stats = world.get_resource<canvas::Stats>();
  const std::uint16_t level = stats ? stats->level : std::uint16_t{0};
  std::optional<std::string> refusal;
  // Below level 20 the refusal is game text 1123; data without that text leaves the server to judge.
  if (level < 20) {
    if (std::string text = item_info::game_text_fmt(1123, {20}); !text.empty()) refusal = std::move(text);
  } else if (level > 100) refusal = std::string(i18n::tr("npc.you_re_strong_enough_on"));
  if (refusal) {
    // Logged before the move below, which would leave the text in an unspecified state.
    ORV_LOG(info, kLog, "npc: the Lunethe Soldier refuses level {} ({}), no F6 31", level, *refusal);
    world.resource_mut<Talk>().soldier_reply = std::move(refusal);
    return;
  }
  ORV_LOG(info, kLog, "npc: F6 31 (the Lunethe Soldier's buff)");
  if (const auto* server = world.get_resource<net::Server>()) net::send_packet(*server, net::Packet{0xC1, 0x04, 0xF6, 0x31});
  // Closing the pane also ends the talk: soldier_and_sollith_flows finds soldier_open set without
  // its pane on its next run.
  if (auto* panes = world.get_resource_mut<ui::Panes>()) panes->close(kSoldier);
}

// Sends one request per press, for the first level 0 Sollith met in the bag, and then stops. The
// bag itself is not changed here. With none to register, nothing is sent.
void register_sollith(engine::World& world) {
  const auto* inventory = world.get_resource<inventory::Inventory>();
  if (!inventory) return;
  for (const auto& [slot, item] : inventory->items) {
    if (slot < windows::kBagFirst || slot > windows::kExpansionLast || !is_sollith(item) || item.level != 0) continue;
    ORV_LOG(info, kLog, "npc: registering the Sollith in slot {}", slot);
    if (const auto* server = world.get_resource<net::Server>())
      net::send_packet(*server, net::Packet{0xC1, 0x05, 0x95, 0x00, slot});
    return;
  }
}

}  // namespace

void open_soldier_window(engine::World& world, std::span<const std::uint8_t> packet) {
  // Little-endian, so bytes 2C 01 read as 300. The number is used for the log alone; a packet too
  // short to hold it reads as 0 and still opens the window.
  const unsigned dialog = packet.size() >= 6 ? unsigned{packet[4]} | unsigned{packet[5]} << 8 : 0u;
  ORV_LOG(info, kLog, "npc: dialog {}", dialog);
  Talk& talk = world.resource_mut<Talk>();
  talk.soldier_open = true;
  // Drops the refusal of an earlier talk, which would otherwise show again in the new window.
  talk.soldier_reply.reset();
  if (auto* panes = world.get_resource_mut<ui::Panes>()) panes->open_right(kSoldier);
}

// Needs ten bytes, as the two counts fill bytes 4 to 9; a shorter packet is ignored. Bytes 05 00
// 00 00 from position 4 mean 5 registered.
void take_sollith_state(engine::World& world, std::span<const std::uint8_t> packet) {
  if (packet.size() < 10) return;
  const std::uint32_t registered = std::uint32_t{packet[4]} | std::uint32_t{packet[5]} << 8 | std::uint32_t{packet[6]} << 16 |
                                   std::uint32_t{packet[7]} << 24;
  const auto second = static_cast<std::uint16_t>(packet[8] | packet[9] << 8);
  ORV_LOG(info, kLog, "npc: sollith {}/{} (result {})", registered, second, packet[3]);
  world.resource_mut<Talk>().sollith = Talk::Sollith{registered, second};
  // Later packets refresh the counts of a pane that is already open, and the changed view redraws
  // it.
  if (auto* panes = world.get_resource_mut<ui::Panes>(); panes && !panes->is_open(kSollith)) panes->open_right(kSollith);
}

// The entry starts with the greeting's word number, followed by pairs of a word number and a
// second value. The result is empty when the entry is missing. A word number that is not in the
// table yields an empty text.
SoldierWords soldier_words() {
  SoldierWords words;
  const std::vector<std::int32_t>* entry = dialogue_entry(kSoldierDialogue);
  if (!entry || entry->empty()) return words;
  const auto text_of = [](std::int32_t number) { return dialogue_word(static_cast<std::uint32_t>(number)).value_or(""); };
  std::string greeting = (*entry)[0] != 0 ? text_of((*entry)[0]) : std::string();
  // Splits at each semicolon: "a;b" gives two paragraphs, "a;" gives "a" and an empty one, and an
  // empty greeting gives one empty paragraph.
  for (std::size_t at = 0;;) {
    const std::size_t cut = greeting.find(';', at);
    words.greeting.push_back(greeting.substr(at, cut == std::string::npos ? std::string::npos : cut - at));
    if (cut == std::string::npos) break;
    at = cut + 1;
  }
  // For {5, 7, 902, 9, 100} word 7 becomes an option and word 9 does not, since its second value
  // is not 902. The bound i + 1 keeps an incomplete last pair from being read.
  for (std::size_t i = 1; i + 1 < entry->size(); i += 2)
    if ((*entry)[i] != 0 && (*entry)[i + 1] == 902) words.options.push_back(text_of((*entry)[i]));
  return words;
}

void draw_talk_windows(engine::World& world) {
  struct Drawn {
    std::optional<SoldierView> soldier;
    std::optional<SollithView> sollith;
  };
  // Kept between runs. An empty optional stands for a window that is not drawn.
  Drawn& drawn = world.local<Drawn>();
  const auto* panes = world.get_resource<ui::Panes>();
  const auto* talk = world.get_resource<Talk>();
  std::optional<SoldierView> soldier;
  std::optional<SollithView> sollith;
  if (panes && talk) {
    if (const auto rect = panes->rect_of(kSoldier)) soldier = SoldierView{rect->x0, partner_name(world), talk->soldier_reply};
    // Needs the server's counts as well as the pane, so an open pane without them draws nothing.
    if (const auto rect = panes->rect_of(kSollith); rect && talk->sollith)
      sollith = SollithView{rect->x0, partner_name(world), sollith_in_bag(world.get_resource<inventory::Inventory>()),
                            talk->sollith->registered};
  }
  // Comparing optionals covers opening, closing and changed content in one test.
  if (soldier != drawn.soldier) {
    drawn.soldier = soldier;
    if (soldier) draw_soldier(world, *soldier);
    else ui::Painter::begin(world, bold_font(world), kSoldier);
  }
  if (sollith != drawn.sollith) {
    drawn.sollith = sollith;
    if (sollith) draw_sollith(world, *sollith);
    else ui::Painter::begin(world, bold_font(world), kSollith);
  }
}

// Runs before the Update systems and just records the pick; soldier_buttons acts on it later in
// the frame.
void soldier_key(engine::World& world) {
  const auto* talk = world.get_resource<Talk>();
  const auto* panes = world.get_resource<ui::Panes>();
  if (!talk || !talk->soldier_open || !panes || !panes->is_open(kSoldier) || menu::hot_keys_held(world)) return;
  auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>();
  if (!keys || !keys->just_pressed(engine::KeyCode::Digit1)) return;
  // Uses up the press so that later readers of digit keys do not react to it too.
  world.resource_mut<engine::ButtonInput<engine::KeyCode>>().clear_just_pressed(engine::KeyCode::Digit1);
  world.resource_mut<Talk>().soldier_pick = 1;
}

// Gathers the actions first and runs them after the query, because they change the world being
// iterated.
void soldier_buttons(engine::World& world) {
  std::vector<std::uint8_t> actions;
  if (const auto* talk = world.get_resource<Talk>(); talk && talk->soldier_pick) {
    // Cleared at once, so one key press asks once.
    world.resource_mut<Talk>().soldier_pick.reset();
    actions.push_back(0);
  }
  // The Changed filter lets a button that is held down count a single time.
  for (auto [e, button, state] : world.query<const DialogButton, const engine::Interaction>(engine::Changed<engine::Interaction>{}))
    if (state == engine::Interaction::Pressed) {
      actions.push_back(button.action);
      // The window may go under the press: held on, it stays the window's, not a walk.
      if (auto* asks = world.get_resource_mut<ui::Asks>()) asks->swallow = true;
    }
  for (std::uint8_t action : actions) {
    if (action == 0) ask_for_buff(world);
    else if (action == 1) register_sollith(world);
  }
}

void soldier_and_sollith_flows(engine::World& world) {
  const auto* talk = world.get_resource<Talk>();
  const auto* open = world.get_resource<windows::Open>();
  if (!talk || !open) return;
  const auto* panes = world.get_resource<ui::Panes>();
  // Missing Panes count as closed.
  const auto pane_open = [&](std::string_view name) { return panes && panes->is_open(name); };
  if (!open->talk) {
    // With neither window in use there is nothing to clean up, and the panes are left alone.
    if (!talk->soldier_open && !talk->sollith) return;
    if (auto* p = world.get_resource_mut<ui::Panes>()) {
      p->close(kSoldier);
      p->close(kSollith);
    }
    Talk& t = world.resource_mut<Talk>();
    t.soldier_open = false;
    t.sollith.reset();
    return;
  }
  // The talk is still open but the pane is gone, so the window was closed from this side and the
  // talk must end with it. The flag is cleared first, which keeps the next run from ending it
  // again.
  if (talk->soldier_open && !pane_open(kSoldier)) {
    world.resource_mut<Talk>().soldier_open = false;
    end_npc_talk(world.resource_mut<windows::Open>(), world.get_resource<net::Server>());
    return;
  }
  if (talk->sollith && !pane_open(kSollith)) {
    world.resource_mut<Talk>().sollith.reset();
    ORV_LOG(info, kLog, "npc: sollith window closed (C1 97)");
    if (const auto* server = world.get_resource<net::Server>()) net::send_packet(*server, net::Packet{0xC1, 0x03, 0x97});
    windows::Open& o = world.resource_mut<windows::Open>();
    // Removing the talk completes the close: the next run finds no talk and no window state, and
    // returns early.
    o.talk.reset();
    o.npc_class.reset();
  }
}

}  // namespace orv::npc
