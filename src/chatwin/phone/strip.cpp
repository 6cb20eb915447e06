/*
 * Builds and paints the chip strip of the phone sheet. strip_chips turns the views into sorted
 * chips, chip_positions lays them out with chip_width, and draw_chat_strip spawns the nodes,
 * asking chip_label for text that fits. Measuring and drawing share the same fixed sizes, so a
 * change to a margin or badge has to be made in both. The strip is redrawn only when the pane's
 * rectangle, the unit scale or ChatWin's strip_dirty flag calls for it. Sideways scrolling is left
 * out of the layout here: it belongs to the content node that carries Ride.
 */
#include "chatwin/phone/strip.hpp"

#include "canvas/canvas.hpp"
#include "chatwin/desktop/column.hpp"
#include "chatwin/desktop/draw_helpers.hpp"
#include "chatwin/desktop/text_fit.hpp"
#include "chatwin/phone/phone_draw.hpp"
#include "chatwin/phone/palette.hpp"
#include "chatwin/phone/phone_parts.hpp"
#include "chatwin/phone/sheet_place.hpp"
#include "engine/ui/interaction.hpp"
#include "shell/switches.hpp"
#include "ui/panes.hpp"

#include <algorithm>
#include <array>

namespace orv::chatwin {
namespace {


// The sort key for the chips; a lower number stands further left.
int rank(const ChatView& v) {
  const auto c = v.single_channel();
  if (c && is_global_channel(*c)) return 0;
  return v.is_thread() ? 1 : 2;
}

// Room kept at the chip's right end: the unread pill's width plus a gap of 6 (20, 26 or 32 in the
// drawing code), or 28 for a current thread's close mark. Thus 5 unread take 26, 42 take 32 and
// 150 take 38.
float badge_width(const Chip& chip, bool current) {
  if (current) return chip.thread ? 28.0f : 0.0f;
  if (chip.unread == 0) return 0.0f;
  return chip.unread <= 9 ? 26.0f : chip.unread <= 99 ? 32.0f : 38.0f;
}

canvas::WrapFont font_of(bool current) { return current ? canvas::WrapFont::Bold : canvas::WrapFont::Regular; }

// What the last drawing was based on; present is false while the pane has no rectangle.
struct StripKey {
  bool present = false;
  std::array<float, 4> rect{};
  float q = 0.0f;
};

}  // namespace

// Each chip carries its view's index, because after the sort its place in the list no longer tells
// which view it stands for.
std::vector<Chip> strip_chips(const ChatWin& win) {
  std::vector<Chip> chips;
  for (std::size_t i = 0; i < win.views.size(); ++i) {
    const ChatView& v = win.views[i];
    Chip c{v.label, i, several_channels_colour(), v.unread, v.is_thread()};
    // A thread's gold goes before the channel test; a view with no channel or several keeps the
    // shared colour set above.
    if (v.is_thread()) c.accent = kGold;
    else if (v.channels.size() == 1) c.accent = v.channels[0] <= 9 ? channel_colour(v.channels[0]) : engine::Color::srgb_u8(205, 220, 239);
    chips.push_back(std::move(c));
  }
  // The sort has to be stable, or views of equal rank would lose their order.
  std::stable_sort(chips.begin(), chips.end(), [&](const Chip& a, const Chip& b) { return rank(win.views[a.view]) < rank(win.views[b.view]); });
  return chips;
}

std::string chip_label(const Chip& chip, bool current) {
  // 134 is the widest chip, 176, less 28 on the left and 14 on the right. With a 26 wide badge the
  // label gets 108, and a longer one is cut so that the dots still fit in.
  const float room = 134.0f - badge_width(chip, current);
  if (width_at(chip.label, 15.0f, font_of(current)) <= room) return chip.label;
  return fit_text_at(chip.label, room - width_at("...", 15.0f, font_of(current)), 15.0f, font_of(current)) + "...";
}

// A label 100 wide without a badge makes a chip of 142; one of 150 would need 192 and is held to
// 176, where chip_label cuts the text.
float chip_width(const Chip& chip, bool current) {
  return std::min(176.0f, width_at(chip.label, 15.0f, font_of(current)) + 28.0f + 14.0f + badge_width(chip, current));
}

// current is a view index, not a place in chips. Widths of 100 and 80 put the first three chips at
// 12, 120 and 208.
std::vector<float> chip_positions(const std::vector<Chip>& chips, std::size_t current) {
  std::vector<float> xs;
  float x = 12.0f;
  for (const Chip& c : chips) {
    xs.push_back(x);
    x += chip_width(c, c.view == current) + 8.0f;
  }
  return xs;
}

void draw_chat_strip(engine::World& world) {
  if (!shell::switch_present("ORV_PHONE")) return;
  // Fills painted straight on the canvas multiply window pixels by Q; the nodes inside the strip
  // divide by g instead.
  const float Q = phone_units_per_pixel(world);
  const auto* panes = world.get_resource<ui::Panes>();
  const auto rect = panes ? panes->rect_of(kPane) : std::nullopt;
  StripKey& key = world.local<StripKey>();
  const std::array<float, 4> r = rect ? std::array<float, 4>{rect->x0, rect->y0, rect->x1, rect->y1} : std::array<float, 4>{};
  const bool same = key.present && rect && key.rect == r && key.q == Q;
  const bool dirty = world.resource<ChatWin>().strip_dirty;
  // With a rectangle the run ends if nothing changed. Without one, a single run still gets through
  // after the pane closes: it clears the key and begins the painter, then leaves with nothing
  // filled.
  if (rect ? (same && !dirty) : (!key.present && !dirty)) return;
  key = {rect.has_value(), r, Q};
  world.resource_mut<ChatWin>().strip_dirty = false;
  const auto* boldfont = world.get_resource<canvas::BoldFont>();
  const engine::text::FontId bold = boldfont ? boldfont->font : engine::text::kDefaultFont;
  ui::Painter p = ui::Painter::begin(world, engine::text::kDefaultFont, "chat_strip");
  if (!rect) return;
  const ChatWin& win = world.resource<ChatWin>();
  const float X = rect->x0, Y = rect->y0, W = rect->width();
  p.fill({X, Y, W, 56.0f * Q}, kPhoneBand, 5);
  p.fill({X, Y + 56.0f * Q - Q, W, Q}, kPhoneRule, 6);
  // The clipping area stays over the strip; the chips ride in a content node inside it, which
  // the sheet slides sideways by the chip scroll (a translated clipping area would take its clip
  // along, off the strip).
  const engine::Entity area = p.fill({X, Y, std::max(0.0f, W - 100.0f * Q), 56.0f * Q}, engine::colors::transparent, 6);
  engine::Entity chips_node;
  {
    engine::Node n;
    n.position_type = engine::PositionType::Absolute;
    n.overflow = engine::Overflow::clip();
    p.commands.entity(area).insert(n, engine::Pickable::ignore());
    engine::Node content;
    content.position_type = engine::PositionType::Absolute;
    content.left = content.top = engine::Val::px(0.0f);
    content.width = content.height = engine::Val::percent(100.0f);
    chips_node = p.commands.spawn(content, Ride{0, 0.0f}, engine::Pickable::ignore(), engine::ChildOf{area}).id();
  }
  // Q is 1 / (canvas scale x upright scale), so taking the canvas scale out again leaves the
  // upright scale: Q = 1 at a canvas scale of 0.5 gives 2.
  const float g = 1.0f / (Q * ui::primary_canvas_fit(world).scale);  // the upright scale
  const std::vector<Chip> chips = strip_chips(win);
  const std::vector<float> xs = chip_positions(chips, win.current);
  auto cmd = p.commands;
  for (std::size_t i = 0; i < chips.size(); ++i) {
    const Chip& c = chips[i];
    const bool current = c.view == win.current;
    const bool pressed = win.chip_pressed == c.view;
    const float x = xs[i], w = chip_width(c, current);
    engine::Color fill = kPhoneButton,
                  border = c.unread > 0 ? kPhoneBrass : kPhoneRule;
    // The pressed current chip is tested first, as either of the later branches would also match
    // it.
    if (current && pressed) fill = border = kPhoneBrass;
    else if (current) fill = border = kPhonePill;
    else if (pressed) fill = kPhoneButtonPressed, border = kPhoneBrass;
    engine::Node box;
    box.position_type = engine::PositionType::Absolute;
    box.left = engine::Val::px(x / g);
    box.top = engine::Val::px(10.0f / g);
    box.width = engine::Val::px(w / g);
    box.height = engine::Val::px(36.0f / g);
    box.border = engine::UiRect::all(engine::Val::px(1.0f));
    cmd.spawn(box, engine::BackgroundColor{fill}, engine::BorderColor::all(border), engine::BorderRadius::all(engine::Val::px(18.0f / g)),
              engine::ChildOf{chips_node});
    // Takes strip pixels and divides by g, so callers can use the same numbers as chip_positions.
    const auto spot = [&](float left, float top, float bw, float bh) {
      engine::Node n;
      n.position_type = engine::PositionType::Absolute;
      n.left = engine::Val::px(left / g);
      n.top = engine::Val::px(top / g);
      n.width = engine::Val::px(bw / g);
      n.height = engine::Val::px(bh / g);
      return n;
    };
    cmd.spawn(spot(x + 12.0f, 24.0f, 8.0f, 8.0f), engine::BackgroundColor{c.accent}, engine::BorderRadius::all(engine::Val::px(4.0f / g)),
              engine::ChildOf{chips_node});
    // The label's right limit, pulled in by the pill or the close mark below. The two exclude each
    // other, since one needs a chip that is not current and the other the current one.
    float right = x + w - 14.0f;
    if (!current && c.unread > 0) {
      const std::string count = c.unread < 100 ? std::to_string(c.unread) : "99+";
      const float pw = count.size() == 1 ? 20.0f : count.size() == 2 ? 26.0f : 32.0f;
      cmd.spawn(spot(x + w - 10.0f - pw, 18.0f, pw, 20.0f), engine::BackgroundColor{engine::Color::srgb_u8(214, 64, 48)},
                engine::BorderRadius::all(engine::Val::px(10.0f / g)), engine::ChildOf{chips_node});
      auto badge = cmd.spawn(spot(x + w - 10.0f - pw, 20.0f, pw, 16.0f), engine::Text{count},
                             engine::TextColor{engine::Color::srgb_u8(255, 255, 255)},
                             engine::TextLayout{engine::Justify::Center, engine::LineBreak::NoWrap}, engine::ChildOf{chips_node});
      child_text_font(badge, engine::text::kDefaultFont, 12.0f, Q, g);
      right -= pw + 6.0f;
    }
    if (current && c.thread) {
      // Two 12x2 bars turned opposite ways about the same centre, 19 from the chip's right edge,
      // form the cross.
      for (float deg : {45.0f, -45.0f}) {
        engine::UiTransform turn;
        turn.rotation = deg * 3.14159265f / 180.0f;
        cmd.spawn(spot(x + w - 25.0f, 27.0f, 12.0f, 2.0f), engine::BackgroundColor{kPhonePillText}, turn,
                  engine::ChildOf{chips_node});
      }
      right -= 28.0f;
    }
    const engine::Color colour = current ? kPhonePillText : c.unread > 0 ? engine::Color::srgb_u8(255, 255, 255) : kText;
    const bool use_bold = current || c.unread > 0;
    // The extra 4 gives the text slack beyond its measured width: a 100 wide label gets a 104 wide
    // node. The lower bound of 0 guards against a negative width.
    auto label = cmd.spawn(spot(x + 28.0f, 19.0f, std::max(0.0f, right + 4.0f - (x + 28.0f)), 18.0f), engine::Text{chip_label(c, current)},
                           engine::TextColor{colour}, engine::TextLayout{engine::Justify::Left, engine::LineBreak::NoWrap},
                           engine::ChildOf{chips_node});
    child_text_font(label, use_bold ? bold : engine::text::kDefaultFont, 15.0f, Q, g);
  }
  const float right = X + W;
  const std::array<std::pair<float, float>, 3> fades = {{{124.0f, 0.35f}, {116.0f, 0.65f}, {108.0f, 0.9f}}};
  // Three 8 px steps, from 124 to 100 before the right edge, thicken towards the solid end below,
  // so the chips fade out rather than stop at a hard cut. The height leaves the rule's last pixel
  // free.
  for (const auto& [off, alpha] : fades)
    p.fill({right - off * Q, Y, 8.0f * Q, 56.0f * Q - Q}, kPhoneBand.with_alpha(alpha), 7);
  p.fill({right - 100.0f * Q, Y, 100.0f * Q, 56.0f * Q - Q}, kPhoneBand, 7);
}

}  // namespace orv::chatwin
