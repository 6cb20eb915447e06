/*
 * Runs the box that asks how much pelk to deposit or withdraw. Vault's pending_action is the state
 * behind it: any value but kNoPelkAction means the box is wanted, and closing sets it back. On
 * each run vault_pelk_box gathers the answers, checks and sends the amount, closes the box if
 * needed, and lastly redraws if the action changed. Parsing, the limits and the packet are plain
 * functions that don't touch the world.
 */
#include "windows/panels/vault_pelk_box.hpp"

#include "canvas/canvas.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "item_info/game_text.hpp"
#include "npc/choice.hpp"
#include "ui/asks.hpp"
#include "ui/fields.hpp"
#include "ui/painter.hpp"
#include "ui/panes.hpp"
#include "windows_core/log_target.hpp"
#include "windows_core/open.hpp"
#include "windows_core/records.hpp"

#include <string>
#include <vector>

namespace orv::windows {
namespace {

// The pane and field names together are the key under which the box is drawn, its text read and
// its leftovers erased, so all of these must use the same pair.
constexpr std::string_view kPane = "vault pelk";
constexpr std::string_view kField = "amount";
constexpr std::uint64_t kCarryLimit = 2'000'000'000;

// An OK or Cancel button: its picture, or its labelled box where the picture is missing.
void pelk_button(ui::Painter& p, std::string_view file, float x, bool ok) {
  const engine::Entity e = p.picture_button(file, {x, 197.0f, 54.0f, 30.0f}, ui::Source{0.0f, 0.0f, 54.0f, 30.0f}, 42);
  p.commands.entity(e).insert(PelkAnswer{ok});
}

void draw_pelk_box(engine::World& world, std::uint8_t action) {
  const auto* bold = world.get_resource<canvas::BoldFont>();
  ui::Painter p = ui::Painter::begin(world, bold ? bold->font : engine::text::kDefaultFont, kPane);
  p.on_top = true;
  // Tested after begin, so a pass with no action still begins the pane but puts nothing on it.
  if (action == kNoPelkAction) return;
  p.image("newui_msgbox_back.OZJ", {205.0f, 102.0f, 222.0f, 137.0f}, 40);
  p.image("newui_msgbox_top.OZT", {205.0f, 100.0f, 230.0f, 67.0f}, 41);
  p.image("newui_msgbox_middle.OZT", {205.0f, 167.0f, 230.0f, 15.0f}, 41);
  p.image("newui_msgbox_middle.OZT", {205.0f, 182.0f, 230.0f, 15.0f}, 41);
  p.image("newui_msgbox_bottom.OZT", {205.0f, 197.0f, 230.0f, 50.0f}, 41);
  // At most two lines of the wrapped title are drawn; a third would run into the field and is
  // dropped.
  const std::vector<std::string> title = npc::wrap_words(item_info::game_text(action == kDepositPelk ? 420 : 421), 36);
  for (std::size_t i = 0; i < title.size() && i < 2; ++i)
    p.plain_text(title[i], {205.0f, i == 0 ? 130.0f : 146.0f, 230.0f}, engine::colors::white, ui::Justify::Centre, 42);
  p.fill({260.0f, 166.0f, 120.0f, 17.0f}, engine::Color::linear_rgba(0.0f, 0.0f, 0.0f, 0.7843137f), 42);
  p.field_box(kField, {264.0f, 168.0f, 112.0f, 14.0f}, 10, false, 43);
  pelk_button(p, "newui_button_ok.OZT", 235.0f, true);
  pelk_button(p, "newui_button_cancel.OZT", 350.0f, false);
}

// Erases the typed text and its caret as well as closing the pane, so the next box doesn't open
// with the last amount in it. Requires Vault to exist, which vault_pelk_box has checked.
void close_pelk_box(engine::World& world) {
  world.resource_mut<Vault>().pending_action = kNoPelkAction;
  if (auto* panes = world.get_resource_mut<ui::Panes>()) panes->close(kPane);
  if (auto* fields = world.get_resource_mut<ui::Fields>()) {
    const ui::FieldKeyLess::View key{kPane, kField};
    if (auto it = fields->texts.find(key); it != fields->texts.end()) fields->texts.erase(it);
    if (auto it = fields->carets.find(key); it != fields->carets.end()) fields->carets.erase(it);
    fields->focus.reset();
  }
}

}  // namespace

// A typed 0 and unreadable text both give 0, so the caller can treat 0 as no amount. " +1500 "
// gives 1500; "1 000", "++5" and "4294967296" give 0.
std::uint32_t parse_pelk_amount(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n"), last = text.find_last_not_of(" \t\r\n");
  if (first == std::string_view::npos) return 0;
  text = text.substr(first, last - first + 1);
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return 0;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    // Tested after every digit, so the value is at most 4294967295 before the next step and the
    // 64-bit product can't wrap however long the text is.
    if (value > 0xFFFFFFFFu) return 0;
  }
  return static_cast<std::uint32_t>(value);
}

// Both limits are inclusive. Carrying 1,999,999,000, a withdrawal of 1,000 passes and one of 1,001
// doesn't. A deposit is compared with the carried pelk alone, and in_vault isn't read.
bool pelk_move_allowed(bool deposit, std::uint32_t amount, std::uint32_t carried, std::uint32_t in_vault) {
  if (deposit) return amount <= carried;
  // Added in 64 bits: two 32-bit amounts can pass the limit without wrapping below it.
  return amount <= in_vault && std::uint64_t{carried} + amount <= kCarryLimit;
}

// An amount of 1500, 0x5DC, goes out as DC 05 00 00.
net::Packet pelk_move_packet(bool deposit, std::uint32_t amount) {
  return {0xC1,
          0x08,
          0x81,
          static_cast<std::uint8_t>(deposit ? 0 : 1),
          static_cast<std::uint8_t>(amount),
          static_cast<std::uint8_t>(amount >> 8),
          static_cast<std::uint8_t>(amount >> 16),
          static_cast<std::uint8_t>(amount >> 24)};
}

void vault_pelk_box(engine::World& world) {
  struct Drawn {
    std::uint8_t action = kNoPelkAction;
  };
  Drawn& drawn = world.local<Drawn>();
  const Vault* vault = world.get_resource<Vault>();
  if (!vault) return;

  // 1. OK, Enter in the field, or Cancel.
  bool confirm = false, cancel = false;
  // Answers are collected whether or not the box is open, but they take effect only under box_open
  // below. Submits from other panes are passed over.
  for (const ui::Submit& s : world.read<ui::Submit>())
    if (s.pane == kPane) confirm = true;
  for (auto [e, answer, state] : world.query<const PelkAnswer, const engine::Interaction>(engine::Changed<engine::Interaction>{})) {
    if (state != engine::Interaction::Pressed) continue;
    if (answer.ok) confirm = true;
    else cancel = true;
  }

  // 2. The box goes with the vault.
  const Open* open = world.get_resource<Open>();
  const ui::Panes* panes = world.get_resource<ui::Panes>();
  const bool box_open = vault->pending_action != kNoPelkAction;
  // A pending action whose pane isn't open counts as cancelled, so whoever sets pending_action has
  // to have the pane open before this runs.
  if (box_open && (!panes || !panes->is_open(kPane) || !open || !side_is(*open, "vault"))) cancel = true;

  // 3-5. The amount checked, sent or refused, and the box closed.
  if (box_open && confirm) {
    const ui::Fields* fields = world.get_resource<ui::Fields>();
    const std::uint32_t amount = fields ? parse_pelk_amount(fields->get(kPane, kField)) : 0;
    // With an amount of 0 nothing is sent or refused and the box stays open for another try,
    // unless it was also cancelled.
    if (amount != 0) {
      const bool deposit = vault->pending_action == kDepositPelk;
      const auto* stats = world.get_resource<canvas::Stats>();
      // Without Stats the hero counts as carrying nothing, so every deposit is refused.
      const std::uint32_t carried = stats ? stats->pelk : 0;
      const char* what = deposit ? "deposit" : "withdraw";
      if (pelk_move_allowed(deposit, amount, carried, vault->pelk)) {
        ORV_LOG(info, kLog, "vault: {} {}", what, amount);
        // Only the request goes out; neither the carried nor the stored pelk is changed here.
        if (const auto* server = world.get_resource<net::Server>()) net::send_packet(*server, pelk_move_packet(deposit, amount));
      } else {
        // Taken mutably so the change shows: the message box is drawn only when Asks changed.
        world.init_resource<ui::Asks>();
        world.resource_mut<ui::Asks>().tell(item_info::game_text(423));
      }
      // A sent and a refused amount both end the box, through the same path as Cancel.
      cancel = true;
    }
  }
  if (box_open && cancel) close_pelk_box(world);

  // 6. Drawn once per change of the pending action.
  const std::uint8_t action = world.resource<Vault>().pending_action;
  if (action == drawn.action) return;
  drawn.action = action;
  draw_pelk_box(world, action);
}

}  // namespace orv::windows
