/*
 * Keeps the log box's nodes in step with ChatLog: the line nodes are spawned anew when a snapshot
 * of the log differs from the last one drawn, or when box_dirty is set. draw_chat_box makes that
 * comparison, picks the lines through box_view, lays out the frame parts and spawns the nodes.
 * colour_box_lines then recolours the nodes from the data each one carries, without a rebuild.
 * scroll_chat_box moves ChatLog::scroll and sets box_dirty, so its effect appears at the next run
 * of draw_chat_box.
 */
#include "chat/chat_box.hpp"

#include "actors/names/marks.hpp"
#include "canvas/canvas.hpp"
#include "chat/chat_line.hpp"
#include "chat/chat_panel.hpp"
#include "chat/log_target.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/events.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "ui/social.hpp"
#include "ui/window_env.hpp"

#include <algorithm>
#include <array>

namespace orv::chat {
namespace {

// Takes all four channels on a 0 to 255 scale, the alpha too: an alpha of 180 becomes about 0.71.
constexpr engine::Color box_rgba(float r, float g, float b, float a = 255.0f) {
  return engine::Color::linear_rgba(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}
constexpr engine::Color kHoverBack = box_rgba(30, 30, 30, 180);
constexpr engine::Color kHoverText = box_rgba(255, 128, 255);
constexpr engine::Color kPlainText = box_rgba(205, 220, 239);
constexpr engine::Color kBlack = box_rgba(0, 0, 0);
constexpr engine::Color kPostBack = box_rgba(0, 0, 0, 150);
// Indexed by the number of the ChatKind in kind_colours, so the order here must follow the enum's
// post kinds.
constexpr std::array<engine::Color, kChannelCount> kPostText = {
    box_rgba(205, 220, 239), box_rgba(0, 200, 255), box_rgba(0, 255, 150),  box_rgba(255, 150, 255), box_rgba(255, 210, 90),
    box_rgba(255, 140, 90),  box_rgba(200, 160, 255), box_rgba(250, 200, 50), box_rgba(100, 150, 255), box_rgba(255, 200, 50)};

// What of the log the box shows. A change of any of it redraws the box, whoever made it; a module
// that only takes the log mutably (to post a notice, or not) does not.
struct BoxInputs {
  // The count and the two end times stand in for the lines themselves. When one line is dropped as
  // another is added, the count stands still but the times move. An edit to the text of a line
  // changes none of these and needs box_dirty to be seen.
  std::size_t count = 0;
  std::chrono::steady_clock::time_point first, last;
  std::uint32_t scroll = 0, page_rows = 0;
  float opacity = 0.0f;
  bool frame_hidden = false, whispers_only = false, box_open = false;
  friend bool operator==(const BoxInputs&, const BoxInputs&) = default;
};

BoxInputs box_inputs(const ChatLog& log) {
  BoxInputs in;
  in.count = log.box_lines.size();
  // An empty log leaves both times at their default, so two empty snapshots compare equal; front()
  // and back() may not be called on it.
  if (!log.box_lines.empty()) in.first = log.box_lines.front().pushed_at, in.last = log.box_lines.back().pushed_at;
  in.scroll = log.scroll;
  in.page_rows = log.page_rows;
  in.opacity = log.box_opacity;
  in.frame_hidden = log.frame_hidden;
  in.whispers_only = log.whispers_only;
  in.box_open = log.box_open;
  return in;
}

// What the last rebuild was made for.
struct BoxBuilt {
  // False until the first rebuild, so the box is drawn once even if the log matches the default
  // values below.
  bool built = false;
  float scale = 0.0f;
  bool small = false;
  // Lines grow old without any change in ChatLog; this count drops when one does, and that
  // triggers the redraw that removes it.
  std::size_t recent = 0;
  BoxInputs inputs;
};

struct ChatPlace {
  ui::CanvasPlacement placement;
  bool small = false;
};

// Without window metrics the default placement comes back. `open` is the typing state of the chat
// line, and the small layout needs it together with touch input and a usable height under 460.
ChatPlace chat_place(engine::World& world, bool open) {
  ChatPlace out;
  const auto metrics = ui::primary_window_metrics(world);
  if (!metrics) return out;
  const ui::PlacementEnv env = ui::placement_env();
  out.placement = ui::chat_line_placement(*metrics, env, open);
  out.small = open && env.touch_active && ui::usable_height(*metrics, env) < 460.0f;
  return out;
}

bool chat_line_is_open(const engine::World& world) {
  const auto* typing = world.get_resource<canvas::Typing>();
  return typing && typing->chat_typing;
}

// The frame hangs from a fixed bottom edge at 383 and grows upward. With 6 rows h is 15 * 6 + 10 =
// 100, so the top t is 283.
void place_frame(engine::World& world, const ChatLog& log, std::uint32_t rows, std::size_t visible) {
  const float h = 15.0f * static_cast<float>(rows) + 10.0f;
  const float t = 383.0f - h;
  const float f = thumb_fraction(visible, rows, log.scroll);
  // The parts are copied out first, so that no query is being walked while the loop below writes
  // to the world.
  std::vector<std::pair<engine::Entity, FramePart>> parts;
  for (auto [e, part] : world.query<const FramePart>()) parts.emplace_back(e, part);
  for (const auto& [e, part] : parts) {
    canvas::Virt rect;
    bool shown = log.box_open;
    switch (part.kind) {
      case FramePart::Kind::Back: {
        rect = {0.0f, t, 281.0f, t + h};
        const engine::Color back = engine::Color::linear_rgba(0.0f, 0.0f, 0.0f, log.box_opacity);
        world.set_if_neq(e, engine::BackgroundColor{back});
        break;
      }
      case FramePart::Kind::Stretch: rect = {0.0f, t - 10.0f, 281.0f, t}; break;
      case FramePart::Kind::Thumb: {
        // The thumb is 30 high and keeps 2 units clear at either end, hence the 34. With h = 100
        // and t = 283, f = 0 gives y = 285 and f = 1 gives 351, whose lower edge is 381.
        const float y = t + 2.0f + (h - 34.0f) * f;
        rect = {266.0f, y, 281.0f, y + 30.0f};
        break;
      }
      // Piece 0 is the top cap, 16 the bottom cap, and 1 to 15 are one row high each. With 6 rows
      // piece 1 starts at 288 and piece 6 ends at 378, just where the bottom cap begins; the
      // pieces past the row count are hidden.
      case FramePart::Kind::Track: {
        const float i = part.piece;
        if (part.piece == 0) rect = {270.0f, t + 2.0f, 277.0f, t + 5.0f};
        else if (part.piece == 16) rect = {270.0f, 378.0f, 277.0f, 381.0f};
        else rect = {270.0f, t + 5.0f + 15.0f * (i - 1.0f), 277.0f, t + 5.0f + 15.0f * i};
        if (part.piece >= 1 && part.piece <= 15) shown = shown && part.piece <= rows;
        break;
      }
    }
    world.set_if_neq(e, rect);
    // Works on a copy of the whole node so that its other layout values survive, and writes it
    // back only if the display changed.
    engine::Node n = *world.get<engine::Node>(e);
    n.display = shown ? engine::Display::Flex : engine::Display::None;
    world.set_if_neq(e, n);
  }
}

// Builds one line in one of three shapes. Without a name it is the bare text; with a name that has
// no colour of its own it is a single text such as "knight : hi"; with a coloured name the node
// holds "knight" and a child span holds " : hi" in the colour of the kind.
void spawn_box_line(engine::Commands& cmd, engine::Entity box, const BoxLine& entry, float s, bool box_open,
                    const actors::NameColors* names, const canvas::BoldFont* bold) {
  const KindColours colours = kind_colours(entry.kind, box_open);
  engine::Node n;
  n.height = engine::Val::px(15.0f * s);
  n.flex_shrink = 0.0f;
  n.padding = engine::UiRect::px(2.0f * s, 0.0f, 0.0f, 0.0f);
  n.align_items = engine::AlignItems::Center;
  engine::TextFont font;
  font.font_size = 10.0f * s;
  if (entry.kind == ChatKind::Gm && bold) font.font = bold->font, font.weight = 700;

  std::optional<engine::Color> name_colour;
  if (names && !entry.name.empty())
    if (const auto it = names->by_name.find(entry.name); it != names->by_name.end()) name_colour = it->second;
  const std::string shown = entry.name.empty() ? entry.text : name_colour ? entry.name : entry.name + " : " + entry.text;
  auto line = cmd.spawn(n, engine::Text{shown}, font, engine::TextColor{name_colour.value_or(colours.text)},
                        engine::TextLayout{engine::Justify::Left, engine::LineBreak::NoWrap},
                        engine::BackgroundColor{colours.background}, LogLine{entry.name, name_colour, entry.kind},
                        engine::ChildOf{box});
  // colour_box_lines queries for Interaction, so a line without a sender is left out there: it
  // shows no hover and takes no right click.
  if (!entry.name.empty()) line.insert(engine::Interaction::None, engine::FocusPolicy::Pass);
  else line.insert(engine::Pickable::ignore());
  // The span has its own TextColor and no LogLine, so hovering recolours the name but not the
  // message after it.
  if (name_colour) cmd.spawn(engine::TextSpan{" : " + entry.text}, engine::TextColor{colours.text}, engine::ChildOf{line.id()});
}

}  // namespace

KindColours kind_colours(ChatKind kind, bool box_open) {
  // Posts must be sorted out before the switch, whose default would give them the plain colours.
  if (is_post(kind)) return {kPostBack, kPostText[static_cast<std::size_t>(kind)]};
  switch (kind) {
    case ChatKind::Whisper: return {box_rgba(255, 200, 50, 150), kBlack};
    case ChatKind::Party: return {box_rgba(0, 200, 255, 150), kBlack};
    case ChatKind::Guild: return {box_rgba(0, 255, 150, 200), kBlack};
    case ChatKind::Alliance: return {box_rgba(200, 200, 0, 200), kBlack};
    case ChatKind::Gm: return {box_rgba(30, 30, 30, 200), box_rgba(250, 200, 50)};
    case ChatKind::System: return {box_rgba(0, 0, 0, 150), box_rgba(100, 150, 255)};
    default: return {box_open ? box_rgba(0, 0, 0, 100) : box_rgba(0, 0, 0, 150), kPlainText};
  }
}

// 3 rows stay 3 on a small screen, while 6, 9 or 15 become 4.
std::uint32_t rows_shown(std::uint32_t page_rows, bool small_screen) { return page_rows > 3 && small_screen ? 4 : page_rows; }

// Relies on the lines standing in the order they were pushed, since it stops at the first old one:
// ages of 2, 9 and 20 seconds from the newest give 2. In frame mode the result is constant, so
// ageing causes no redraws there.
std::size_t recent_count(const ChatLog& log, std::chrono::steady_clock::time_point now) {
  if (log.box_open) return kAllRecent;
  std::size_t n = 0;
  for (auto it = log.box_lines.rbegin(); it != log.box_lines.rend() && now - it->pushed_at < kRecentLine; ++it) ++n;
  return n;
}

// With 20 lines passing the filter, a scroll of 5 and 6 rows, last is 15 and first is 9. Both
// subtractions are guarded because the values are unsigned; a scroll past the oldest line gives an
// empty view. The indexes hold only as long as box_lines is unchanged.
BoxView box_view(const ChatLog& log, std::uint32_t rows) {
  BoxView v;
  v.lines.reserve(log.box_lines.size());
  for (std::size_t i = 0; i < log.box_lines.size(); ++i)
    if (!log.whispers_only || log.box_lines[i].kind == ChatKind::Whisper) v.lines.push_back(i);
  const std::size_t visible = v.lines.size();
  v.last = visible > log.scroll ? visible - log.scroll : 0;
  v.first = v.last > rows ? v.last - rows : 0;
  return v;
}

float thumb_fraction(std::size_t visible, std::uint32_t rows, std::uint32_t scroll) {
  // When all lines fit there is nothing to scroll, and returning here also avoids dividing by
  // zero. Otherwise 20 lines, 6 rows and a scroll of 7 give 1 - 7 / 14 = 0.5.
  if (visible <= rows) return 1.0f;
  return 1.0f - static_cast<float>(scroll) / static_cast<float>(visible - rows);
}

void draw_chat_box(engine::World& world) {
  std::optional<engine::Entity> box;
  for (auto [e] : world.query<>(engine::With<LogBox>{})) box = e;
  const ChatLog& log = world.resource<ChatLog>();
  if (!box) return;
  {
    engine::Node n = *world.get<engine::Node>(*box);
    n.display = log.frame_hidden ? engine::Display::None : engine::Display::Flex;
    world.set_if_neq(*box, n);
  }
  // The placement follows the typing flag, not log.box_open; the two can differ, as F5 switches
  // box_open while the line stays open.
  const ChatPlace place = chat_place(world, chat_line_is_open(world));
  const float s = place.placement.scale;
  const std::uint32_t rows = rows_shown(log.page_rows, place.small);
  const auto now = std::chrono::steady_clock::now();
  const std::size_t recent = recent_count(log, now);

  BoxBuilt& built = world.local<BoxBuilt>();
  const BoxInputs inputs = box_inputs(log);
  // The scale is compared too because spawn_box_line works it into the height, padding and font
  // size of each node.
  if (!log.box_dirty && built.built && built.scale == s && built.small == place.small && built.recent == recent &&
      built.inputs == inputs)
    return;
  // The flag must be cleared here or every later frame would rebuild. The log is taken mutably
  // only when there is a flag to clear.
  if (log.box_dirty) world.resource_mut<ChatLog>().box_dirty = false;
  built = BoxBuilt{true, s, place.small, recent, inputs};
  if (recent != kAllRecent) ORV_LOG(info, kLog, "chat: log shows {} of its lines", std::min<std::size_t>(rows, recent));

  world.set_if_neq(*box, canvas::Virt{4.0f, 380.0f - 15.0f * static_cast<float>(rows), 281.0f, 380.0f});
  const BoxView view = box_view(log, rows);
  place_frame(world, log, rows, view.lines.size());

  // No line node is reused: the old children go and the whole view is spawned again.
  auto cmd = world.commands();
  if (const engine::Children* children = world.get<engine::Children>(*box))
    for (engine::Entity child : children->entities) cmd.entity(child).despawn();
  const auto* names = world.get_resource<actors::NameColors>();
  const auto* bold = world.get_resource<canvas::BoldFont>();
  std::uint32_t shown = 0;
  for (std::size_t k = view.first; k < view.last; ++k) {
    const BoxLine& entry = log.box_lines[view.lines[k]];
    // Outside frame mode old lines are dropped after the view was cut, so fewer than `rows` may
    // appear. `now` is the same instant recent_count used, so both agree on which lines are old.
    if (!log.box_open && now - entry.pushed_at >= kRecentLine) continue;
    spawn_box_line(cmd, *box, entry, s, log.box_open, names, bold);
    ++shown;
  }
  world.set_resource_if_neq(ChatBoxShown{!log.frame_hidden, shown});
}

void colour_box_lines(engine::World& world) {
  const ChatLog* log = world.get_resource<ChatLog>();
  if (log == nullptr) return;
  const auto* mouse = world.get_resource<engine::ButtonInput<engine::MouseButton>>();
  const bool right = mouse && mouse->just_pressed(engine::MouseButton::Right);
  struct Paint {
    engine::Entity e;
    engine::Color back, text;
    std::string sender;
    bool hovered;
  };
  // Collected before anything is written, with the sender copied as a string, because the second
  // loop changes the components this query reads.
  std::vector<Paint> paints;
  for (auto [e, line, interaction] : world.query<const LogLine, const engine::Interaction>()) {
    const bool hovered = interaction != engine::Interaction::None;
    const KindColours colours = kind_colours(line.kind, log->box_open);
    // Once the pointer leaves, the sender's own colour comes back if there is one, else the colour
    // of the kind.
    const engine::Color text = hovered ? kHoverText : line.name_colour.value_or(colours.text);
    paints.push_back({e, hovered ? kHoverBack : colours.background, text, line.sender, hovered});
  }
  for (const Paint& p : paints) {
    world.set_if_neq(p.e, engine::BackgroundColor{p.back});
    world.set_if_neq(p.e, engine::TextColor{p.text});
    if (!p.hovered || !right) continue;
    Chat& chat = world.resource_mut<Chat>();
    if (chat.whisper_name != p.sender) {
      ORV_LOG(info, kLog, "chat: whisper id {}", p.sender);
      chat.whisper_name = p.sender;
    }
    // The name is taken over for any sender, but the thread is opened only for one that does not
    // begin with "[".
    if (!p.sender.empty() && !p.sender.starts_with("["))
      world.write(ui::Social{ui::SocialAction::Thread, p.sender});
  }
}

void scroll_chat_box(engine::World& world) {
  // Pixel and line events are brought to one unit so they can be summed, but only the sign of the
  // sum is used below: a frame scrolls by one line however far the wheel turned.
  float wheel = 0.0f;
  for (const engine::MouseWheel& w : world.read<engine::MouseWheel>())
    wheel += w.unit == engine::MouseScrollUnit::Pixel ? w.y / 30.0f : w.y;
  if (wheel == 0.0f) return;
  const ChatLog* log = world.get_resource<ChatLog>();
  if (log == nullptr || log->frame_hidden) return;
  const auto metrics = ui::primary_window_metrics(world);
  if (!metrics || !metrics->pointer_physical) return;
  const ui::CanvasPlacement at = ui::chat_line_placement(*metrics, ui::placement_env(), false);
  // Goes from physical to logical pixels, then to canvas units. A physical x of 600 at a scale
  // factor of 2, with an origin of 100 and a canvas scale of 2, gives (300 - 100) / 2 = 100.
  const float x = (metrics->pointer_physical->x / metrics->scale_factor - at.x) / at.scale;
  const float y = (metrics->pointer_physical->y / metrics->scale_factor - at.y) / at.scale;
  const float top = 383.0f - (15.0f * static_cast<float>(log->page_rows) + 10.0f);
  if (!(x >= 4.0f && x < 285.0f && y >= top && y < 383.0f)) return;
  // With the line closed the wheel cannot start a scroll, but a box already scrolled back can
  // still be brought down again.
  if (!chat_line_is_open(world) && log->scroll == 0) return;
  const std::size_t visible = visible_box_lines(*log);
  const std::int64_t top_scroll = visible > log->page_rows ? static_cast<std::int64_t>(visible - log->page_rows) : 0;
  // Signed arithmetic lets a scroll of 0 minus 1 clamp to 0 instead of wrapping round. With 20
  // lines and 6 rows the upper limit is 14.
  const std::int64_t next = std::clamp<std::int64_t>(static_cast<std::int64_t>(log->scroll) + (wheel > 0.0f ? 1 : -1), 0, top_scroll);
  ChatLog& mut = world.resource_mut<ChatLog>();
  mut.scroll = static_cast<std::uint32_t>(next);
  mut.box_dirty = true;
  ORV_LOG(info, kLog, "chat: scrolled back {}", mut.scroll);
}

}  // namespace orv::chat
