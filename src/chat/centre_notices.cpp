/*
 * Keeps the centred notice lines in the Notices resource and mirrors them into a fixed set of UI
 * rows. push_wrapped_line appends to the queue and resets its idle time; tick_centre_notices lets
 * old lines scroll out and copies the queue into the rows that spawn_centre_rows must have made
 * before. split_in_two also serves the speech balloons, so a change to its limits alters both.
 */
#include "chat/centre_notices.hpp"

#include "canvas/canvas.hpp"
#include "chat/text_cuts.hpp"
#include "engine/core/time.hpp"
#include "engine/core/visibility.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv::chat {
namespace {

constexpr engine::Color centre_rgba(int r, int g, int b, int a) {
  return engine::Color::linear_rgba(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}
constexpr engine::Color kCentreText = centre_rgba(100, 255, 200, 255);
constexpr engine::Color kCentreHighlight = centre_rgba(255, 200, 80, 255);
constexpr engine::Color kCentreBack = centre_rgba(0, 0, 0, 128);
constexpr engine::Color kCentreNoBack = centre_rgba(0, 0, 0, 0);

}  // namespace

// From 20 characters on the result is exactly two pieces, which callers test by size. The cut is
// the first space at or after the middle, else the last one before it, else the middle itself.
// "the quick brown fox jumps" has 25 characters and its middle at 12; the next space is at 15,
// giving "the quick brown" and "fox jumps".
std::vector<std::string> split_in_two(std::string_view text) {
  const std::size_t chars = char_count(text);
  if (chars < 20) return {std::string(text)};
  // The middle is counted in characters and turned into a byte offset, so a hard cut does not
  // split a multi-byte character.
  const std::size_t middle = byte_after_chars(text, chars / 2);
  std::size_t cut = text.find(' ', middle);
  if (cut == std::string_view::npos) {
    cut = middle == 0 ? std::string_view::npos : text.rfind(' ', middle - 1);
    if (cut == std::string_view::npos) cut = middle;
  }
  return {std::string(trim_trailing_space(text.substr(0, cut))), std::string(trim_leading_space(text.substr(cut)))};
}

void push_wrapped_line(Notices& notices, std::string_view text, bool highlight) {
  std::vector<std::string> pieces;
  // A line is split once at most: 150 characters without spaces become two pieces of 75.
  if (char_count(text) >= 64) pieces = split_in_two(text);
  else pieces.emplace_back(text);
  for (std::string& piece : pieces) {
    // A full queue loses its oldest line for each piece pushed.
    if (notices.lines.size() >= kCentreLineCount) notices.lines.pop_front();
    notices.lines.push_back(CentreLine{std::move(piece), highlight});
  }
  notices.idle = 0.0f;
}

// Time runs in steps of 1/25 second, and ten steps make one blink: 0.2 s at 128, then 0.2 s at
// 255. At 1.5 s the step is 37, 37 % 10 is 7, so the result is 255.
std::uint8_t centre_blink_alpha(double elapsed) {
  const double scaled = elapsed * 25.0;
  std::uint64_t t = 0;
  // Converting NaN, a negative or a too large double to an unsigned integer is undefined in C++,
  // so these cases are settled before the cast.
  if (std::isnan(scaled) || scaled <= 0.0) t = 0;
  else if (scaled >= 18446744073709551615.0) t = std::numeric_limits<std::uint64_t>::max();
  else t = static_cast<std::uint64_t>(scaled);
  return t % 10 >= 5 ? 255 : 128;
}

void spawn_centre_rows(engine::World& world) {
  // A repeated call does nothing while rows exist.
  if (world.count<NoticeRow>() > 0) return;
  for (std::uint32_t i = 0; i < kCentreLineCount; ++i) {
    engine::Node n;
    n.position_type = engine::PositionType::Absolute;
    n.justify_content = engine::JustifyContent::Center;
    n.align_items = engine::AlignItems::Center;
    const float top = 300.0f + 13.0f * static_cast<float>(i);
    // Hidden until the HUD shows its parts in the world screen.
    const engine::Entity row = world.spawn(n, NoticeRow{i}, canvas::Virt{0.0f, top, 640.0f, top + 13.0f}, canvas::HudPart{},
                                           engine::GlobalZIndex{3}, engine::BackgroundColor{kCentreNoBack},
                                           engine::Visibility::Hidden, engine::Pickable::ignore());
    engine::TextFont font;
    font.font_size = 10.0f;
    world.spawn(engine::Node{}, engine::Text{}, font, engine::TextColor{kCentreHighlight}, engine::Pickable::ignore(),
                engine::ChildOf{row});
  }
}

void tick_centre_notices(engine::World& world) {
  Notices* notices = world.get_resource_mut<Notices>();
  if (notices == nullptr) return;
  const engine::Time* time = world.get_resource<engine::Time>();
  notices->idle += time ? time->delta_secs : 0.0f;
  const bool any_text = std::any_of(notices->lines.begin(), notices->lines.end(), [](const CentreLine& l) { return !l.text.empty(); });
  // Each idle period pushes one blank line, which resets idle and, in a full queue, moves the
  // oldest line out. This stops once only blank lines are left.
  if (notices->idle >= kCentreIdleSecs && any_text) push_wrapped_line(*notices, "", false);

  // A named string lets the conditional below yield a reference instead of copying the text every
  // frame.
  static const std::string kNoText;
  const std::uint8_t blink = centre_blink_alpha(time ? time->elapsed_secs_f64 : 0.0);
  std::vector<std::pair<engine::Entity, std::uint32_t>> rows;
  for (auto [e, row] : world.query<const NoticeRow>()) rows.emplace_back(e, row.index);
  for (const auto& [row, index] : rows) {
    // Row i shows line i, so the oldest line stands at the top; rows beyond the queue are blanked.
    const CentreLine* line = index < notices->lines.size() ? &notices->lines[index] : nullptr;
    const bool empty = line == nullptr || line->text.empty();
    world.set_if_neq(row, engine::BackgroundColor{empty ? kCentreNoBack : kCentreBack});
    const engine::Children* children = world.get<engine::Children>(row);
    if (children == nullptr) continue;
    const std::vector<engine::Entity> kids = children->entities;
    for (const engine::Entity t : kids) {
      const engine::Text* shown = world.get<engine::Text>(t);
      if (shown == nullptr) continue;
      const std::string& text = line ? line->text : kNoText;
      if (shown->text != text) world.set_if_neq(t, engine::Text{text});
      if (!empty) {
        engine::Color colour = kCentreText;
        if (line->highlight) {
          colour = kCentreHighlight;
          colour.a = blink / 255.0f;
        }
        world.set_if_neq(t, engine::TextColor{colour});
      }
    }
  }
}

}  // namespace orv::chat
