/*
 * Builds plain bordered boxes that stand in for picture buttons, with a word on them and a fill
 * that follows the pointer. stand_in_label finds the word for a picture's file name,
 * stand_in_button dresses the box and adds the label, and light_stand_in_buttons recolours the box
 * when its Interaction changes. The three fills travel in the StandInButton component, so
 * recolouring needs nothing else from the look the box was built with.
 */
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
constexpr std::array<std::pair<std::string_view, std::string_view>, 22> kButtonWords{{
    {"newui_button_ok.OZT", "windows.ok"},
    {"newui_button_cancel.OZT", "windows.cancel"},
    {"newui_exit_00.OZT", "windows.close"},
    {"newui_button_close.OZT", "windows.close"},
    {"newui_Party_X.OZT", "x"},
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
    {"MacroUI/MacroUI_RangeMinus.OZT", "-"},
    {"newui_Bt_scroll_up.OZJ", "^"},
    {"newui_Bt_scroll_dn.OZJ", "v"},
    {"InGameShop/ingame_Bt_page_L.OZT", "<"},
    {"InGameShop/ingame_Bt_page_R.OZT", ">"},
}};

}  // namespace

engine::Handle<engine::Image> interface_image(engine::World& world, std::string_view file) {
  const std::optional<ArtTexture> art = interface_art(world, file);
  // Art that cannot be had gives a default handle, so the caller gets a value either way.
  return art ? art->image : engine::Handle<engine::Image>{};
}

namespace {

engine::Color fill_for(const StandInButton& fills, engine::Interaction state) {
  switch (state) {
    case engine::Interaction::Pressed: return fills.pressed;
    case engine::Interaction::Hovered: return fills.hovered;
    case engine::Interaction::None: break;
  }
  return fills.normal;
}

}  // namespace

engine::Color stand_in_button_fill(engine::Interaction state) {
  return fill_for({kStandInLook.normal, kStandInLook.hovered, kStandInLook.pressed}, state);
}

// The file name must match exactly. Words starting with "windows." are keys for the translation
// table and the rest are shown as they stand, so newui_Party_X.OZT gives "x". An unlisted file
// gives an empty string, for which stand_in_button spawns no label.
std::string stand_in_label(std::string_view file) {
  for (const auto& [name, word] : kButtonWords)
    if (name == file) return word.starts_with("windows.") ? std::string(i18n::tr(word)) : std::string(word);
  return {};
}

void stand_in_button(engine::Commands& commands, engine::Entity box, std::string label, float width,
                     const StandInLook& look, float text_scale) {
  engine::Node node;
  node.position_type = engine::PositionType::Absolute;
  node.border = engine::UiRect::all(engine::Val::px(1.0f));
  node.align_items = engine::AlignItems::Center;
  node.justify_content = engine::JustifyContent::Center;
  commands.entity(box).insert(std::move(node), engine::BackgroundColor{look.normal}, engine::BorderColor::all(look.edge),
                              StandInButton{look.normal, look.hovered, look.pressed});
  if (label.empty()) return;
  // Measured here because the label is moved into its Text below.
  const float natural = canvas::text_width(label, canvas::WrapFont::Regular) * kLabelSize / 10.0f * text_scale;
  // Shrinks a label that is too wide and never enlarges one: a natural width of 90 in a box 48
  // wide gives 45 / 90 = 0.5. The inner max keeps the room positive in a very narrow box, and a
  // natural width of zero skips the division.
  const float fit = text_scale * (natural > 0.0f ? std::min(1.0f, std::max(width - 3.0f, 1.0f) / natural) : 1.0f);
  engine::Node line;
  line.width = engine::Val::percent(100.0f);
  // NoWrap holds the label to one line, which is why its size has to be fitted to the box.
  commands.spawn(std::move(line), engine::Text{std::move(label)},
                 engine::TextFont{engine::text::kDefaultFont, kLabelSize, engine::LineHeight::relative(1.0f), 400},
                 engine::TextColor{look.label}, engine::TextLayout{engine::Justify::Center, engine::LineBreak::NoWrap},
                 canvas::CanvasText{kLabelSize}, canvas::FontScale{fit}, engine::Pickable::ignore(), engine::ChildOf{box});
}

void light_stand_in_buttons(engine::World& world) {
  // The new colours are gathered first and written after the query has ended.
  std::vector<std::pair<engine::Entity, engine::Color>> shades;
  for (auto [e, state, fills] : world.query<const engine::Interaction, const StandInButton>(engine::Changed<engine::Interaction>{}))
    shades.emplace_back(e, fill_for(fills, state));
  for (auto [e, colour] : shades) world.set_if_neq(e, engine::BackgroundColor{colour});
}

}  // namespace orv::ui
