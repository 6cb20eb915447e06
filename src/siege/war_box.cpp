// The siege message box in the middle of the screen, with the progress bar of its remaining time;
// it closes by itself once its time has passed.
#include "engine/core/time.hpp"
#include "npc/window_art.hpp"
#include "siege/war_systems.hpp"
#include "ui/painter.hpp"

#include <algorithm>
#include <cmath>

namespace orv::siege_war {

void draw_siege_box(engine::World& world) {
  using Drawn = std::optional<std::pair<float, long>>;
  Drawn& drawn = world.local<Drawn>();
  const auto* time = world.get_resource<engine::Time>();
  const float now = time ? time->elapsed_secs : 0.0f;
  const War& seen = world.resource<War>();
  // A millisecond of slack: a box moved back by its whole time must end in the frame it came.
  if (seen.message_box && now - seen.message_box->start >= seen.message_box->seconds - 0.001f)
    world.resource_mut<War>().message_box.reset();
  const std::optional<WarBox>& box = world.resource<War>().message_box;
  if (!box) {
    if (drawn) {
      drawn.reset();
      ui::Painter::begin(world, engine::text::kDefaultFont, "siege_box");
    }
    return;
  }
  const long tenths = static_cast<long>(std::floor((now - box->start) * 10.0f));
  if (drawn == Drawn{{box->start, tenths}}) return;
  drawn = Drawn{{box->start, tenths}};
  const WarBox b = *box;
  ui::Painter p = ui::Painter::begin(world, engine::text::kDefaultFont, "siege_box");
  const float m = static_cast<float>(std::max<int>(static_cast<int>(b.lines.size()) - 2, 0));
  p.image_stretched("newui_msgbox_back.OZJ", {205.0f, 102.0f, 222.0f, 107.0f + 15.0f * m}, 80);
  p.image("newui_msgbox_top.OZT", {205.0f, 100.0f, 230.0f, 67.0f}, 81);
  for (int i = 0; i < static_cast<int>(m); ++i) p.image("newui_msgbox_middle.OZT", {205.0f, 167.0f + 15.0f * i, 230.0f, 15.0f}, 81);
  p.image("newui_msgbox_bottom.OZT", {205.0f, 167.0f + 15.0f * m, 230.0f, 50.0f}, 81);
  for (std::size_t i = 0; i < b.lines.size(); ++i)
    p.text(b.lines[i], {205.0f, 135.0f + 16.0f * static_cast<float>(i), 230.0f}, engine::colors::white, ui::Justify::Centre, 82);
  p.image("Progress_Back.OZJ", {240.0f, 167.0f + 15.0f * m, 160.0f, 18.0f}, 82);
  const float f = std::clamp((now - b.start) / std::max(b.seconds, 0.1f), 0.0f, 1.0f);
  if (f > 0.0f) p.image_stretched("Progress.OZJ", {245.0f, 172.0f + 15.0f * m, 150.0f * f, 8.0f}, 83);
}

}  // namespace orv::siege_war
