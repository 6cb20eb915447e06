// The tower event's panes: the gateway dialog, the time-and-count box and the fading result
// picture. Each is redrawn only when the summary of what it shows changes.
#include "canvas/on_top.hpp"
#include "canvas/text_metrics.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/image_node.hpp"
#include "hud/bar/bar_readouts.hpp"
#include "hud/hud_types.hpp"
#include "item_info/game_text.hpp"
#include "npc/window_art.hpp"
#include "ui/components.hpp"
#include "ui/painter.hpp"
#include "vhoskar/vhoskar.hpp"
#include "world/terrain/terrain_map.hpp"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <vector>

namespace orv::vhoskar {
namespace {

// The result picture's opacity, laid on its image once the node exists.
struct ResultPicture {
  float opacity = 1.0f;
};

// Runs at the start of draw_vhoskar_panes, so it works on nodes made in earlier calls. The
// picture's opacity waits in ResultPicture until its entity also has an ImageNode, then is copied
// onto the image's alpha.
void fade_result_picture(engine::World& world) {
  for (auto [e, picture, image] : world.query<const ResultPicture, engine::ImageNode>())
    if (image.color.a != picture.opacity) image.color.a = picture.opacity;
}

// The summary each pane was last drawn from; none means it was left empty. Whatever a pane shows
// has to be part of its summary, or a change of it would not reach the screen.
struct PaneKeys {
  std::optional<std::string> dialog, info, result;
};

struct Text {
  std::uint32_t title = 0;
  std::vector<std::string> body;
};

std::string fmt_text(std::uint32_t n, std::int64_t x) { return item_info::game_text_fmt(n, {x}); }

// The dialog's title and paragraphs by the gateway's state.
Text dialog_text(const Info& i) {
  using item_info::game_text;
  const std::uint8_t s = i.state, d = i.detail, u = i.users;
  // Seconds, turned into whole minutes or hours by integer division: 150 gives 2 minutes, 7199
  // gives 1 hour.
  const std::int64_t r = i.remain;
  switch (s) {
    case 1:
      if (d == 1) return {2158, {fmt_text(2159, r / 60), game_text(2160), game_text(2161)}};
      return {2158, {game_text(2162), game_text(2160), game_text(2161)}};
    case 2:
      // Fifteen users get text 2172 whatever the enter flag says. With 16 the flag decides: 2164
      // when entry is offered, 2172 when it is not.
      if (d == 1) return {2163, {game_text(u >= 15 && (!i.enter || u == 15) ? 2172 : 2164)}};
      if (d == 7 || d == 12) {
        // Below fifteen, the second line tells how many are still lacking: 11 users give 11 in the
        // first text and 4 in text 2167. Above fifteen only the title is left.
        if (u < 15) return {2163, {fmt_text(d == 7 ? 2165 : 2166, u), fmt_text(2167, 15 - u)}};
        if (u == 15) return {2163, {game_text(2168)}};
        return {2163, {}};
      }
      if (d >= 2 && d <= 6) return {2152, {fmt_text(2153, u), fmt_text(2154, u)}};
      if (d >= 8 && d <= 11) return {2152, {fmt_text(2153, u), fmt_text(2155, u)}};
      if (d >= 13 && d <= 16) return {2152, {fmt_text(2153, u), fmt_text(2156, u)}};
      if (d == 0 || d == 17 || d == 18) return {2152, {fmt_text(2153, u)}};
      return {2152, {}};
    case 3: return {2152, {fmt_text(2153, u), fmt_text(2157, u)}};
    case 4:
      if (d == 1 || d == 2) return {2149, {game_text(2150), fmt_text(2151, r / 3600)}};
      return {2174, {game_text(2160), game_text(2161)}};
    default: return {2170, {}};
  }
}

// Only a live button with a tag becomes a clickable node carrying its Btn. Otherwise the same
// picture is laid down as plain art, so a greyed button has nothing to press.
void button(ui::Painter& p, float x, std::uint32_t label, bool live, std::optional<Btn> tag) {
  const ui::Rect rect{x, 240.0f, 53.0f, 23.0f};
  const ui::Source src{0.0f, 0.0f, 53.0f, 23.0f};
  if (live && tag) {
    const engine::Entity node = npc::picture_button(p, "newui_btn_empty_very_small.OZT", rect, src, 43);
    p.commands.entity(node).insert(*tag);
  } else {
    p.image_part("newui_btn_empty_very_small.OZT", rect, src, 43);
  }
  const engine::Color colour = live ? engine::colors::white : ui::rgb255(100, 100, 100);
  p.plain_text(item_info::game_text(label), {x, 246.0f, 53.0f}, colour, ui::Justify::Centre, 44);
}

void draw_dialog(engine::World& world, const Info& info) {
  ui::Painter p = ui::Painter::begin(world, npc::bold_font(world), kDialogPane);
  p.on_top = true;
  p.image_stretched("newui_msgbox_back.OZJ", {205.0f, 22.0f, 222.0f, 257.0f}, 40);
  p.image("newui_msgbox_top.OZT", {205.0f, 20.0f, 230.0f, 67.0f}, 41);
  // Ten strips of 15 fill the frame from y 87 to 237, exactly where the bottom piece begins.
  for (int k = 0; k < 10; ++k) p.image("newui_msgbox_middle.OZT", {205.0f, 87.0f + 15.0f * k, 230.0f, 15.0f}, 41);
  p.image("newui_msgbox_bottom.OZT", {205.0f, 237.0f, 230.0f, 50.0f}, 41);

  const Text text = dialog_text(info);
  const std::vector<std::string> title =
      canvas::wrap_text(item_info::game_text(text.title), canvas::WrapFont::Bold, 210.0f);
  const std::size_t title_lines = std::min<std::size_t>(title.size(), 3);
  for (std::size_t k = 0; k < title_lines; ++k)
    p.text(title[k], {205.0f, 50.0f + 12.0f * k, 230.0f}, ui::rgb255(255, 176, 73), ui::Justify::Centre, 42);
  // The body starts below the title's drawn lines: two title lines at y 50 and 62 put the first
  // paragraph at 94.
  float y = 70.0f + 12.0f * static_cast<float>(title_lines);
  for (std::size_t n = 0; n < text.body.size(); ++n) {
    const std::vector<std::string> lines = canvas::wrap_text(text.body[n], canvas::WrapFont::Regular, 210.0f);
    const engine::Color colour = n == 0 ? ui::rgb255(145, 241, 97) : ui::rgb255(255, 238, 193);
    // A paragraph shows three lines at most and the rest is dropped. One line at y 94 puts the
    // next paragraph at 121, being 12 for the line and 15 for the gap.
    for (std::size_t k = 0; k < std::min<std::size_t>(lines.size(), 3); ++k) {
      p.plain_text(lines[k], {205.0f, y, 230.0f}, colour, ui::Justify::Centre, 42);
      y += 12.0f;
    }
    y += 15.0f;
  }
  button(p, 222.0f, 2148, true, Btn::Refresh);
  // Enter stays visible but grey when the server's record does not offer entry.
  button(p, 292.0f, 2147, info.enter, Btn::Enter);
  button(p, 362.0f, 388, true, Btn::Close);
}

}  // namespace

void draw_vhoskar_panes(engine::World& world) {
  fade_result_picture(world);
  // A copy, so the values hold still while the painters below change the world.
  const Vhoskar v = world.resource<Vhoskar>();
  const auto* map = world.get_resource<world::TerrainMap>();
  const bool on_tower = map != nullptr && map->record.map == kTowerMap;
  const float now = world.resource<engine::Time>().elapsed_secs;
  PaneKeys& keys = world.local<PaneKeys>();

  // The summary includes the remaining seconds, so a refreshed record with a new time redraws the
  // dialog. Unlike the other two panes, this one is not tied to the tower map.
  const std::optional<std::string> dialog = v.info ? std::optional(debug_form(*v.info)) : std::nullopt;
  if (dialog != keys.dialog) {
    keys.dialog = dialog;
    if (v.info) {
      draw_dialog(world, *v.info);
    } else {
      // A begin with nothing painted after it leaves the pane empty.
      ui::Painter::begin(world, npc::bold_font(world), kDialogPane);
    }
  }

  std::optional<std::string> info;
  std::int64_t minutes = 0, seconds = 0;
  bool blink = false;
  if (v.info_box && on_tower) {
    // Whole seconds since the limit arrived. A limit of 125 received at 10.0 and read at 14.7 has
    // 4 gone and 121 left, shown as 2 and 01.
    const double gone = std::trunc(static_cast<double>(now) - static_cast<double>(v.time_limit_at));
    const double left = static_cast<double>(v.time_limit) - (std::isnan(gone) ? 0.0 : gone);
    // Capped before the cast, because a double too large for the integer type has no defined
    // result.
    const std::int64_t t = static_cast<std::int64_t>(std::min<double>(left, std::numeric_limits<std::int32_t>::max()));
    // Once the limit has run out both parts stay at zero: t of -65 would otherwise give -1 minute.
    minutes = std::max<std::int64_t>(t / 60, 0);
    seconds = t >= 0 ? t % 60 : 0;
    // Flips every half second: 10.2 gives 20, colon on; 10.7 gives 21, colon off. Being in the
    // summary, each flip also redraws the box.
    blink = static_cast<std::int64_t>(2.0f * now) % 2 == 0;
    info = fmt::format("{} {} {} {} {} {} {}", minutes, seconds, blink, v.players, v.monsters, v.state, v.detail);
  }
  if (info != keys.info) {
    keys.info = info;
    ui::Painter p = ui::Painter::begin(world, npc::bold_font(world), kInfoPane);
    if (info) {
      p.on_top = true;
      const engine::Color c = ui::rgb255(134, 134, 199);
      p.image("newui_Figure_vhoskr.OZT", {541.0f, 351.0f, 99.0f, 78.0f}, 3);
      p.plain_text(fmt_text(2180, v.players), {551.0f, 366.0f, 89.0f}, c, ui::Justify::Left, 4);
      // In these three phases text 2182 takes the place of the monster count, which is why state
      // and detail belong to the summary.
      const bool boss = v.state == 2 && (v.detail == 4 || v.detail == 9 || v.detail == 14);
      p.plain_text(boss ? item_info::game_text(2182) : fmt_text(2183, v.monsters), {551.0f, 386.0f, 89.0f}, c,
                   ui::Justify::Left, 4);
      if (blink) p.plain_text(":", {589.0f, 408.0f, 8.0f}, c, ui::Justify::Left, 4);
      // The time in the HUD's digit glyphs, kept with the pane's other nodes.
      const auto* sheets = world.get_resource<hud::Sheets>();
      const engine::Handle<engine::Image> digits = sheets ? sheets->images[1] : engine::Handle<engine::Image>{};
      // Minutes and seconds stand on either side of the colon at x 589. Both were clamped to zero
      // or more, so the unsigned cast keeps their value.
      for (const auto& [value, x] : {std::pair{minutes, 576.0f}, std::pair{seconds, 606.0f}})
        for (engine::Entity glyph : hud::layout_number_glyphs(world, digits, static_cast<std::uint32_t>(value), x, 406.0f, true))
          world.insert(glyph, ui::Part{kInfoPane}, canvas::OnTop{});
    }
  }

  std::optional<std::string> result;
  float alpha = 0.0f;
  if (v.result && on_tower) {
    // Opacity in twentieths, from 0.1 up to full after 3.6 seconds. After one second it is 0.35,
    // stored as 7. The rounding limits redraws to one per step, about every 0.2 seconds, instead
    // of one per frame.
    alpha = std::round(std::min((now - v.result_at) * 0.25f + 0.1f, 1.0f) * 20.0f);
    result = fmt::format("{} {}", *v.result, alpha);
  }
  if (result != keys.result) {
    keys.result = result;
    ui::Painter p = ui::Painter::begin(world, npc::bold_font(world), kResultPane);
    if (result) {
      p.on_top = true;
      // The opacity goes in as a component here and reaches the image through fade_result_picture
      // on a later call.
      if (auto node = p.image(*v.result ? "Success_vhoskr.OZT" : "Failure_vhoskr.OZT", {134.0f, 54.0f, 372.0f, 99.0f}, 2))
        p.commands.entity(*node).insert(ResultPicture{alpha / 20.0f});
    }
  }
}

}  // namespace orv::vhoskar
