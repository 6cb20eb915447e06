/*
 * Carries a mix from the opening of its box to the server's answer. open_mix_box makes the side
 * window and clears the last outcome, send_combination sends the request and locks item clicks,
 * and apply_mix_answers sorts raw packets into tax, results and box lists. Mix and windows::Open
 * hold all the state between these calls. Answers to a request wait in mix.held until sparkle_left
 * has run out, and AnswerEffects gathers the notices, sounds and information boxes for the caller
 * to carry out. The other functions name recipes, measure results, build packets and read the box.
 */
#include "zaldrin/mix_flow.hpp"

#include "engine/log/log.hpp"
#include "item_info/game_text.hpp"
#include "inventory/item_desc.hpp"
#include "items/item_wire.hpp"
#include "orv/tables/data_statics.hpp"
#include "shell/content.hpp"
#include "windows_core/grid_geometry.hpp"
#include "zaldrin/box_eval.hpp"

#include <algorithm>
#include <map>

namespace orv::zaldrin {
namespace {

constexpr std::uint32_t kRefusalRed = 0xFF1E00;
constexpr std::uint32_t kSuccessBlue = 0x6496FF;

bool is_result(std::span<const std::uint8_t> p) { return p.size() >= 4 && p[0] == 0xC1 && p[2] == 0x86; }
bool is_tax(std::span<const std::uint8_t> p) {
  return p.size() >= 6 && p[0] == 0xC1 && p[2] == 0xB2 && p[3] == 0x1A && p[4] == 0x01;
}
bool is_box_list(std::span<const std::uint8_t> p) { return p.size() >= 5 && p[0] == 0xC2 && p[3] == 0x31; }

// Box lists of these types belong to the machine.
bool machine_list_type(const Mix& mix, std::uint8_t type) {
  // Types 3 and 5 are taken even when no box is open; another type needs an open machine with that
  // store id. With group 6 open, type 8 passes and type 7 does not.
  return type == 3 || type == 5 || (mix.open && type == mix_store_id(mix.group));
}

windows::WindowGrid* mix_grid(windows::Open& open) {
  if (!windows::side_is(open, "zaldrin") || open.side->grids.empty()) return nullptr;
  return &open.side->grids.front();
}

void play(AnswerEffects& out, std::string_view file, std::string_view reason) {
  out.sounds.push_back(play_mix_sound(file, reason));
}

std::string without_trailing_stops(std::string text) {
  while (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

// Ends the wait whatever the code is: the lock on item clicks goes and the old snapshot is
// dropped. The item in the packet is only logged; the box itself changes when its list reaches
// apply_box_list.
void apply_result(Mix& mix, windows::Open& open, std::span<const std::uint8_t> p, bool enhanced, AnswerEffects& out) {
  const std::uint8_t code = p[3];
  std::optional<items::Item> item;
  if (p.size() >= 9) item = items::parse_item(p.subspan(4));
  if (item) ORV_LOG(info, kMixLog, "mix: result {} item {}/{}+{}", code, item->group, item->index, item->level);
  else ORV_LOG(info, kMixLog, "mix: result {}", code);
  mix.waiting = false;
  open.click_blocking = false;
  // With result_shown set and no snapshot, the window hides its recipe lines until the next box
  // list fills the snapshot again.
  mix.snapshot.reset();
  switch (code) {
    case 0:
    case 1: {
      mix.result_shown = true;
      const bool success = code == 1;
      if (success) {
        play(out, "eMix.wav", "mix success");
        play(out, "eGem.wav", "mix success");
        mix.failed = false;
        if (enhanced) mix.sparkle_left = 1.2f;
      } else {
        mix.failed = true;
      }
      const std::uint32_t colour = success ? kSuccessBlue : kRefusalRed;
      if (mix.open && mix.group >= 5 && mix.group <= 7) {
        const std::string what = mix.group == 6 ? std::string("Restoring") : without_trailing_stops(item_info::game_text(2066));
        // Success reads 2113 in groups 5, 6 and 7, but a failure reads 2112 in group 7 and 2105 in
        // the other two.
        const std::uint32_t n = success ? 2113 : (mix.group == 7 ? 2112 : 2105);
        out.notices.emplace_back(item_info::game_text_fmt(n, {what}), colour);
      } else if (mix.group != 4) {
        out.notices.emplace_back(item_info::game_text(success ? 595 : 594), colour);
      }
      break;
    }
    // Codes 2, 11, 4 and 9 only tell the player something; unlike codes 0 and 1 and the default
    // branch, they do not set result_shown.
    case 2:
    case 11: out.notices.emplace_back(item_info::game_text(596), kRefusalRed); break;
    case 4: out.infos.push_back(item_info::game_text(649)); break;
    case 9: out.infos.push_back(item_info::game_text(689)); break;
    default:
      mix.result_shown = true;
      out.notices.emplace_back(item_info::game_text(601), kRefusalRed);
      break;
  }
}

// Replaces the box's contents with the list's and settles a result: the failure sounds and the
// snapshot belong here, because only the list tells what the mix left.
void apply_box_list(Mix& mix, windows::Open& open, std::span<const std::uint8_t> p, AnswerEffects& out) {
  const std::uint8_t type = p[4];
  std::map<std::uint8_t, items::Item> by_slot;
  if (p.size() >= 6) {
    std::size_t at = 6;
    for (std::uint8_t k = 0; k < p[5]; ++k) {
      // A slot byte and at least five record bytes must remain. Records vary in length: from at =
      // 6, a record of 5 bytes puts the next slot byte at 12.
      if (at + 1 + 5 > p.size()) break;
      const std::uint8_t slot = p[at];
      const auto rec = p.subspan(at + 1);
      const items::ItemRecordLen len = items::item_record_len(rec);
      if (!len.complete || !len.length) break;  // the records before the damage stay
      // A record that does not parse is passed over by its length; when a slot comes twice, the
      // later record wins.
      if (const auto item = items::parse_item(rec.first(*len.length))) by_slot.insert_or_assign(slot, *item);
      at += 1 + *len.length;
    }
  }
  ORV_LOG(info, kMixLog, "mix: box now holds {} items", by_slot.size());
  if (type == 5) {
    out.notices.emplace_back(item_info::game_text(1208), kRefusalRed);
    mix.result_shown = true;
  }
  if (mix.failed || type == 5) {
    play(out, "eMix.wav", "mix failed");
    play(out, "eBreak.wav", "mix failed");
  }
  mix.failed = false;
  // The snapshot is in slot order, as mix_box_items gives the box, so the window can compare the
  // two lists directly.
  if (mix.result_shown) {
    std::vector<items::Item> items;
    for (const auto& [slot, item] : by_slot) items.push_back(item);
    mix.snapshot = std::move(items);
  }
  if (windows::WindowGrid* grid = mix_grid(open)) grid->items = windows::SlotItems(by_slot.begin(), by_slot.end());
}

}  // namespace

std::string play_mix_sound(std::string_view file, std::string_view reason) {
  ORV_LOG(info, kMixLog, "zaldrin: sound {} ({})", file, reason);
  return "Sound/" + std::string(file);
}

std::vector<std::string> recipe_title(const MixRecipe& r, std::optional<std::int32_t> code,
                                      std::span<const std::uint8_t> add_options) {
  if (r.option_kind == 'C') {
    std::vector<std::string> lines;
    if (code && *code >= 0) {
      // A code is group * 512 + index: 6693 gives group 13 and index 37.
      const auto group = static_cast<std::uint8_t>(*code / 512);
      const auto index = static_cast<std::uint16_t>(*code % 512);
      const inventory::AddOption o = inventory::item_add_option(add_options, group, index);
      // Kinds 1 to 8 map to texts 2184 to 2191. Another kind adds no line, which leaves fewer than
      // two and leads to the fallback text.
      for (const auto& [kind, value] : {std::pair{o.kind1, o.value1}, std::pair{o.kind2, o.value2}})
        if (kind >= 1 && kind <= 8) lines.push_back(item_info::game_text_fmt(2183 + kind, {value}));
    }
    if (lines.size() != 2) return {item_info::game_text(2194)};
    return lines;
  }
  std::string out;
  for (std::uint32_t n : r.name_texts) {
    // A zero is a gap and is passed over, while a text the table lacks ends the title and keeps
    // the words before it.
    if (n == 0) continue;
    std::string t = item_info::game_text(n);
    if (t.empty()) break;  // the text table lacks it
    if (!out.empty()) out += ' ';
    out += t;
  }
  return {out};
}

std::vector<std::string> recipe_title(const MixRecipe& r, std::optional<std::int32_t> code) {
  return recipe_title(r, code, orv::tables::item_add_option_bytes());
}

std::string recipe_title_line(const MixRecipe& r, std::optional<std::int32_t> code) {
  std::string out;
  for (const std::string& line : recipe_title(r, code)) {
    if (!out.empty()) out += ' ';
    out += line;
  }
  return out;
}

std::pair<std::int32_t, std::int32_t> recipe_result_size(const MixRecipe& r, std::span<const items::Item> box) {
  const bool takes_box_item = r.kind == 3 || r.kind == 4 || r.kind == 22 || r.kind == 23;
  if (takes_box_item && !box.empty()) {
    std::pair<std::int32_t, std::int32_t> best{0, 0};
    // Starting at -1 lets even an item of area 0 be taken. With >=, a 2 x 2 item followed by a 1 x
    // 4 one gives (1, 4).
    std::int64_t best_area = -1;
    for (const items::Item& item : box) {
      const windows::CellSize s = windows::item_cell_size(item);
      const std::int64_t area = std::int64_t{s.w} * s.h;
      if (area >= best_area) best = {s.w, s.h}, best_area = area;
    }
    return best;
  }
  if (r.result_width <= 0 || r.result_height <= 0) return {0, 0};
  return {r.result_width, r.result_height};
}

bool bag_has_room_for(const std::map<std::uint8_t, items::Item>& inventory, std::uint8_t open_pages, std::int32_t w,
                      std::int32_t h) {
  // Each open page adds 32 slots after the bag, and pages beyond four are not counted. With none
  // open the last slot is kExpansionFirst - 1, with two it is kExpansionFirst + 63.
  const int last = windows::kExpansionFirst - 1 + 32 * std::min<int>(open_pages, 4);
  for (int slot = windows::kBagFirst; slot <= last; ++slot)
    if (windows::item_fits_at(inventory, static_cast<std::uint8_t>(slot), w, h)) return true;
  return false;
}

engine::Color mix_rgb(std::uint32_t c) {
  return engine::Color::linear_rgba(static_cast<float>(c >> 16 & 0xFF) / 255.0f, static_cast<float>(c >> 8 & 0xFF) / 255.0f,
                                    static_cast<float>(c & 0xFF) / 255.0f, 1.0f);
}

std::uint8_t mix_store_id(std::uint8_t group) {
  switch (group) {
    case 4: return 5;
    case 5: return 7;
    case 6: return 8;
    case 7: return 6;
    // Groups 0, 1 and 2 share store 3, so a choice among them can change the group without a new
    // box.
    default: return 3;
  }
}

// Clears the last outcome and the held item before the new box is used, so no old lock carries
// over. The tax, the held answers and the sparkle time are not touched.
void open_mix_box(windows::Open& open, Mix& mix, std::uint8_t group) {
  mix.open = true;
  mix.group = group;
  mix.waiting = false;
  mix.result_shown = false;
  mix.snapshot.reset();
  windows::SideWindow side;
  side.name = "zaldrin";
  if (open.talk) side.npc_name = open.talk->name;
  side.grids.push_back(*windows::make_window_grid(mix_store_id(group), 15.0f, 110.0f, 8, 4));
  open.side = std::move(side);
  open.inventory_open = true;
  open.held.held = false;
  open.pending.held = false;
  open.click_blocking = false;
  open.recovery_pending = false;
  ORV_LOG(info, kMixLog, "mix: window type {}", group);
}

std::vector<items::Item> mix_box_items(const windows::Open& open) {
  std::vector<items::Item> out;
  if (!windows::side_is(open, "zaldrin") || open.side->grids.empty()) return out;
  for (const auto& [slot, item] : open.side->grids.front().items) out.push_back(item);
  return out;
}

std::optional<std::uint8_t> pet_to_recover(const std::map<std::uint8_t, items::Item>& inventory) {
  for (std::uint8_t slot : {std::uint8_t{8}, std::uint8_t{1}}) {
    const auto it = inventory.find(slot);
    if (it != inventory.end() && it->second.group == 13 && (it->second.index == 4 || it->second.index == 5)) return slot;
  }
  return std::nullopt;
}

net::Packet pet_recovery_packet(std::uint8_t slot) { return {0xC1, 0x05, 0x34, slot, 0x00}; }

net::Packet combination_packet(std::uint8_t kind) { return {0xC1, 0x05, 0x86, kind, 0x00}; }

std::string gated_machine_list(std::string_view text, const std::vector<std::string>& content) {
  std::vector<std::string_view> parts;
  for (std::string_view rest = text;;) {
    const std::size_t cut = rest.find(", ");
    parts.push_back(rest.substr(0, cut));
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 2);
  }
  if (parts.size() != 3) return std::string(text);
  constexpr std::uint16_t kItems[3] = {37, 51, 53};
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // Parts are matched to items by position: with 13/51 off, "A, B, C" becomes "A, C". Testing
    // out instead of i keeps a separator from coming first.
    if (!shell::content_enabled_in(content, shell::item_content_tier(13, kItems[i]))) continue;
    if (!out.empty()) out += ", ";
    out += parts[i];
  }
  return out;
}

void send_combination(const MixTable& table, std::size_t recipe, Mix& mix, windows::Open& open,
                      const net::Server* server) {
  if (recipe >= table.size()) return;
  // A yes that comes after the box closed (the question was still up) or while a request is out
  // would lock item clicks with no box whose answer frees them, or mix the first request's box again.
  if (!mix.open || mix.waiting || !windows::side_is(open, "zaldrin")) return;
  const MixRecipe& r = table[recipe];
  ORV_LOG(info, kMixLog, "mix: request {} ({})", r.kind, recipe_title_line(r));
  if (server) net::send_packet(*server, combination_packet(r.kind));
  // apply_result takes back both flags. Until then a second request is refused and answers can be
  // held.
  mix.waiting = true;
  open.click_blocking = true;
  mix.sparkle_left = kRequestSparkles;
  mix.failed = false;
}

// Works in order of arrival, released answers first and this frame's packets after them. Tax
// applies at once, even during a wait; packets that are neither tax, result nor a list of this
// machine are ignored.
void apply_mix_answers(Mix& mix, windows::Open& open, std::span<const std::vector<std::uint8_t>> packets,
                       bool enhanced_effects, AnswerEffects& out) {
  if (mix.open && !windows::side_is(open, "zaldrin")) {
    mix.open = false;
    mix.waiting = false;
  }
  std::vector<std::vector<std::uint8_t>> todo;
  if (mix.sparkle_left <= 0.0f && !mix.held.empty()) {
    ORV_LOG(info, kMixLog, "mix: sparkles over, result shown");
    todo = std::move(mix.held);
    mix.held.clear();
  }
  todo.insert(todo.end(), packets.begin(), packets.end());
  for (const std::vector<std::uint8_t>& p : todo) {
    if (is_tax(p)) {
      mix.tax_percent = p[5];
      ORV_LOG(info, kMixLog, "mix: zaldrin tax {}%", mix.tax_percent);
      continue;
    }
    const bool result = is_result(p);
    const bool list = is_box_list(p) && machine_list_type(mix, p[4]);
    if (!result && !list) continue;
    // Only a wait holds answers. apply_result clears waiting, so a box list behind a released
    // result is applied in the same pass, and the 1.2 seconds of success sparkles hold nothing
    // back. Lists that come with no request out go straight to the box.
    if (mix.waiting && (mix.sparkle_left > 0.0f || !mix.held.empty())) {
      mix.held.push_back(p);
      ORV_LOG(info, kMixLog, "mix: answer held until the sparkles end ({:.1f}s)", mix.sparkle_left);
      continue;
    }
    if (result) apply_result(mix, open, p, enhanced_effects, out);
    else apply_box_list(mix, open, p, out);
  }
}

void reset_mix(Mix& mix) { mix = Mix{}; }

}  // namespace orv::zaldrin
