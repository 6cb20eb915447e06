#include "duel/duel.hpp"

#include "canvas/canvas.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "item_info/game_text.hpp"
#include "screen/screen.hpp"
#include "ui/components.hpp"
#include "ui/painter.hpp"
#include "ui/panes.hpp"
#include "ui/window_env.hpp"

namespace orv::duel {
namespace {

constexpr const char* kLog = "orv_client::duel";

engine::text::FontId bold_font(engine::World& world) {
  const canvas::BoldFont* bold = world.get_resource<canvas::BoldFont>();
  return bold ? bold->font : engine::text::kDefaultFont;
}

void draw_result(engine::World& world, const std::optional<std::pair<std::string, std::string>>& result) {
  ui::Painter p = ui::Painter::begin(world, bold_font(world), "duel_result");
  if (!result) return;
  p.image("newui_msgbox_back.OZJ", {205, 72, 222, 212}, 40);
  p.image("newui_DuelWindow.OZT", {246, 85, 148, 138}, 41);
  p.image("newui_msgbox_top.OZT", {205, 70, 230, 67}, 42);
  for (float y : {137.0f, 152.0f, 167.0f, 182.0f, 197.0f, 212.0f, 227.0f})
    p.image("newui_msgbox_middle.OZT", {205, y, 230, 15}, 42);
  p.image("newui_msgbox_bottom.OZT", {205, 242, 230, 50}, 42);
  p.text(item_info::game_text(2694), {205, 170, 230}, ui::rgb255(255, 255, 0), ui::Justify::Centre, 43);
  p.plain_text(item_info::game_text_fmt(2695, {result->first}), {205, 190, 230}, engine::colors::white,
               ui::Justify::Centre, 43);
  p.plain_text(item_info::game_text_fmt(2696, {result->second}), {205, 205, 230}, engine::colors::white,
               ui::Justify::Centre, 43);
  if (auto ok = p.image_part("newui_button_ok.OZT", {293, 242, 54, 30}, {0, 0, 54, 30}, 43))
    p.commands.entity(*ok).insert(engine::Button{}, ui::Frames{54, 30}, OkButton{});
}

}  // namespace

std::string score_key(const Fight& f, bool small) {
  if (!f.score_shown) return {};
  // The unit separator cannot occur in a name, so two different states never share a key.
  std::string key = f.first + '\x1f' + f.second + '\x1f' + std::to_string(f.first_score) + '\x1f' +
                    std::to_string(f.second_score) + '\x1f' + (small ? "1" : "0");
  return key;
}

void ok_button(engine::World& world) {
  bool pressed = false;
  for (auto [e, ok, interaction] : world.query<const OkButton, const engine::Interaction>(engine::Changed<engine::Interaction>{}))
    pressed |= interaction == engine::Interaction::Pressed;
  if (pressed)
    if (ui::Panes* panes = world.get_resource_mut<ui::Panes>()) panes->close("duel_result");
  const Fight* fight = world.get_resource<Fight>();
  const ui::Panes* panes = world.get_resource<ui::Panes>();
  if (fight && fight->result && !(panes && panes->is_open("duel_result"))) {
    ORV_LOG(info, kLog, "duel: result box closed");
    world.resource_mut<Fight>().result.reset();
  }
}

void duel_result_box(engine::World& world) {
  using Result = std::optional<std::pair<std::string, std::string>>;
  Result& drawn = world.local<Result>();
  const Fight* fight = world.get_resource<Fight>();
  const Result now = fight ? fight->result : std::nullopt;
  if (now == drawn) return;
  drawn = now;
  draw_result(world, now);
}

void duel_score_box(engine::World& world) {
  std::string& drawn = world.local<std::string>();
  const Fight* fight = world.get_resource<Fight>();
  if (!fight) return;
  const auto window = ui::primary_window_metrics(world);
  const bool small = window && ui::small_touch(*window, ui::placement_env());
  std::string key = score_key(*fight, small);
  if (key == drawn) return;
  drawn = std::move(key);
  ui::Painter p = ui::Painter::begin(world, bold_font(world), "duel_score");
  if (!fight->score_shown) return;
  const float y0 = small ? 96.0f : 359.0f;
  const engine::Color blue = ui::rgb255(0, 150, 255), red = ui::rgb255(255, 25, 25);
  p.image("newui_Figure_ground.OZT", {509, y0, 131, 70}, 3);
  p.text(std::to_string(fight->first_score), {540, y0 + 27, 22}, blue, ui::Justify::Left, 4);
  p.text(fight->first, {564, y0 + 27, 74}, blue, ui::Justify::Left, 4);
  p.text(std::to_string(fight->second_score), {540, y0 + 50, 22}, red, ui::Justify::Left, 4);
  p.text(fight->second, {564, y0 + 50, 74}, red, ui::Justify::Left, 4);
}

void DuelPlugin::build(engine::App& app) {
  app.init_resource<Fight>();
  app.add_systems(engine::Update, {ok_button, duel_score_box, duel_result_box})
      .chain()
      .run_if(engine::in_state(screen::Screen::Playing));
}

}  // namespace orv::duel
