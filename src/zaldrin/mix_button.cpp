/*
 * Handles a press of the mix button: it evaluates the box, then either posts a refusal to the chat
 * or opens a question carrying the recipe's index. mix_button_system gathers the resources and the
 * box items, and press_mix_button decides from those alone. Nothing is mixed here; a passed check
 * ends with the question.
 */
#include "zaldrin/mix_button.hpp"

#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "inventory/inventory.hpp"
#include "item_info/game_text.hpp"
#include "ui/asks.hpp"
#include "windows_core/ask.hpp"
#include "zaldrin/box_eval.hpp"

namespace orv::zaldrin {

// The checks run in a fixed order and the first to fail supplies the text: recipe, pelk, level,
// then bag room. out.recipe is set only when all pass.
MixPress press_mix_button(const MixTable& table, const Mix& mix, std::span<const items::Item> box, const MixHero& hero) {
  MixPress out;
  const MixEval eval = evaluate_mix_box_with_charm(table, mix.group, box);
  if (!eval.found) {
    ORV_LOG(info, kMixLog, "mix: button, no recipe in the box");
    out.refusal = MixRefusal::NoRecipe;
    out.text = item_info::game_text_fmt(580, {item_info::game_text(591)});
    return out;
  }
  const MixRecipe& r = table[eval.recipe];
  // The same 64-bit sum the window's cost line shows, so the two never disagree.
  if (mix_total_cost(eval.cost, mix.tax_percent) > hero.pelk) {
    out.refusal = MixRefusal::Pelk;
    out.text = item_info::game_text(596);
    return out;
  }
  if (r.required_level > hero.level) {
    out.refusal = MixRefusal::Level;
    out.text = item_info::game_text_fmt(2347, {r.required_level, recipe_title_line(r, eval.first_code)});
    return out;
  }
  const auto [w, h] = recipe_result_size(r, box);
  ORV_LOG(info, kMixLog, "mix: recipe {} wants a free {}x{} in the bag (mix.bmd {}x{})", r.kind, w, h, r.result_width,
          r.result_height);
  // A result width below 1 needs no bag space and skips the check. A null bag counts as having no
  // room.
  if (w >= 1 && !(hero.bag && bag_has_room_for(*hero.bag, hero.open_pages, w, h))) {
    out.refusal = MixRefusal::BagRoom;
    out.text = item_info::game_text(581);
    return out;
  }
  out.recipe = eval.recipe;
  out.text = recipe_title_line(r, eval.first_code) + "\n" + item_info::game_text(539);
  return out;
}

void mix_button_system(engine::World& world) {
  bool pressed = false;
  // The Changed filter lets a press through when the interaction changes, so holding the button
  // does not repeat it each frame.
  for (auto [e, button, state] : world.query<const MixButton, const engine::Interaction>(engine::Changed<engine::Interaction>{}))
    pressed |= state == engine::Interaction::Pressed;
  if (!pressed) return;
  const auto* mix = world.get_resource<Mix>();
  const auto* open = world.get_resource<windows::Open>();
  // While a mix is waiting or the box is closed, a press is dropped without a message.
  if (!mix || !open || mix->waiting || !mix->open) return;
  MixHero hero;
  if (const auto* stats = world.get_resource<canvas::Stats>()) hero.pelk = stats->pelk, hero.level = stats->level;
  if (const auto* inventory = world.get_resource<inventory::Inventory>())
    hero.bag = &inventory->items, hero.open_pages = inventory->open_extensions;
  const std::vector<items::Item> box = mix_box_items(*open);
  const MixPress press = press_mix_button(mix_table(), *mix, box, hero);
  if (press.refusal) {
    if (auto* chat = world.get_resource_mut<chat::ChatLog>())
      chat::post_notice(*chat, press.text, mix_rgb(kMixRefusalRgb));
    return;
  }
  // Without a refusal the recipe is set, so it can be dereferenced here.
  if (auto* asks = world.get_resource_mut<ui::Asks>())
    windows::open_ask(*asks, "zaldrin mix", static_cast<std::int32_t>(*press.recipe), press.text);
}

}  // namespace orv::zaldrin
