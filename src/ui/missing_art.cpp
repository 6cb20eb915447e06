#include "ui/missing_art.hpp"

#include "canvas/canvas.hpp"
#include "canvas/text_metrics.hpp"
#include "engine/text/font_store.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "i18n/text_table.hpp"
#include "ui/art.hpp"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace orv::ui {
namespace {

constexpr float kLabelSize = 9.0f;  // canvas units, as every painter text

// The shared button pictures and the words their boxes carry.
constexpr std::array<std::pair<std::string_view, std::string_view>, 19> kButtonWords{{
    {"newui_button_ok.OZT", "windows.ok"},
    {"newui_button_cancel.OZT", "windows.cancel"},
    {"newui_exit_00.OZT", "windows.close"},
    {"newui_repair_00.OZT", "windows.repair"},
    {"newui_expansion_btn.OZT", "windows.expand"},
    {"newui_Bt_openshop.OZT", "windows.store"},
    {"newui_Bt_closeshop.OZT", "windows.close_store"},
    {"newui_Bt_money01.OZT", "windows.deposit"},
    {"newui_Bt_money02.OZT", "windows.withdraw"},
    {"newui_Bt_lock.OZT", "windows.unlock"},
    {"newui_Bt_lock02.OZT", "windows.lock"},
    {"newui_chainfo_btn_quest.OZT", "windows.quest"},
    {"newui_chainfo_btn_pet.OZT", "windows.pet"},
    {"newui_chainfo_btn_master.OZT", "windows.master"},
    {"newui_chainfo_btn_level.OZT", "+"},
    {"newui_Bt_scroll_up.OZJ", "^"},
    {"newui_Bt_scroll_dn.OZJ", "v"},
    {"InGameShop/ingame_Bt_page_L.OZT", "<"},
    {"InGameShop/ingame_Bt_page_R.OZT", ">"},
}};

}  // namespace

engine::Handle<engine::Image> interface_image(engine::World& world, std::string_view file) {
  const std::optional<ArtTexture> art = interface_art(world, file);
  return art ? art->image : engine::Handle<engine::Image>{};
}

engine::Color stand_in_button_fill(engine::Interaction state) {
  switch (state) {
    case engine::Interaction::Pressed: return engine::Color::linear_rgb(0.17f, 0.12f, 0.055f);
    case engine::Interaction::Hovered: return engine::Color::linear_rgb(0.115f, 0.082f, 0.044f);
    case engine::Interaction::None: break;
  }
  return engine::Color::linear_rgb(0.070f, 0.050f, 0.028f);
}

std::string stand_in_label(std::string_view file) {
  for (const auto& [name, word] : kButtonWords)
    if (name == file) return word.starts_with("windows.") ? std::string(i18n::tr(word)) : std::string(word);
  return {};
}

void stand_in_button(engine::Commands& commands, engine::Entity box, std::string label, float width) {
  engine::Node node;
  node.position_type = engine::PositionType::Absolute;
  node.border = engine::UiRect::all(engine::Val::px(1.0f));
  node.align_items = engine::AlignItems::Center;
  node.justify_content = engine::JustifyContent::Center;
  commands.entity(box).insert(std::move(node), engine::BackgroundColor{stand_in_button_fill(engine::Interaction::None)},
                              engine::BorderColor::all(kStandInEdge),
                              StandInButton{});
  if (label.empty()) return;
  const float natural = canvas::text_width(label, canvas::WrapFont::Regular) * kLabelSize / 10.0f;
  const float fit = natural > 0.0f ? std::min(1.0f, std::max(width - 3.0f, 1.0f) / natural) : 1.0f;
  engine::Node line;
  line.width = engine::Val::percent(100.0f);
  commands.spawn(std::move(line), engine::Text{std::move(label)},
                 engine::TextFont{engine::text::kDefaultFont, kLabelSize, engine::LineHeight::relative(1.0f), 400},
                 engine::TextColor{kStandInLabel}, engine::TextLayout{engine::Justify::Center, engine::LineBreak::NoWrap},
                 canvas::CanvasText{kLabelSize}, canvas::FontScale{fit}, engine::Pickable::ignore(), engine::ChildOf{box});
}

void light_stand_in_buttons(engine::World& world) {
  std::vector<std::pair<engine::Entity, engine::Color>> shades;
  for (auto [e, state] : world.query<const engine::Interaction>(engine::With<StandInButton>{}, engine::Changed<engine::Interaction>{}))
    shades.emplace_back(e, stand_in_button_fill(state));
  for (auto [e, colour] : shades) world.set_if_neq(e, engine::BackgroundColor{colour});
}

}  // namespace orv::ui
