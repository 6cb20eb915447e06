/*
 * Asks the player for a whole number and acts on it, as a Pelk offer or as a store price. Opening
 * writes the Prompt resource, empties the text field and opens the pane. Drawing then moves the
 * focus, filters the text and rebuilds the picture when the prompt's kind or slot differs from the
 * last one drawn. A submit reads the field, sets the kind back to kNoBox and hands the number on.
 * The Prompt resource and the field's text are all that these steps share, so the kind has to be
 * right before drawing or submitting runs.
 */
#include "trade/number_prompt.hpp"

#include "canvas/canvas.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/input/input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "i18n/text_table.hpp"
#include "item_info/game_text.hpp"
#include "phone/phone.hpp"
#include "trade/components.hpp"
#include "trade/log_target.hpp"
#include "trade/packets.hpp"
#include "trade/picture_button.hpp"
#include "trade/shared.hpp"
#include "trade/store.hpp"
#include "trade_core/store_currency.hpp"
#include "ui/asks.hpp"
#include "ui/components.hpp"
#include "ui/fields.hpp"
#include "ui/painter.hpp"
#include "ui/panes.hpp"

#include <algorithm>

namespace orv::trade {
namespace {

constexpr std::string_view kPane = "trade_prompt";
constexpr std::string_view kField = "amount";

void prompt_button(ui::Painter& p, std::string_view file, float x, Btn btn) {
  p.commands.entity(picture_button(p, file, {x, 182, 54, 30}, {0, 0, 54, 30}, 42)).insert(btn);
}

void offer_pelk(engine::World& world, std::uint32_t n) {
  const auto* stats = world.get_resource<canvas::Stats>();
  const Trade& seen = world.resource<Trade>();
  // Pelk already in the box counts as available: with 100 carried and 50 in the box, 150 passes
  // and 151 gets the message instead. Without Stats the carried amount is taken as 0.
  if (!offer_fits(stats ? stats->pelk : 0, seen.our_pelk, n)) {
    world.init_resource<ui::Asks>();
    world.resource_mut<ui::Asks>().tell(std::string(item_info::game_text(423)));
    return;
  }
  Trade& trade = world.resource_mut<Trade>();
  const net::Server* server = world.get_resource<net::Server>();
  // Changing the amount withdraws our own accept first, both in the local flag and at the server,
  // so the accept does not stand for the new amount.
  if (trade.our_accept) {
    trade.our_accept = false;
    if (server) send_accept_off(*server);
  }
  // Only a change of an amount already in the box sets the six-second lock; with our_pelk at 0,
  // the time in accept_unlock_at stays as it was.
  if (trade.our_pelk != 0) trade.accept_unlock_at = game_clock(world) + 6.0f;
  ORV_LOG(info, kLog, "trade: pelk {}", n);
  // Holds the amount asked for, apart from our_pelk, which this function reads but does not
  // change.
  trade.offered_pelk = n;
  if (server) send_pelk_offer(*server, n);
}

}  // namespace

// Characters that are not digits are skipped rather than ending the number, so "1,250" reads as
// 1250.
std::optional<std::uint32_t> read_box_number(std::string_view text) {
  std::uint64_t value = 0;
  bool any = false;
  for (char c : text) {
    if (c < '0' || c > '9') continue;
    any = true;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    // Tested after each digit, so value is at most 4294967295 before the next multiplication and
    // the 64-bit sum cannot overflow. "4294967296" fails here on its last digit.
    if (value > 0xFFFFFFFFull) return std::nullopt;
  }
  if (!any) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

bool offer_fits(std::uint32_t carried, std::uint32_t in_box, std::uint32_t n) {
  return std::uint64_t{carried} + std::uint64_t{in_box} >= n;
}

void open_number_prompt(engine::World& world, std::uint8_t kind, std::uint8_t slot) {
  ORV_LOG(info, kLog, "trade: box {}", kind);
  world.resource_mut<Prompt>() = Prompt{true, kind, slot};
  world.init_resource<ui::Fields>();
  // Without this, the amount typed the last time could still stand in the field and be submitted
  // again.
  world.resource_mut<ui::Fields>().set(kPane, kField, "");
  world.init_resource<ui::Panes>();
  world.resource_mut<ui::Panes>().open(kPane, 205, 100, 230, 132);
}

void draw_number_prompt(engine::World& world) {
  const Prompt& prompt = world.resource<Prompt>();
  if (prompt.focus) {
    const auto* mouse = world.get_resource<engine::ButtonInput<engine::MouseButton>>();
    // The focus waits until the left button is up; with no mouse resource it moves at once. With
    // no box open it goes to the store title field instead, and no keyboard is asked for.
    if (!(mouse && mouse->pressed(engine::MouseButton::Left))) {
      world.resource_mut<Prompt>().focus = false;
      world.init_resource<ui::Fields>();
      world.resource_mut<ui::Fields>().focus =
          prompt.kind != kNoBox ? ui::FieldKey(kPane, kField) : ui::FieldKey("trade", "title");
      if (prompt.kind != kNoBox) phone::request_keyboard_up("a box asks for a number");
    }
  }
  if (const auto* fields = world.get_resource<ui::Fields>()) {
    const std::string_view text = fields->get(kPane, kField);
    // The text is written back only when something has to go, so "12a" becomes "12" and a field of
    // digits is left untouched.
    if (std::any_of(text.begin(), text.end(), [](char c) { return c < '0' || c > '9'; })) {
      std::string digits;
      std::copy_if(text.begin(), text.end(), std::back_inserter(digits), [](char c) { return c >= '0' && c <= '9'; });
      world.resource_mut<ui::Fields>().set(kPane, kField, std::move(digits));
    }
  }
  // Kept between calls. It is empty at first, so the first call gets past the comparison even with
  // no box open. The focus flag is not compared, so clearing it above causes no redraw.
  std::optional<Prompt>& drawn = world.local<std::optional<Prompt>>();
  const Prompt now = world.resource<Prompt>();
  if (drawn && drawn->kind == now.kind && drawn->slot == now.slot) return;
  drawn = now;
  const auto* bold = world.get_resource<canvas::BoldFont>();
  ui::Painter p = ui::Painter::begin(world, bold ? bold->font : engine::text::kDefaultFont, kPane);
  p.on_top = true;
  // A change to kNoBox is recorded and begins the pane's painter too, but adds nothing to it.
  if (now.kind == kNoBox) return;
  // The box takes the pointer, so a click on it never walks the hero.
  p.commands.entity(p.fill({205, 100, 230, 132}, engine::Color::linear_rgba(0, 0, 0, 0), 40)).insert(engine::Pickable{});
  p.image("newui_msgbox_back.OZJ", {205, 102, 222, 122}, 40);
  p.image("newui_msgbox_top.OZT", {205, 100, 230, 67}, 41);
  p.image("newui_msgbox_middle.OZT", {205, 167, 230, 15}, 41);
  p.image("newui_msgbox_bottom.OZT", {205, 182, 230, 50}, 41);
  p.plain_text(std::string(item_info::game_text(now.kind == kPriceBox ? 1129 : 422)), {205, 135, 230}, engine::colors::white,
               ui::Justify::Centre, 42);
  p.fill({285, 157, 70, 14}, engine::Color::linear_rgba(0.0f, 0.0f, 0.0f, 0.784f), 42);
  p.field_box(kField, {289, 158, 64, 12}, 10, false, 43);
  // The price box names the currency only when it is not Pelk, and only once Stats exists.
  if (now.kind == kPriceBox && world.get_resource<canvas::Stats>()) {
    const std::uint8_t currency = stores_currency_now(world);
    if (currency != kPelk) {
      const std::string label(i18n::tr(currency == kWyndrel ? "tooltip.wyndrel" : "tooltip.phyrrin"));
      ORV_LOG(info, kLog, "store: price box in {}", label);
      p.plain_text(label, {359, 158, 70}, ui::rgb255(255, 216.75f, 76.5f), ui::Justify::Left, 42);
    }
  }
  prompt_button(p, "newui_button_ok.OZT", 235, Btn::BoxOk);
  prompt_button(p, "newui_button_cancel.OZT", 350, Btn::BoxCancel);
}

void number_prompt_submit(engine::World& world) {
  bool submitted = false;
  // Several submits in one pass count as one, so the number is acted on once.
  for (const ui::Submit& s : world.read<ui::Submit>()) submitted |= s.pane == kPane && s.key == kField;
  if (!submitted) return;
  // A copy, because the resource's kind is reset below while the original kind and slot are still
  // needed.
  const Prompt prompt = world.resource<Prompt>();
  const auto* fields = world.get_resource<ui::Fields>();
  const auto n = read_box_number(fields ? fields->get(kPane, kField) : std::string_view());
  // No digits, a number out of range or 0 leaves the box open with its text. A number can only
  // have come from existing Fields, since the fallback text is empty, so they are fetched below
  // without a check.
  if (prompt.kind == kNoBox || !n || *n == 0) return;
  auto& f = world.resource_mut<ui::Fields>();
  f.texts.erase(ui::FieldKey(kPane, kField));
  if (f.focus && f.focus->first == kPane) f.focus.reset();
  // The box is closed before the number is used, so an offer that does not fit leaves just its
  // message, not the box as well.
  world.resource_mut<Prompt>().kind = kNoBox;
  if (auto* panes = world.get_resource_mut<ui::Panes>()) panes->close(kPane);
  if (prompt.kind == kPriceBox) accept_price(world, prompt.slot, *n);
  else offer_pelk(world, *n);
}

}  // namespace orv::trade
