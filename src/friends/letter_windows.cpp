/*
 * Paints the letter writing and letter reading panes from a Messenger it only reads, and spawns
 * the camera for the staff figure. Both draw functions place everything relative to the pane
 * rectangle they are given, so moving or resizing the pane moves the contents with it. Clicks
 * change nothing here: buttons and show boxes carry an ActKind for other code to carry out. Within
 * a window the z values climb from click areas through backgrounds and edges to text, and new
 * elements should keep that order.
 */
#include "friends/letter_windows.hpp"

#include "canvas/canvas.hpp"
#include "friends/act.hpp"
#include "friends/packets.hpp"
#include "i18n/text_table.hpp"
#include "item_info/game_text.hpp"
#include "ui/widgets.hpp"

#include "engine/core/transform.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/visibility.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"

#include <algorithm>

namespace orv::friends {
namespace {

using item_info::game_text;

constexpr engine::Color kSlotBorder = ui::rgb255(120, 110, 90);
constexpr engine::Color kStillWith = ui::rgb255(70, 170, 60);
constexpr engine::Color kNoLongerWith = ui::rgb255(170, 50, 40);
constexpr engine::Color kQuestionMark = ui::rgb255(150, 80, 70);
// The fourth argument is alpha on the same 0 to 255 scale as the colours, so this black is 55
// percent opaque.
constexpr engine::Color kBoxBack = ui::rgb255(0, 0, 0, 0.55f * 255.0f);
constexpr engine::Color kPickHint = ui::rgb255(255, 210, 100);
constexpr engine::Color kStaffBack = ui::rgb255(0, 0, 0, 0.92f * 255.0f);
constexpr engine::Color kStaffBorder = ui::rgb255(120, 100, 50);

// The strips lie inside r, so a 30x30 box keeps 28x28 clear. The corners are painted twice, which
// would show with a translucent colour.
void border(ui::Painter& p, ui::Rect r, engine::Color colour, std::int32_t z) {
  p.fill({r.x, r.y, r.w, 1}, colour, z);
  p.fill({r.x, r.y + r.h - 1, r.w, 1}, colour, z);
  p.fill({r.x, r.y, 1, r.h}, colour, z);
  p.fill({r.x + r.w - 1, r.y, 1, r.h}, colour, z);
}

// The body text in a box that clips it: lines past the box's bottom are cut, not drawn over.
void clipped_text(ui::Painter& p, std::string text, ui::Rect box, engine::Color colour, std::int32_t z) {
  engine::Node clip;
  clip.position_type = engine::PositionType::Absolute;
  clip.overflow = engine::Overflow::clip();
  clip.flex_direction = engine::FlexDirection::Column;
  // The sizes are held at zero or above because the reading window subtracts fixed margins from
  // the pane: a 100 high pane with the items strip would give 100 - 27 - 52 - 39 = -18.
  const engine::Entity holder =
      p.spawn_node(canvas::Virt::from_rect(box.x, box.y, std::max(box.w, 0.0f), std::max(box.h, 0.0f)), z)
          .insert(std::move(clip))
          .id();
  engine::Node line;
  line.width = engine::Val::percent(100.0f);
  // Without this the layout could squeeze the text node to the holder's height; at its full height
  // the surplus runs past the bottom, where the holder clips it.
  line.flex_shrink = 0.0f;
  p.commands.spawn(std::move(line), engine::Text{std::move(text)},
                   engine::TextFont{engine::text::kDefaultFont, ui::kTextSize, engine::LineHeight::relative(1.0f), 400},
                   engine::TextColor{colour}, engine::TextLayout{engine::Justify::Left, engine::LineBreak::WordBoundary},
                   canvas::CanvasText{ui::kTextSize}, canvas::FontScale{0.8f}, engine::ChildOf{holder});
}

// Splits at the first space: "a b c" gives "a" here and "b c" from date_rest. With no space, find
// returns npos, so the whole string comes back here and date_rest is empty.
std::string date_day(std::string_view date) { return std::string(date.substr(0, date.find(' '))); }
std::string date_rest(std::string_view date) {
  const auto space = date.find(' ');
  return space == std::string_view::npos ? std::string() : std::string(date.substr(space + 1));
}

}  // namespace

ui::Rect show_box(ui::Rect r, std::size_t i, bool reading) {
  return {r.x + 8 + 34.0f * static_cast<float>(i), r.y + r.h - (reading ? 60.0f : 59.0f), 30, 30};
}

// Slots holding 12, nothing, 7 and 12 give 12, 7. The order is kept because show_slot_suffix
// writes the positions as they come.
std::vector<std::uint8_t> filled_positions(const Messenger& m) {
  std::vector<std::uint8_t> out;
  for (const auto& slot : m.show_slots)
    if (slot && std::ranges::find(out, slot->bag_slot) == out.end()) out.push_back(slot->bag_slot);
  return out;
}

ui::Rect staff_box(ui::Rect r) {
  // For a 370x182 pane at the origin this runs from (250, 38) to (364, 155), so 114x117. In a pane
  // under 65 high the bottom edge would lie above the top one; min and abs swap them so the height
  // never turns negative.
  const float ax = r.x + r.w - 120, bx = r.x + r.w - 6, ay = r.y + 38, by = r.y + r.h - 27;
  return {std::min(ax, bx), std::min(ay, by), std::abs(bx - ax), std::abs(by - ay)};
}

void draw_letter_write(ui::Painter& p, const Messenger& m, ui::Rect r) {
  const float x = r.x, y = r.y, w = r.w, h = r.h;
  window_title_buttons(p, r, item_info::game_text_fmt(1071, {1000}), 23, false);
  p.fill({x + 5, y + 21, w - 10, 29}, kBlack, 24);
  p.fill({x + 5, y + 35, w - 10, 1}, kEdge, 25);
  p.fill({x + 5, y + 50, w - 10, 1}, kEdge, 25);
  p.fill({x + 5, y + h - 24, w - 10, 19}, kBlack, 24);
  p.fill({x + 5, y + h - 24, w - 10, 1}, kEdge, 25);
  small_text(p, game_text(1000), {x + 8, y + 23, 45}, kBodyText, ui::Justify::Right, 26);
  small_text(p, game_text(1005), {x + 8, y + 38, 45}, kBodyText, ui::Justify::Right, 26);
  // The item positions travel inside the letter body, so their text is measured first and the body
  // field is handed only what is left of 999. build_letter_packet makes the same division; the two
  // must agree or typed text would be cut on sending.
  const std::size_t suffix = show_slot_suffix(filled_positions(m)).size();
  p.field_box("to", {x + 56, y + 23, 100, 12}, 10, false, 26);
  p.field_box("title", {x + 56, y + 38, w - 66, 12}, 59, false, 26);
  // Both numbers are unsigned, so the test stops 999 - suffix from wrapping to a huge limit.
  p.field_box("body", {x + 10, y + 54, w - 20, h - 132}, suffix >= 999 ? 0 : 999 - suffix, false, 26);
  p.fill({x + 5, y + h - 76, w - 10, 1}, kEdge, 25);
  // While a slot is armed the hint takes the place of the items line, and the loop below paints
  // that slot's box in the selection colour.
  if (m.armed_slot) {
    small_text(p, std::string(i18n::tr("friends.show_pick")), {x + 8, y + h - 73, w - 16}, kPickHint, ui::Justify::Left, 26);
  } else {
    small_text(p, i18n::fill_placeholders(i18n::tr("friends.show_items"), {{"n", std::to_string(kShowSlotCount)}}),
               {x + 8, y + h - 73, w - 16}, kBodyText, ui::Justify::Left, 26);
  }
  for (std::size_t i = 0; i < kShowSlotCount; ++i) {
    const ui::Rect box = show_box(r, i, false);
    p.fill(box, m.armed_slot == i ? kSelection : kBoxBack, 24);
    border(p, box, kSlotBorder, 25);
    // The slot index rides in the act, so the box order here must stay the order of show_slots.
    friends_hit_area(p, box, {ActKind::ShowSlot, static_cast<std::int64_t>(i), {}}, 23);
  }
  act_button(p, game_text(1001), {x + 17, y + h - 21, 50, 14}, {ActKind::SendLetter}, 23);
  act_button(p, game_text(1002), {x + 68, y + h - 21, 50, 14}, {ActKind::CloseWrite}, 23);
}

void draw_letter_read(ui::Painter& p, const Messenger& m, ui::Rect r) {
  // With no text there is no letter to read, and nothing is painted, not even the title bar.
  if (!m.shown_letter.text) return;
  const float x = r.x, y = r.y, w = r.w, h = r.h;
  static const Letter kUnknown{};
  const auto found = m.letters.find(m.shown_letter.id);
  const Letter& letter = found == m.letters.end() ? kUnknown : found->second;
  window_title_buttons(p, r, item_info::game_text_fmt(1054, {letter.title}), 16, false);
  p.fill({x + 5, y + 21, w - 10, 14}, kBlack, 17);
  p.fill({x + 5, y + 35, w - 10, 1}, kEdge, 18);
  small_text(p, item_info::game_text_fmt(1014, {letter.sender, date_day(letter.date), date_rest(letter.date)}),
             {x + 8, y + 23, w - 52}, kBodyText, ui::Justify::Left, 19);
  act_button(p, i18n::tr("wiki.letter_button"), {x + w - 41, y + 21, 34, 13}, {ActKind::LetterWiki}, 16);
  // Text and items arrive in separate packets, so the items may belong to another letter; the ids
  // must match before they are shown.
  const bool strip = m.shown_items.items && m.shown_items.letter == m.shown_letter.id;
  // 52 is exactly what size_letter_read adds for the strip, 234 against 182, so the body keeps its
  // height: 182 - 27 - 39 and 234 - 27 - 52 - 39 are both 116.
  const float s = strip ? 52.0f : 0.0f;
  float b = w - 16;
  if (letter.sender == kStaffSender) {
    const ui::Rect box = staff_box(r);
    p.fill(box, kStaffBack, 17);
    border(p, box, kStaffBorder, 18);
    // A staff pane is 120 wider than the usual 250, so the body width stays at 234 either way and
    // ends 8 short of the picture box.
    b -= 120;
  }
  clipped_text(p, *m.shown_letter.text, {x + 8, y + 39, b, h - 27 - s - 39}, kBodyText, 19);
  if (strip) {
    const std::vector<ShownItem>& items = *m.shown_items.items;
    p.fill({x + 5, y + h - 77, w - 10, 1}, kEdge, 18);
    const auto held = std::ranges::count_if(items, &ShownItem::still_with);
    small_text(p,
               i18n::fill_placeholders(i18n::tr("friends.shown_items"), {{"held", std::to_string(held)},
                                                                        {"n", std::to_string(items.size())},
                                                                        {"name", letter.sender}}),
               {x + 8, y + h - 74, w - 16}, kBodyText, ui::Justify::Left, 19);
    // The item count comes from the packet and may exceed the boxes; the surplus gets no box but
    // is still counted in the line above.
    for (std::size_t i = 0; i < items.size() && i < kShowSlotCount; ++i) {
      const ui::Rect box = show_box(r, i, true);
      p.fill(box, kBoxBack, 17);
      border(p, box, items[i].still_with ? kStillWith : kNoLongerWith, 18);
      if (!items[i].still_with) small_text(p, "?", {box.x, box.y + 9, 30}, kQuestionMark, ui::Justify::Centre, 19);
    }
  }
  p.fill({x + 5, y + h - 25, w - 10, 1}, kEdge, 18);
  p.fill({x + 5, y + h - 24, w - 10, 18}, kBlack, 17);
  act_button(p, game_text(1010), {x + 7, y + h - 21, 50, 14}, {ActKind::ReplyShown}, 16);
  act_button(p, game_text(1011), {x + 58, y + h - 21, 50, 14}, {ActKind::DeleteShown}, 16);
  act_button(p, game_text(1012), {x + 109, y + h - 21, 40, 14}, {ActKind::PrevLetter}, 16);
  act_button(p, game_text(1013), {x + 150, y + h - 21, 40, 14}, {ActKind::NextLetter}, 16);
  // The pane is named in the act and must match the name size_letter_read opens.
  act_button(p, game_text(1002), {x + 191, y + h - 21, 50, 14}, {ActKind::ClosePane, 0, "letter_read"}, 16);
}

// A second call would spawn a second camera, so one call per world is enough.
void spawn_staff_letter_camera(engine::World& world) {
  engine::PerspectiveProjection projection;
  projection.fov = 0.5323f;
  projection.aspect_ratio = 1.0f;
  projection.near = 20.0f;
  projection.far = 5000.0f;
  engine::Camera camera;
  camera.order = 110;  // over the on-top interface: the figure shows only while nothing covers its box
  camera.is_active = false;
  // Clearing would wipe the interface already drawn beneath this camera.
  camera.clear_color = engine::ClearColorConfig::none();
  world.spawn(engine::Camera3d{}, camera, engine::Projection::from(projection), engine::Transform{},
              engine::RenderLayers::layer(kStaffLayer), engine::OverlayCamera{}, StaffCamera{});
}

}  // namespace orv::friends
