/*
 * Runs the report window from the request to the sending, as a chain of per-frame systems around
 * one shared Report resource. A request by key, chat command or menu opens the pane a little
 * later; a shot then hides the pane, waits, asks the engine for a screenshot, takes the game state
 * in the same pass and brings the pane back with both attached. shot_timer tells where a shot
 * stands: None, Countdown, FrameWait, Waiting and back to None. Report::open stays true while the
 * pane is hidden, so a missing pane means that the player closed it only when the timer is None.
 * Sending without a shot takes one first and goes on by itself when it arrives.
 */
#include "bugreport/report_window.hpp"

#include "bugreport/log_capture.hpp"
#include "bugreport/log_target.hpp"
#include "bugreport/report_snapshot.hpp"
#include "canvas/canvas.hpp"
#include "canvas/text_metrics.hpp"
#include "dev_core/offscreen.hpp"
#include "chat/chat_log.hpp"
#include "engine/core/time.hpp"
#include "engine/image/codec.hpp"
#include "engine/image/resample.hpp"
#include "engine/input/input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/debug_form.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/render_plugin.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "freeze/freeze.hpp"
#include "i18n/text_table.hpp"
#include "menu/menu_options.hpp"
#include "screen/screen.hpp"
#include "shell/text.hpp"
#include "shell/utf8.hpp"
#include "ui/components.hpp"
#include "ui/fields.hpp"
#include "ui/painter.hpp"
#include "ui/panes.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace orv::bugreport {
namespace {

// The size in bytes, 300 times 1024, at which shot_jpeg stops trying smaller encodings. It is a
// goal and not a hard cap.
constexpr std::size_t kJpegLimit = 307200;
// Counted in characters, not bytes. The box gets it as its limit, and report_window_system checks
// it again before Enter adds a line break.
constexpr std::size_t kTextLimit = 2000;
const engine::Color kGrey = engine::Color::linear_rgba(0.8f, 0.8f, 0.8f, 1.0f);

engine::text::FontId font_of(engine::World& world) {
  const auto* bold = world.get_resource<canvas::BoldFont>();
  return bold ? bold->font : engine::text::kDefaultFont;
}

bool text_focused(const engine::World& world) {
  const auto* fields = world.get_resource<ui::Fields>();
  return fields && fields->focus && fields->focus->first == kReportPane && fields->focus->second == "text";
}

void focus_text(engine::World& world) {
  world.resource_mut<ui::Fields>().focus = ui::FieldKey{std::string(kReportPane), "text"};
}

void hide_report_for_shot(engine::World& world, ShotTimer timer) {
  Report& report = world.resource_mut<Report>();
  // A timer other than None has to be in place once the pane is gone; with None,
  // report_window_system would take the closed pane for the player's doing and drop the report.
  report.shot_timer = timer;
  world.resource_mut<ui::Panes>().close(kReportPane);
  ORV_LOG(info, kLog, "bugreport: window out of the way for a shot ({})",
          timer.kind == ShotTimer::Kind::Countdown ? "countdown" : "now");
}

// Gives the screen time to be drawn without the pane. report_shot_request takes 2 to 1, then 1 to
// 0, and asks for the picture on the pass after that.
ShotTimer frame_wait() { return {ShotTimer::Kind::FrameWait, 0.0f, 2}; }

std::pair<float, float> window_place(const engine::World& world) {
  const Pos& pos = world.resource<Pos>();
  // The pane is 190 by 400 on a 640-wide canvas: x 225 centres it, x 450 puts its right edge at
  // 640, and y 29 puts its lower edge at 429.
  const auto [x, y] = pos.corner.value_or(std::pair{225.0f, 20.0f});
  return {std::clamp(x, 0.0f, 450.0f), std::clamp(y, 0.0f, 29.0f)};
}

void open_pane(engine::World& world) {
  const auto [x, y] = window_place(world);
  world.resource_mut<ui::Panes>().open(kReportPane, x, y, 190, 400);
}

// A page of the game menu: the options, the Move list or the bar's menu list.
bool menu_page_open(const menu::MenuOptions& menu) {
  return menu.options_open || menu.move_open || menu.bar_menu_open;
}

bool is_bug_command(std::string_view text) {
  // Spaces around the command and letter case do not matter, so " /BUG " counts; "/bug" with words
  // after it does not.
  return shell::equals_ascii_ignoring_case(shell::trim(text), "/bug");
}

}  // namespace

// Three requests lead here: F12, "/bug" in chat and the menu entry. The window opens two passes
// after the request: the first sets wait_frames to 2 and takes it to 1, the second takes it to 0,
// and the third opens. The delay also keeps one F12 press from both opening the window and, in
// report_shot_request, taking a shot.
void open_report_system(engine::World& world) {
  bool said = false;
  // A line said to a particular person does not count, even when its text is "/bug".
  for (const chat::Said& s : world.read<chat::Said>()) said = said || (!s.to && is_bug_command(s.text));
  bool f12 = false;
  if (const auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>()) f12 = keys->just_pressed(engine::KeyCode::F12);
  const auto* typing = world.get_resource<canvas::Typing>();
  menu::MenuOptions* menu = world.get_resource_mut<menu::MenuOptions>();
  // F12 is ignored while the player types or has the menu or one of its pages open. The chat
  // command and the menu entry are not held back by this.
  if (typing && (typing->chat_typing || typing->in_field)) f12 = false;
  if (menu && (menu->menu_open || menu_page_open(*menu))) f12 = false;
  bool from_menu = false;
  if (menu && menu->report_requested) {
    // Cleared before the check for an open window, so a request made while the window is up is
    // used up rather than opening it again after it closes.
    menu->report_requested = false;
    from_menu = true;
  }
  Report& report = world.resource_mut<Report>();
  if (!f12 && !said && !from_menu && !report.open_pending) return;
  if (!report.open_pending) {
    if (report.open) return;
    ORV_LOG(info, kLog, "bugreport: asked by {}", f12 ? "F12" : said ? "/bug" : "the menu");
    report.wait_frames = 2;
  }
  if (report.wait_frames > 0) {
    report.open_pending = true;
    --report.wait_frames;
    return;
  }
  report.open_pending = false;
  report.open = true;
  open_pane(world);
  // A new report starts with an empty box, whatever the field held before.
  world.resource_mut<ui::Fields>().set(kReportPane, "text", "");
  focus_text(world);
  const auto rect = world.resource<ui::Panes>().rect_of(kReportPane);
  std::optional<std::pair<float, float>> corner;
  if (rect) corner = std::pair{rect->x0, rect->y0};
  ORV_LOG(info, kLog, "bugreport: window open at {}", engine::debug_form(corner));
}

void report_shot_request(engine::World& world) {
  bool f12 = false;
  if (const auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>()) f12 = keys->just_pressed(engine::KeyCode::F12);
  Report& report = world.resource_mut<Report>();
  // F12 takes a shot only while the pane is really up and no other shot is under way, so pressing
  // it again during a countdown does not start over.
  if (f12 && report.open && report.shot_timer.kind == ShotTimer::Kind::None &&
      world.resource<ui::Panes>().is_open(kReportPane)) {
    ORV_LOG(info, kLog, "bugreport: F12 with the window up");
    hide_report_for_shot(world, frame_wait());
    return;
  }
  ShotTimer& timer = report.shot_timer;
  if (timer.kind == ShotTimer::Kind::Countdown) {
    timer.secs -= world.resource<engine::Time>().delta_secs;
    // The wait for frames follows the countdown too, because the countdown's own pane has to be
    // off the screen before the picture is taken.
    if (timer.secs <= 0.0f) timer = frame_wait();
  } else if (timer.kind == ShotTimer::Kind::FrameWait) {
    if (timer.frames > 0) {
      --timer.frames;
    } else {
      // The id is kept so that report_shot_receive can tell this picture from other screenshots.
      // shot_asked makes report_snapshot_system, next in the chain, collect the game state in this
      // same pass, so that text and picture show the same moment.
      report.shot_request = engine::request_screenshot(world, dev::screen_target(world));
      report.shot_asked = true;
      timer = {ShotTimer::Kind::Waiting, 0.0f, 0};
      ORV_LOG(info, kLog, "bugreport: shot asked for");
    }
  }
}

void report_snapshot_system(engine::World& world) {
  Report& report = world.resource_mut<Report>();
  const std::uint64_t now = unix_now();
  if (report.shot_asked) {
    ReportSnapshot built = build_report_snapshot(world, now);
    const auto* stats = world.get_resource<canvas::Stats>();
    // Report is fetched again because the build was given the whole world by mutable reference in
    // between.
    Report& updated = world.resource_mut<Report>();
    updated.shot_asked = false;
    updated.pending_snapshot = Snapshot{stats ? stats->name : std::string(), std::move(built.sections), now, std::move(built.summary)};
  } else if (report.open && report.summary_lines.empty()) {
    std::vector<std::string> summary = build_report_snapshot(world, now).summary;
    world.resource_mut<Report>().summary_lines = std::move(summary);
  }
}

namespace {

// Copies the colour channels and drops alpha. On failure it fills error and returns an empty
// picture, so callers must look at error first.
engine::ImageData to_rgb(const engine::ImageData& image, std::string& error) {
  engine::ImageData rgb;
  const std::uint32_t channels = engine::channel_count(image.format);
  // Guards the copy loop against reading past a short buffer, and keeps a width of 0 away from
  // shot_jpeg, which divides by the width.
  if (image.width == 0 || image.height == 0 || image.pixels.size() < std::size_t{image.width} * image.height * channels) {
    error = "an empty picture";
    return rgb;
  }
  if (image.format != engine::ImageFormat::rgba8 && image.format != engine::ImageFormat::rgb8) {
    error = "a pixel format without colour";
    return rgb;
  }
  rgb.width = image.width;
  rgb.height = image.height;
  rgb.format = engine::ImageFormat::rgb8;
  rgb.pixels.reserve(std::size_t{image.width} * image.height * 3);
  for (std::size_t i = 0; i < std::size_t{image.width} * image.height; ++i) {
    for (std::size_t c = 0; c < 3; ++c) rgb.pixels.push_back(image.pixels[i * channels + c]);
  }
  return rgb;
}

// Ends a shot either way: the window back where it was, the box focused.
void window_back(engine::World& world) {
  open_pane(world);
  focus_text(world);
  const auto rect = world.resource<ui::Panes>().rect_of(kReportPane);
  ORV_LOG(info, kLog, "bugreport: window back at {}",
          rect ? fmt::format("{},{} to {},{}", rect->x0, rect->y0, rect->x1, rect->y1) : std::string("nowhere"));
}

// No picture can be had: the report still goes, without one, and says so.
void attach_no_picture(Report& report, Snapshot snapshot) {
  ReportContent content;
  content.hero = std::move(snapshot.hero);
  content.sections = std::move(snapshot.sections);
  content.time = snapshot.time;
  // A ReportContent is stored even without a picture, because a report waiting to be sent goes out
  // as soon as Report::shot is set.
  content.no_picture = true;
  report.shot_time = content.time;
  report.shot = std::move(content);
}

}  // namespace

// Ends a shot that is in the Waiting state, with the picture or after a time limit. In other
// frames it returns early and leaves the window alone.
void report_shot_receive(engine::World& world) {
  std::optional<engine::ImageData> picture;
  for (const engine::ScreenshotCaptured& c : world.read<engine::ScreenshotCaptured>()) {
    const Report& report = world.resource<Report>();
    if (report.shot_request && c.request == *report.shot_request) picture = c.image;
  }
  Report& report = world.resource_mut<Report>();
  if (report.shot_timer.kind != ShotTimer::Kind::Waiting || !report.open) return;
  if (picture) {
    if (!report.pending_snapshot) return;
    Snapshot snapshot = std::move(*report.pending_snapshot);
    report.pending_snapshot.reset();
    report.shot_timer = {};
    report.shot_request.reset();
    std::string error;
    engine::ImageData rgb = to_rgb(*picture, error);
    std::optional<Jpeg> jpeg = error.empty() ? shot_jpeg(rgb) : std::nullopt;
    // The PNG keeps the full size while the JPEG may be scaled down. Both must succeed; if either
    // fails, the report goes on without a picture.
    const engine::EncodeResult png = error.empty() ? engine::encode_png(rgb) : engine::EncodeResult{{}, "no picture"};
    if (!error.empty() || !jpeg || !png) {
      if (error.empty()) error = "it could not be encoded";
      ORV_LOG(warn, kLog, "bugreport: the shot could not be read: {}", error);
      attach_no_picture(report, std::move(snapshot));
    } else {
      ReportContent content;
      content.hero = std::move(snapshot.hero);
      content.sections = std::move(snapshot.sections);
      content.time = snapshot.time;
      content.jpeg = std::move(jpeg->bytes);
      content.png = png.bytes;
      ORV_LOG(info, kLog, "bugreport: shot taken, {}x{}, {} KB as a {} px JPEG", rgb.width, rgb.height, content.jpeg.size() / 1024,
              jpeg->width);
      report.shot_time = content.time;
      report.shot = std::move(content);
    }
  } else {
    // While Waiting, secs counts upwards from the 0 set when the picture was asked for, whereas in
    // a Countdown it runs down.
    report.shot_timer.secs += world.resource<engine::Time>().delta_secs;
    if (report.shot_timer.secs <= 6.0f) return;
    ORV_LOG(warn, kLog, "bugreport: no picture after {} s", 6);
    report.shot_timer = {};
    report.shot_request.reset();
    // If no snapshot was made, an empty one stands in, and its zero time is replaced by the
    // present so that the report still carries a usable time.
    Snapshot snapshot = report.pending_snapshot.value_or(Snapshot{});
    if (snapshot.time == 0) snapshot.time = unix_now();
    report.pending_snapshot.reset();
    attach_no_picture(report, std::move(snapshot));
  }
  // Each path that sets the timer back to None must reach this line. report_window_system runs
  // later in the same pass, and with no timer and no pane it would discard the report and the shot
  // just attached.
  window_back(world);
}

namespace {

// What the window shows; it is drawn again only when this changes.
struct Drawn {
  bool open = false;
  float x = 0, y = 0;
  bool has_shot = false, no_picture = false;
  std::uint64_t shot_time = 0;
  std::vector<std::string> summary;
  friend bool operator==(const Drawn&, const Drawn&) = default;
};

// Empty tags on the prompt, the box's background and the box itself, by which the systems below
// find these entities again without redrawing the window.
struct Hint {};
struct Back {};
struct Body {};

std::string_view prompt(bool focused) {
  return focused ? "bugreport.what_went_wrong_enter_new" : "bugreport.click_the_box_to_type";
}
engine::Color shade(bool focused) { return engine::Color::linear_rgba(0, 0, 0, focused ? 0.8f : 0.55f); }

void report_focus_system(engine::World& world) {
  const bool focused = text_focused(world);
  const std::string text(i18n::tr(prompt(focused)));
  for (auto [e, hint, shown] : world.query<const Hint, engine::Text>()) {
    // Text and colour are written only when they differ, so a frame without a focus change leaves
    // them untouched.
    if (shown.text != text) shown.text = text;
  }
  const engine::Color colour = shade(focused);
  for (auto [e, back, fill] : world.query<const Back, engine::BackgroundColor>()) {
    if (!(fill.color == colour)) fill.color = colour;
  }
}

// The toolkit's text button (a plain box with its label where the art is missing): the report
// must be sendable.
engine::Entity report_button(ui::Painter& p, std::string_view label, ui::At at) { return p.text_button(label, at, 7); }

void draw_report_window(engine::World& world) {
  std::optional<Drawn>& last = world.local<std::optional<Drawn>>();
  const Report& report = world.resource<Report>();
  Drawn now;
  const auto rect = world.resource<ui::Panes>().rect_of(kReportPane);
  now.open = rect.has_value();
  if (rect) {
    now.x = rect->x0;
    now.y = rect->y0;
  }
  now.has_shot = report.shot.has_value();
  now.no_picture = report.shot && report.shot->no_picture;
  now.shot_time = report.shot_time;
  now.summary = report.summary_lines;
  // The comparison spares the redraw on unchanged frames. A closed pane is a change as well: it
  // goes past this line once, begins the painter and draws nothing, which clears the old contents.
  if (last && *last == now) return;
  last = now;
  ui::Painter p = ui::Painter::begin(world, font_of(world), kReportPane);
  if (!now.open) return;
  const float x = now.x, y = now.y;
  p.panel_back({x, y, 190, 400}, i18n::tr("bugreport.report_a_problem"), std::nullopt);
  // The focus changes with every click: report_focus_system follows it without a redraw, which
  // would replace the buttons under a press.
  const bool focused = text_focused(world);
  p.commands.entity(p.plain_label(i18n::tr(prompt(focused)), {x + 14, y + 42, 162}, kGrey, ui::Justify::Left, 6)).insert(Hint{});
  p.commands.entity(p.fill({x + 12, y + 56, 166, 140}, shade(focused), 6)).insert(Back{});
  p.commands.entity(p.field_box("text", {x + 16, y + 59, 158, 134}, kTextLimit, false, 7)).insert(Body{});
  p.label(i18n::tr("bugreport.attached"), {x + 14, y + 204, 162}, engine::Color::linear_rgba(1, 1, 1, 1), ui::Justify::Left, 6);
  std::vector<std::string> texts;
  if (now.no_picture) {
    texts.emplace_back(i18n::tr("bugreport.no_screenshot_possible"));
  } else if (now.has_shot) {
    const std::string date = report_date(now.shot_time);
    // Cuts the eight characters from position 11 of the date text, the part shown as the time of
    // the shot. substr throws if report_date ever gives fewer than 11 characters.
    texts.push_back(i18n::fill_placeholders(i18n::tr("bugreport.screenshot_taken_at_f12_takes"),
                                            {{"at", date.substr(11, 8)}}));
  } else {
    texts.emplace_back(i18n::tr("bugreport.no_screenshot_yet_send_takes"));
  }
  texts.emplace_back(i18n::tr("bugreport.drag_the_title_bar_to"));
  // Place and character only; the third summary line, the time of the snapshot, is not shown.
  for (std::size_t i = 0; i < std::min<std::size_t>(2, now.summary.size()); ++i) texts.push_back(now.summary[i]);
  texts.emplace_back(i18n::tr("bugreport.gear_bag_buffs_who_is"));
  // Lines run down from y + 218 in steps of 12 and the buttons start at y + 362, so there is room
  // for twelve wrapped lines. Longer translations or one more text must fit into that.
  float line_y = y + 218;
  for (const std::string& text : texts) {
    for (std::string& line : canvas::wrap_text(text, canvas::WrapFont::Bold, 162)) {
      p.plain_text(std::move(line), {x + 14, line_y, 162}, kGrey, ui::Justify::Left, 6);
      line_y += 12;
    }
  }
  // The Act on the button entity is what report_window_system reads when it is pressed. The close
  // picture below has none; closing is noticed by the pane being gone.
  p.commands.entity(report_button(p, i18n::tr("bugreport.send"), {x + 8, y + 362, 56})).insert(Act::Send);
  p.commands.entity(report_button(p, i18n::tr("bugreport.shot_in_3_s"), {x + 68, y + 362, 72})).insert(Act::Shot);
  const engine::Entity close = p.picture_button("newui_exit_00.OZT", {x + 146, y + 362, 36, 29}, std::nullopt, 7);
  p.commands.entity(close).insert(ui::Close(kReportPane));
}

// A long description wraps inside the box and what does not fit is cut at its edge, rather than
// running over the lines below it.
void report_box_layout(engine::World& world) {
  std::vector<engine::Entity> boxes;
  // Only boxes new since the last run are handled, so the layout is set once after each redraw and
  // not on every frame.
  for (auto [e, body] : world.query<const Body>(engine::Added<Body>{})) boxes.push_back(e);
  for (const engine::Entity box : boxes) {
    if (auto* node = world.get_mut<engine::Node>(box)) node->overflow = engine::Overflow::clip();
    const auto* children = world.get<engine::Children>(box);
    if (!children) continue;
    for (const engine::Entity child : children->entities) {
      if (!world.get<engine::Text>(child)) continue;
      if (auto* node = world.get_mut<engine::Node>(child)) node->width = engine::Val::percent(100.0f);
    }
  }
}

void draw_shot_countdown(engine::World& world) {
  std::optional<std::uint32_t>& last = world.local<std::optional<std::uint32_t>>();
  const ShotTimer& timer = world.resource<Report>().shot_timer;
  if (timer.kind == ShotTimer::Kind::Countdown) {
    // Rounding up shows 3 until two seconds are left, and 1 for the last part of a second. The
    // text is drawn again only when this whole number changes.
    const auto n = static_cast<std::uint32_t>(std::max(0.0f, std::ceil(timer.secs)));
    if (last && *last == n) return;
    last = n;
    ui::Painter p = ui::Painter::begin(world, font_of(world), kCountPane);
    p.fill({190, 6, 260, 30}, engine::Color::linear_rgba(0, 0, 0, 0.75f), 20);
    p.plain_label(i18n::fill_placeholders(i18n::tr("bugreport.screenshot_in_n_s"), {{"n", std::to_string(n)}}), {190, 9, 260},
                  engine::Color::linear_rgba(1, 1, 1, 1), ui::Justify::Centre, 21);
    p.plain_label(i18n::tr("bugreport.show_what_you_want_to"), {190, 22, 260}, kGrey, ui::Justify::Centre, 21);
  } else if (last) {
    // last is set only while the countdown is on screen, so its pane is cleared exactly once after
    // the countdown ends.
    last.reset();
    ui::Painter::begin(world, font_of(world), kCountPane);
  }
}

// Forgets the report, its shot and the typed text, which lives apart in ui::Fields and has to be
// erased by itself. Pos is left alone, so the next window opens where this one stood.
void reset_report(engine::World& world) {
  world.resource_mut<Report>() = Report{};
  world.resource_mut<ui::Fields>().texts.erase(ui::FieldKey{std::string(kReportPane), "text"});
}

}  // namespace

void report_window_system(engine::World& world) {
  for (const ui::Submit& s : world.read<ui::Submit>()) {
    if (s.pane != kReportPane || s.key != "text") continue;
    std::string& text = world.resource_mut<ui::Fields>().text_of(kReportPane, "text");
    // Enter adds a line break at the end of the text. The length is taken in characters, so
    // letters of several bytes do not use up the limit faster.
    if (shell::to_chars(text).size() < kTextLimit) text += '\n';
  }
  const Report& report = world.resource<Report>();
  if (!report.open || report.open_pending) return;
  const auto rect = world.resource<ui::Panes>().rect_of(kReportPane);
  if (rect) {
    const std::pair corner{rect->x0, rect->y0};
    Pos& pos = world.resource_mut<Pos>();
    // Follows the pane as it is dragged, so that it comes back to the same place after a shot.
    // While the pane is hidden there is no rectangle and the last corner stays.
    if (pos.corner != corner) pos.corner = corner;
  }
  // This has to come before the check for a missing pane, since during a shot the pane is gone on
  // purpose.
  if (report.shot_timer.kind != ShotTimer::Kind::None) return;
  if (!rect) {
    ORV_LOG(info, kLog, "bugreport: closed");
    reset_report(world);
    return;
  }
  std::optional<Act> pressed;
  for (auto [e, act, interaction] : world.query<const Act, const engine::Interaction>(engine::Changed<engine::Interaction>{})) {
    // If several buttons report a press in the same frame, the first one found counts.
    if (interaction == engine::Interaction::Pressed && !pressed) pressed = act;
  }
  if (pressed == Act::Shot) {
    hide_report_for_shot(world, {ShotTimer::Kind::Countdown, 3.0f, 0});
    return;
  }
  if (pressed == Act::Send) {
    // The wish to send outlives the shot. Without a picture the window hides and takes one; once
    // report_shot_receive has stored a result, even one without a picture, the code below sends it
    // in that same pass with no second press.
    world.resource_mut<Report>().send_asked = true;
    if (!world.resource<Report>().shot) {
      hide_report_for_shot(world, frame_wait());
      return;
    }
  }
  const Report& now = world.resource<Report>();
  if (!now.send_asked || !now.shot) return;
  const std::string text(world.resource<ui::Fields>().get(kReportPane, "text"));
  // The report must be handed over before reset_report, because now refers into the Report
  // resource that the reset overwrites.
  save_and_send_report(world, *now.shot, text);
  world.resource_mut<ui::Panes>().close(kReportPane);
  reset_report(world);
}

// Tries width and quality pairs from best to smallest and stops at the first result within
// kJpegLimit. If none fits, the last one that could be encoded is returned although it is larger;
// nullopt means that no attempt could be encoded. The picture must have a width above 0.
std::optional<Jpeg> shot_jpeg(const engine::ImageData& rgb) {
  static constexpr std::pair<std::uint32_t, int> kLadder[] = {{960, 75}, {960, 60}, {960, 45}, {720, 45}, {640, 40}};
  std::optional<Jpeg> made;
  for (const auto& [largest, quality] : kLadder) {
    // The picture is never enlarged. 1280 by 720 becomes 960 by 540 on the first step, while one
    // 640 wide keeps its size on all five and only the quality drops. The lower bound of 1 keeps a
    // very flat picture from reaching height 0.
    const std::uint32_t w = std::max<std::uint32_t>(1, std::min(largest, rgb.width));
    const std::uint32_t h = std::max<std::uint32_t>(1, static_cast<std::uint32_t>(std::uint64_t{w} * rgb.height / rgb.width));
    const engine::ImageData scaled = w == rgb.width ? rgb : engine::resize_triangle(rgb, w, h);
    engine::EncodeResult encoded = engine::encode_jpeg(scaled, quality);
    if (!encoded) continue;
    made = Jpeg{std::move(encoded.bytes), w};
    if (made->bytes.size() <= kJpegLimit) break;
  }
  return made;
}

void add_report_window(engine::App& app) {
  app.init_resource<Report>();
  app.init_resource<Pos>();
  // The order matters: the snapshot comes right after the request for a shot, and the receiver
  // must bring the pane back before report_window_system checks whether it is there.
  app.add_systems(engine::Update, {open_report_system, report_shot_request, report_snapshot_system, report_shot_receive,
                                   draw_report_window, report_focus_system, draw_shot_countdown, report_box_layout,
                                   report_window_system})
      .chain()
      .run_if(screen::in_screen(screen::Screen::World));
  // Leaving the world drops an unfinished report, since the systems above run only on that screen
  // and could not carry a waiting shot any further.
  app.add_systems(engine::OnExit(screen::Screen::World), reset_report);
}

}  // namespace orv::bugreport
