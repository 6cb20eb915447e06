/*
 * Runs the update notice on the login screen: starts the update work, takes in its events, draws
 * the notice and answers its buttons. UpdatePlugin::build makes a channel, hands its sending end
 * to the workers and keeps the receiving end in UpdateState, the resource that the systems share.
 * In each frame a chain of systems drains the channel, handles repeated asks and presses, redraws
 * what changed and restarts into an installed update. login_hide_system follows in PostUpdate,
 * once the state has settled for that frame.
 */
#include "update/plugin.hpp"

#include "assets/asset_context.hpp"
#include "canvas/canvas.hpp"
#include "canvas/on_top.hpp"
#include "canvas/text_metrics.hpp"
#include "engine/core/time.hpp"
#include "engine/core/visibility.hpp"
#include "engine/input/events.hpp"
#include "engine/log/log.hpp"
#include "engine/os/process.hpp"
#include "engine/render/scene/visibility.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "i18n/text_table.hpp"
#include "login/flow.hpp"
#include "login/parts.hpp"
#include "net/events.hpp"
#include "paths/folders.hpp"
#include "screen/screen.hpp"
#include "shell/switches.hpp"
#include "shell/text.hpp"
#include "ui/components.hpp"
#include "ui/painter.hpp"
#include "ui/window_env.hpp"
#include "update/hand_over.hpp"
#include "update/identity.hpp"
#include "update/log_target.hpp"
#include "update/picture.hpp"
#include "update/picture_rows.hpp"
#include "update/settings.hpp"
#include "update/watch.hpp"
#include "update/worker.hpp"
#include "world/maps/loading_screen.hpp"
#include "shell/build_identity.hpp"

#include <fmt/format.h>

#include <cmath>
#include <tuple>

namespace orv::update {

namespace {

constexpr std::string_view kPane = "update_notice";

// Without a time resource the clock stands at 0, so events can still be applied.
double now_secs(const engine::World& world) {
  const auto* time = world.get_resource<engine::Time>();
  return time ? time->elapsed_secs_f64 : 0.0;
}

bool on_login_screen(const engine::World& world) {
  return screen::current_screen(world) == screen::Screen::Front;
}

}  // namespace

// Empties the channel in one go, so that events queued since the last frame are applied in order
// before the later systems of the chain read the state.
void update_events_system(engine::World& world) {
  auto* state = world.get_resource_mut<UpdateState>();
  if (!state) return;
  const double now = now_secs(world);
  for (;;) {
    auto got = state->receiver.try_recv();
    if (!got) break;
    apply_update_event(*state, std::move(*got.value), now);
  }
  // Checking means that a run is under way and has not yet produced a notice; as soon as the
  // notice leaves Idle this turns false, even though the run goes on.
  const bool checking = update_running().load() && std::holds_alternative<NoticeIdle>(state->notice);
  if (checking != state->checking) state->checking = checking;
  // A refusal is known only by its wording, so the phrase searched for has to match what the
  // server sends. This system sets the flag and does not clear it, and stops looking at the
  // messages once it is set.
  if (!state->refused) {
    for (const net::NetEvent& e : world.read<net::NetEvent>()) {
      const auto* refused = std::get_if<net::Refused>(&e);
      if (refused && refused->text.find("older than the server") != std::string::npos && !state->refused) {
        ORV_LOG(info, kLog, "update: the server refuses this version, the login waits for the new one");
        state->refused = true;
      }
    }
  }
  // The login's say: the form waits while the notice is up; a down server is not dialled again
  // while the update is busy.
  const bool up = notice_up(*state);
  login::UpdateHold hold{up, up || update_busy_recently(*state)};
  const auto* had = world.get_resource<login::UpdateHold>();
  if (!had || had->holds_input != hold.holds_input || had->holds_dial != hold.holds_dial) world.insert_resource(hold);
}

void ask_again_system(engine::World& world) {
  // The asks are copied out first, so the events have been read through before the two resources
  // are taken for writing.
  std::vector<login::AskUpdate> asks;
  for (const login::AskUpdate& ask : world.read<login::AskUpdate>()) asks.push_back(ask);
  if (asks.empty()) return;
  auto* state = world.get_resource_mut<UpdateState>();
  auto* jobs = world.get_resource_mut<UpdateJobs>();
  if (!state || !jobs) return;
  for (const login::AskUpdate& ask : asks)
    ask_update_again(*state, *jobs, ask.login_waits, static_cast<float>(ask.min_age_secs));
}

// Carries out one press, whether it came from a button or from Escape. Both resources are needed:
// the state to change and the jobs that own the workers.
void press_notice_button(engine::World& world, Btn kind) {
  auto* state = world.get_resource_mut<UpdateState>();
  auto* jobs = world.get_resource_mut<UpdateJobs>();
  if (!state || !jobs) return;
  ORV_LOG(info, kLog, "update: {} pressed", btn_name(kind));
  std::optional<std::string> fake = shell::env_text("ORV_FAKE_UPDATE");
  // A faked state may come from ORV_FAKE_NEWER or ORV_WATCH alone; the fake run still needs a
  // script then, and this is the one it gets.
  if (!fake && state->faked) fake = "40,4";
  switch (kind) {
    case Btn::Retry:
      if (fake) {
        state->notice = NoticeIdle{};
        state->status = i18n::tr("update.checking_for_the_update");
        // Takes a scripted failure out, so that a Retry does not run into it again: "40,4,fail"
        // becomes "40,4".
        start_fake_update(jobs->workers, shell::replace_all(*fake, ",fail", ""), state->sender);
      } else if (update_running().load()) {
        // The notice is left as it is here, since no second run is started beside the first.
        ORV_LOG(info, kLog, "update: one is already under way, Retry waits for it");
      } else {
        // Back to Idle, so that update_events_system reports the checking phase again while the
        // new run is under way.
        state->notice = NoticeIdle{};
        state->status = i18n::tr("update.checking_for_the_update");
        start_update(jobs->workers, state->sender, false);
      }
      break;
    case Btn::Anyway:
      // Starts and stops no work: it records the choice, and the status becomes the foot line that
      // update_notice_system draws once the notice is down.
      state->dismissed = true;
      state->status = i18n::tr("update.playing_this_version");
      break;
    case Btn::Download:
      // Not on any store and no download page of our own: say what would open.
      if (state->platform == "windows" || !fake)
        ORV_LOG(info, kLog, "update: would open {} (ORV_FAKE_NEWER)", "the download page");
      else
        start_fake_update(jobs->workers, *fake, state->sender);
      break;
    case Btn::TestFlight: ORV_LOG(info, kLog, "update: would open {} (ORV_FAKE_NEWER)", "itms-beta://"); break;
    case Btn::Update:
      if (state->faked) {
        start_fake_update(jobs->workers, fake.value_or("40,4"), state->sender);
      } else {
        state->notice = NoticeIdle{};
        start_update(jobs->workers, state->sender, false);
      }
      break;
    case Btn::Reload: ORV_LOG(info, kLog, "update: would open {} (ORV_FAKE_NEWER)", "the page again"); break;
    case Btn::Later:
      // The build number is remembered, not just the press. If the notice is no longer an offer
      // there is no build to note, and only the status line changes.
      if (const auto* o = std::get_if<NoticeOffered>(&state->notice)) {
        state->put_off = o->build;
        ORV_LOG(info, kLog, "update: build {} put off until the game starts again", o->build);
      }
      state->status = i18n::tr(state->platform == "ios"   ? "update.a_new_tarnvale_is"
                               : state->platform == "web" ? "update.a_new_tarnvale_is_2"
                                                          : "update.a_new_tarnvale_is_3");
      break;
  }
}

void notice_buttons_system(engine::World& world) {
  // Presses are gathered first and carried out at the end, because press_notice_button changes the
  // world that the query is walking through.
  std::vector<Btn> pressed;
  for (auto [e, interaction, btn] :
       world.query<const engine::Interaction, const BtnKind>(engine::Changed<engine::Interaction>{}))
    if (interaction == engine::Interaction::Pressed) pressed.push_back(btn.kind);
  bool escape = false;
  for (const engine::KeyboardInput& k : world.read<engine::KeyboardInput>())
    escape = escape || (k.state == engine::ButtonState::Pressed && k.key_code == engine::KeyCode::Escape);
  const auto* state = world.get_resource<UpdateState>();
  if (!state) return;
  // Escape stands in for Later and for no other button. The content is built anew to see whether
  // Later is on offer, so a failed update, or an offer after a refusal, cannot be closed with the
  // key.
  if (escape && on_login_screen(world) && notice_up(*state)) {
    const NoticeContent content = notice_content(*state);
    if (std::find(content.buttons.begin(), content.buttons.end(), Btn::Later) != content.buttons.end())
      pressed.push_back(Btn::Later);
  }
  for (Btn kind : pressed) press_notice_button(world, kind);
}

namespace {

// Kept between runs as the system's local value. It is empty until the first run, which therefore
// matches nothing and draws.
struct NoticeCache {
  std::optional<std::string> drawn;  // what the nodes show, as one key
};

constexpr engine::Color kGold = engine::Color::linear_rgba(0.91f, 0.77f, 0.42f, 1.0f);
// The thin gold edge of the notice's plain panel and of its plain buttons.
constexpr engine::Color kPlainEdge = engine::Color::linear_rgba(0.91f, 0.77f, 0.42f, 0.7f);
// A notice button without its face picture: a plain button of one fill with that edge and its
// white label, still the button.
constexpr engine::Color kPlainButton = engine::Color::linear_rgba(0.16f, 0.13f, 0.09f, 1.0f);
constexpr ui::StandInLook kPlainButtonLook{kPlainButton, kPlainButton, kPlainButton, kPlainEdge, engine::colors::white};

// The plain panel that covers the box where its top picture cannot be loaded: the fill with the
// thin gold edge, so the box's shape still reads.
engine::Entity edged_fill(ui::Painter& p, ui::Rect rect, engine::Color colour, std::int32_t z) {
  const engine::Entity e = p.fill(rect, colour, z);
  engine::Node node;
  node.position_type = engine::PositionType::Absolute;
  node.border = engine::UiRect::all(engine::Val::px(1));
  p.commands.entity(e).insert(std::move(node), engine::BorderColor::all(kPlainEdge));
  return e;
}

// The face is one 108 x 29 band of its picture at every box scale, grown with the box and its label.
engine::Entity draw_button(ui::Painter& p, Btn kind, const ui::Rect& at, float sigma) {
  const std::string label = notice_button_label(kind);
  const engine::Entity button = p.band_button(label, "newui_btn_empty.OZT", 108.0f, at, 3, sigma, kPlainButtonLook);
  // notice_buttons_system finds its buttons by this component; without it the button would be
  // drawn but a press would do nothing.
  p.commands.entity(button).insert(BtnKind{kind});
  return button;
}

// The window's root over the whole window at z 90, which the next build removes with all it holds;
// `pickable`, it keeps the pointer from the login behind it.
engine::Entity spawn_root(ui::Painter& p, bool pickable) {
  engine::Node node;
  node.position_type = engine::PositionType::Absolute;
  node.width = engine::Val::percent(100);
  node.height = engine::Val::percent(100);
  engine::EntityCommands root = p.commands.spawn(std::move(node), engine::GlobalZIndex{90});
  if (pickable) root.insert(engine::Interaction::None, engine::FocusPolicy::Block);
  return p.adopt(root.id()).id();
}

// Puts a node the painter drew under the window's root.
engine::Entity under(ui::Painter& p, engine::Entity root, engine::Entity e) {
  p.commands.entity(e).insert(engine::ChildOf{root});
  return e;
}

// Returns nothing both without an asset context and when the picture cannot be loaded. The message
// box uses this for its top piece, to fall back to a plain panel; the other callers carry on
// without the picture.
std::optional<engine::Entity> picture(ui::Painter& p, std::optional<assets::AssetContext>& ctx, engine::Entity root,
                                      std::string_view file, Corners place, std::optional<Corners> source, std::int32_t z) {
  if (!ctx) return std::nullopt;
  return spawn_update_picture(p.commands, *ctx, paths::data_dir() / "Interface", root, file, place, source, z);
}

void draw_loading_bar(ui::Painter& p, std::optional<assets::AssetContext>& ctx, engine::Entity root,
                      const std::string& caption, float fraction) {
  picture(p, ctx, root, "Progress_Back.OZJ", {160.0f, 424.0f, 480.0f, 450.0f}, Corners{0, 0, 200, 16}, 92);
  // NaN is replaced first, because each comparison with it is false and clamp would pass it on
  // into the node's width.
  const float f = std::clamp(std::isnan(fraction) ? 0.0f : fraction, 0.0f, 1.0f);
  const float w = 294.4f * f;
  // The filled part grows to the right from x 164.27: a fraction of 0.5 makes w 147.2 and ends it
  // at 311.47. The source stays the same at each width, so the strip is stretched, not cut. At
  // half a unit or less nothing is drawn.
  if (w > 0.5f) picture(p, ctx, root, "Progress.OZJ", {164.27f, 433.75f, 164.27f + w, 440.25f}, Corners{8, 6, 192, 10}, 93);
  // The caption a size above the painter's text (10 against 9).
  for (const auto& [x, y, colour, z] : {std::tuple{81.0f, 407.0f, engine::Color::linear_rgba(0, 0, 0, 0.85f), 2},
                                        std::tuple{80.0f, 406.0f, engine::Color::linear_rgba(0.941f, 0.902f, 0.804f, 1.0f), 3}}) {
    // The caption is drawn twice: a dark copy one unit to the right and down at z 2, and the light
    // text over it at z 3, which keeps it readable on a bright picture.
    const engine::Entity line = under(p, root, p.plain_text(caption, {x, y, 480.0f}, colour, ui::Justify::Centre, z));
    p.commands.entity(line).insert(canvas::FontScale{10.0f / ui::kTextSize});
  }
}

// The box's text scale: larger on a small or phone layout, where the canvas shrinks.
float notice_text_scale(engine::World& world) {
  const auto metrics = ui::primary_window_metrics(world);
  if (!metrics) return 1.0f;
  const float s = ui::primary_canvas_fit(world).scale;
  const bool small = shell::switch_present("ORV_PHONE") || metrics->height() < 460.0f;
  // The negated comparison also catches a NaN scale, and a scale of 0 must not reach the division
  // below.
  if (!small || !(s > 0.0f)) return 1.0f;
  // Aims at a button 48 high after canvas scaling, from its 29 units: s = 0.8 gives 48 / 23.2 =
  // 2.07, while s = 2 gives 0.83 and is raised to 1. The upper limit of 2.6 applies on very small
  // canvases.
  return std::clamp(48.0f / (s * 29.0f), 1.0f, 2.6f);
}

void draw_message_box(engine::World& world, ui::Painter& p, std::optional<assets::AssetContext>& ctx, engine::Entity root,
                      const NoticeContent& content, float k) {
  struct Row {
    std::string text;
    bool title;
  };
  // Title and body are wrapped to the same 180 units and end up in one list, so the row count
  // alone settles the height of the box. The flag remembers which rows take the bold gold look.
  std::vector<Row> rows;
  for (auto& line : canvas::wrap_text(content.title, canvas::WrapFont::Bold, 180.0f)) rows.push_back({line, true});
  for (const auto& body : content.lines)
    for (auto& line : canvas::wrap_text(body, canvas::WrapFont::Regular, 180.0f)) rows.push_back({line, false});
  const int n = static_cast<int>(rows.size());
  // Number of 15-unit middle pieces. Top and bottom (67 + 50) make up the 117 and leave 37 for
  // text at 16 a row: 2 rows need no piece, 4 rows need (64 - 37) / 15 = 1.8, so 2 pieces and h =
  // 147.
  const int m = std::max(0, static_cast<int>(std::ceil((16.0 * n - 37.0) / 15.0)));
  const float h = 117.0f + 15.0f * static_cast<float>(m);
  // A tall box is held to the 429 units it is centred in, whatever text scale was asked for: 10
  // rows give m = 9 and h = 252, so k = 2.6 is cut to 1.70. Everything below goes through at or
  // box, which apply the same sigma.
  const float sigma = std::min(k, 429.0f / h);
  const float x0 = 320.0f - 115.0f * sigma, y0 = (429.0f - h * sigma) / 2.0f;
  auto at = [&](float x, float y, float w, float hh) { return ui::Rect{x0 + x * sigma, y0 + y * sigma, w * sigma, hh * sigma}; };
  // The box's rectangle (x0, y0)-(x1, y1) in box units, on the canvas.
  auto box = [&](float bx0, float by0, float bx1, float by1) {
    return Corners{x0 + bx0 * sigma, y0 + by0 * sigma, x0 + bx1 * sigma, y0 + by1 * sigma};
  };

  if (!picture(p, ctx, root, "newui_msgbox_top.OZT", box(0, 0, 230, 67), Corners{0, 0, 230, 67}, 92))
    under(p, root, edged_fill(p, at(0, 0, 230, h), engine::Color::linear_rgba(0.06f, 0.05f, 0.04f, 0.97f), 1));
  // Passing no source repeats the picture at its own size instead of stretching it. It lies at 91,
  // behind the frame pieces at 92.
  picture(p, ctx, root, "newui_msgbox_back.OZJ", box(0, 2, 222, h - 8), std::nullopt, 91);
  for (int i = 0; i < m; ++i)
    picture(p, ctx, root, "newui_msgbox_middle.OZT", box(0, 67.0f + 15.0f * i, 230, 82.0f + 15.0f * i), Corners{0, 0, 230, 15}, 92);
  picture(p, ctx, root, "newui_msgbox_bottom.OZT", box(0, 67.0f + 15.0f * m, 230, h), Corners{0, 0, 230, 50}, 92);
  const auto* bold = world.get_resource<canvas::BoldFont>();
  for (int i = 0; i < n; ++i) {
    const ui::Rect r = at(0, 35.0f + 16.0f * i, 230, 12);
    const engine::Entity row =
        rows[i].title ? p.spawn_text(rows[i].text, {r.x, r.y, r.w}, kGold, ui::Justify::Centre, 3,
                                     bold ? bold->font : engine::text::kDefaultFont)
                      : p.plain_text(rows[i].text, {r.x, r.y, r.w}, engine::colors::white, ui::Justify::Centre, 3);
    under(p, root, row);
    // The rectangle from at is scaled already, but the letters are not, so they need the factor
    // themselves.
    if (sigma != 1.0f) p.commands.entity(row).insert(canvas::FontScale{sigma});
  }
  // The box has room for two buttons of 108 units, so further ones are not drawn. A single one is
  // centred at (230 - 108) / 2 = 61; a pair starts at 6 and 116, leaving 2 units between them and
  // 6 at either edge.
  const std::size_t count = std::min<std::size_t>(content.buttons.size(), 2);
  std::string said;
  for (std::size_t i = 0; i < count; ++i) {
    const float bx = count == 1 ? 61.0f : (i == 0 ? 6.0f : 116.0f);
    const ui::Rect r = at(bx, h - 50.0f, 108, 29);
    under(p, root, draw_button(p, content.buttons[i], r, sigma));
    if (!said.empty()) said += " and ";
    // The logged point is the button's centre on the canvas, after scaling.
    said += fmt::format("{} at {:.0f},{:.0f}", notice_button_label(content.buttons[i]), r.x + r.w / 2, r.y + r.h / 2);
  }
  ORV_LOG(info, kLog, "update: window \"{}\" with {} (x{:.2f})", content.title, said.empty() ? "no button" : said, sigma);
}

// The start-up status over the showcase: what the update is doing and how far the start got.
std::optional<std::pair<std::string, float>> startup_status(const engine::World& world, const UpdateState& state) {
  // A result is returned only while the showcase resource exists and is on, which is what lets
  // update_notice_system read the tip through its own pointer without a check. The fractions are
  // fixed steps, 0.3 while checking and 1.0 afterwards, not a measurement.
  const auto* showcase = world.get_resource<ShowcaseUp>();
  if (!showcase || !showcase->on) return std::nullopt;
  const std::string a = shell::build_text();
  if (state.checking) return std::pair{i18n::fill_placeholders(i18n::tr("update.checking_for_updates_this_is"), {{"a", a}}), 0.3f};
  if (state.self_update) return std::pair{i18n::fill_placeholders(i18n::tr("update.up_to_date_a_starting"), {{"a", a}}), 1.0f};
  return std::pair{i18n::fill_placeholders(i18n::tr("update.starting_tarnvale_a"), {{"a", a}}), 1.0f};
}

// The download screen without the showcase: the client's loading screen with its bar and the
// notice's text as the caption, under the pane's own root so the next build removes it.
void draw_download_loading_screen(engine::World& world, ui::Painter& p, const std::string& text, float progress) {
  engine::Node node;
  node.position_type = engine::PositionType::Absolute;
  node.width = engine::Val::percent(100);
  node.height = engine::Val::percent(100);
  // Spawned directly and not through spawn_root, so it has to carry the pane's Part itself;
  // without that the next build would not find it and the screens would pile up.
  const engine::Entity root = p.commands
                                  .spawn(node, engine::BackgroundColor{engine::colors::black}, engine::GlobalZIndex{90},
                                         canvas::OnTop{}, engine::Interaction::None, engine::FocusPolicy::Block, ui::Part{kPane})
                                  .id();
  auto ctx = assets::asset_context(world, "update_notice_system");
  const engine::Entity picture = world::loading_picture(p.commands, ctx, root);
  // Placed now: the screen is built again with every step of the download, before the world's
  // fitting would reach it.
  if (const auto metrics = ui::primary_window_metrics(world)) {
    const auto box = world::fit_box(metrics->width(), metrics->height(), false);
    engine::Node fit;
    fit.position_type = engine::PositionType::Absolute;
    fit.left = engine::Val::px(box[0]);
    fit.top = engine::Val::px(box[1]);
    fit.width = engine::Val::px(box[2]);
    fit.height = engine::Val::px(box[3]);
    p.commands.entity(picture).insert(std::move(fit));
  }
  const auto [fill, caption, frame] = world::spawn_loading_screen(p.commands, ctx, picture, 92);
  (void)frame;
  // The same guard as in draw_loading_bar, here for a width in percent: 0.25 makes the fill 25
  // percent of its parent.
  const float f = std::clamp(std::isnan(progress) ? 0.0f : progress, 0.0f, 1.0f);
  engine::Node fill_node;
  fill_node.height = engine::Val::percent(100);
  fill_node.width = engine::Val::percent(100.0f * f);
  p.commands.entity(fill).insert(std::move(fill_node));
  p.commands.entity(caption).insert(engine::Text{text});
}

void draw_tip_line(ui::Painter& p, engine::Entity root, const std::string& tip) {
  const std::string line = i18n::fill_placeholders(i18n::tr("update.tip_tip"), {{"tip", tip}});
  under(p, root, p.plain_text(line, {81.0f, 15.0f, 480.0f}, engine::Color::linear_rgba(0, 0, 0, 0.85f), ui::Justify::Centre, 2));
  under(p, root,
        p.plain_text(line, {80.0f, 14.0f, 480.0f}, engine::Color::linear_rgba(0.784f, 0.745f, 0.667f, 1.0f), ui::Justify::Centre, 2));
}

}  // namespace

// Draws from scratch, but only when needed: what is to be shown is folded into one text key, and a
// key equal to the last one ends the run. Whatever a change adds to the drawing has to go into the
// key too, or the screen keeps its old look until something else changes.
void update_notice_system(engine::World& world) {
  const auto* state = world.get_resource<UpdateState>();
  if (!state) return;
  auto& cache = world.local<NoticeCache>();
  const float scale = notice_text_scale(world);
  // The scale comes first, so a window resize that changes the text size rebuilds the notice even
  // if its words stay the same.
  std::string key = fmt::format("{:.2f}", scale);
  std::optional<NoticeContent> content;
  std::string foot;
  const auto startup = startup_status(world, *state);
  const auto* showcase = world.get_resource<ShowcaseUp>();
  const bool shown = on_login_screen(world) && !shell::switch_present("ORV_SHOWCASE_BARE");
  if (shown) {
    if (notice_up(*state)) {
      content = notice_content(*state);
      // The letters n, s and f keep the notice, the start-up status and the foot line apart, even
      // if their words should be equal.
      key += "n" + content->title;
      for (auto& l : content->lines) key += "\n" + l;
      for (Btn b : content->buttons) key += static_cast<char>('0' + static_cast<int>(b));
      if (content->progress) key += fmt::format("|{:.4f}", *content->progress);
      // The same download is drawn as a bar over the showcase or as a full loading screen without
      // it, so the key has to tell the two apart.
      if (startup) key += "|showcase";
    } else if (startup) {
      key += fmt::format("s{}|{:.2f}|{}", startup->first, startup->second, showcase->tip);
    } else {
      foot = state->checking
                 ? i18n::fill_placeholders(i18n::tr("update.checking_for_updates_this_is"), {{"a", shell::build_text()}})
                 : state->status;
      key += "f" + foot;
    }
  }
  if (cache.drawn && *cache.drawn == key) return;
  cache.drawn = key;
  // Beginning a build removes what the pane held before. That is why this comes ahead of the check
  // for shown: on leaving the login screen the key shrinks to the scale alone, and this one run
  // clears the notice.
  ui::Painter p = ui::Painter::begin(world, engine::text::kDefaultFont, kPane);
  if (!shown) return;
  auto ctx = assets::asset_context(world, "update_notice_system");
  if (content) {
    p.z = 90;
    p.on_top = true;
    if (content->progress) {
      std::string text = content->title;
      for (auto& l : content->lines) text += " \u00b7 " + l;
      // The showcase stays visible behind the bar, so this root does not block the pointer. The
      // loading screen covers everything and blocks it with its own root, as the message box does
      // below.
      if (startup) draw_loading_bar(p, ctx, spawn_root(p, false), text, *content->progress);
      else draw_download_loading_screen(world, p, text, *content->progress);
    } else {
      draw_message_box(world, p, ctx, spawn_root(p, true), *content, scale);
    }
  } else if (startup) {
    p.z = 90;
    p.on_top = true;
    const engine::Entity root = spawn_root(p, false);
    draw_loading_bar(p, ctx, root, startup->first, startup->second);
    draw_tip_line(p, root, showcase->tip);
  } else if (!foot.empty()) {
    // The foot line is part of the login screen and not a window over it, hence the low z and no
    // root.
    p.z = 21;
    const engine::Entity line = p.plain_text(foot, {120.0f, 418.0f, 400.0f}, engine::Color::linear_rgba(1.0f, 0.863f, 0.588f, 1.0f),
                                             ui::Justify::Centre, 0);
    p.commands.entity(line).insert(canvas::FontScale{0.75f});
  }
}

void login_hide_system(engine::World& world) {
  const auto* state = world.get_resource<UpdateState>();
  if (!state) return;
  struct Last {
    bool hide = false;
  };
  auto& last = world.local<Last>();
  // While the notice is up this runs through the nodes in each frame, so login parts spawned in
  // the meantime are hidden as well.
  const bool hide = on_login_screen(world) && notice_up(*state);
  const bool was = last.hide;
  if (hide != was) {
    last.hide = hide;
    ORV_LOG(info, kLog, "update: the login's form {} the window", hide ? "hidden under" : "back without");
  }
  // The run in which the notice goes still has was set and gives the nodes their visibility back.
  // From the next one on both are false, and the login's own visibility is left alone.
  if (!hide && !was) return;
  const engine::Visibility want = hide ? engine::Visibility::Hidden : engine::Visibility::Inherited;
  std::vector<engine::Entity> nodes;
  for (auto [e, front] : world.query<const login::FrontPart>()) nodes.push_back(e);
  for (auto [e, part] : world.query<const ui::Part>())
    if (part.pane == "news" || part.pane == "news_icon") nodes.push_back(e);
  for (engine::Entity e : nodes) {
    // A node without a visibility of its own shows as inherited.
    const engine::Visibility* vis = world.get<engine::Visibility>(e);
    // Inserts only where the value differs, so nodes that are right already are not written again
    // in each frame.
    if ((vis ? *vis : engine::Visibility::Inherited) != want) world.commands().entity(e).insert(want);
  }
}

void restart_into_update_system(engine::World& world) {
  const auto* state = world.get_resource<UpdateState>();
  struct Done {
    bool done = false;
  };
  auto& done = world.local<Done>();
  if (!state || !state->installed || done.done || !on_login_screen(world)) return;
  // Set before the checks, so a failed restart is logged once and not tried again in each
  // following frame.
  done.done = true;
  // An AppImage starts itself again and its start hands over; else the installed program runs,
  // once it has passed the same checks as the hand-over.
  std::string program = (paths::user_dir() / "app" / std::string(kProgramName)).string();
  if (auto image = shell::env_text("APPIMAGE")) {
    if (std::string fault = program_file_fault(*image); !fault.empty()) {
      ORV_LOG(warn, kLog, "update: couldn't restart ({}); the new version starts next time", fault);
      return;
    }
    program = *image;
  } else if (std::string fault = installed_release_fault(paths::user_dir() / "app"); !fault.empty()) {
    ORV_LOG(warn, kLog, "update: couldn't restart ({}); the new version starts next time", fault);
    return;
  }
  // The program's path goes first, as argv expects, and the arguments of this run follow, so the
  // new version starts with the same ones.
  std::vector<std::string> argv{program};
  for (auto& arg : program_arguments()) argv.push_back(std::move(arg));
  engine::os::SpawnOptions options;
  auto child = engine::os::spawn(argv, options);
  if (!child) {
    ORV_LOG(warn, kLog, "update: couldn't restart ({}); the new version starts next time", child.error);
    return;
  }
  ORV_LOG(info, kLog, "update: restarting into the new version");
  // The exit is asked for only after the child has started; each failure above returns earlier and
  // leaves this version running. Detaching lets the child go on without this process.
  child->detach();
  world.write(engine::AppExit{0});
}

void UpdatePlugin::build(engine::App& app) {
  ORV_LOG(info, kLog, "update: this is {}, commit {}", shell::build_text(), shell::build_commit());
  auto [tx, rx] = engine::channel<UpdateEvent>();
  UpdateState state;
  // Copied and not moved, because tx is still used below to send a faked event and to start the
  // workers.
  state.sender = tx;
  state.receiver = std::move(rx);
  const bool enabled = update_enabled();
  if (enabled) state.last_ask = std::chrono::steady_clock::now();
  state.self_update = enabled;
  UpdateJobs jobs;
  bool start = true;
  if (auto fake = shell::env_text("ORV_FAKE_NEWER")) {
    if (auto spec = parse_platform_spec(*fake)) {
      state.platform = spec->first;
      state.self_update = spec->first == "macos";
      state.faked = true;
      state.refused = spec->second;
      ORV_LOG(info, kLog, "update: playing the {} build with a newer one out (ORV_FAKE_NEWER){}", state.platform,
              state.refused ? ", refused by the server" : "");
      // Sent over the channel like a worker's event, so update_events_system handles it on its
      // first run. No worker is started in this case.
      tx.send(Newer{state.platform == "ios" || state.platform == "web" ? 0u : 42u, 2});
      start = false;
    } else {
      // An unreadable value leaves start set, so the usual start-up check goes ahead.
      ORV_LOG(warn, kLog, "update: ORV_FAKE_NEWER={}: not ios, android, windows, mac or web", *fake);
    }
  }
  // Looked at only when ORV_FAKE_NEWER has not taken over, so the two cannot both set the
  // platform.
  if (auto watch = start ? shell::env_text("ORV_WATCH") : std::nullopt) {
    if (auto spec = parse_watch(*watch)) {
      state.platform = spec->platform;
      state.watch = std::move(spec);
      state.faked = true;
      state.last_ask = std::chrono::steady_clock::now();
    }
  }
  if (start) {
    // Workers may send before the resources are inserted; their events wait in the channel until
    // the first frame.
    if (auto fake = shell::env_text("ORV_FAKE_UPDATE"))
      start_fake_update(jobs.workers, *fake, tx);
    else
      start_update(jobs.workers, tx, false);
  }
  app.insert_resource(std::move(state));
  app.insert_resource(std::move(jobs));
  // The order matters: events are applied before presses are handled, and both before drawing, so
  // a press shows its effect in the same frame. The sheet rows come last, after the drawing.
  app.add_systems(engine::Update, {update_events_system, ask_again_system, notice_buttons_system, update_notice_system,
                                   restart_into_update_system, picture_rows_system})
      .chain();
  // Read a second time and apart from the start decision, so the watch in the world is set up even
  // when ORV_FAKE_NEWER holds the login screen.
  if (auto watch = shell::env_text("ORV_WATCH")) {
    app.insert_resource(make_watch_state(*watch));
    app.add_systems(engine::Update, world_update_watch_system).run_if(screen::in_screen(screen::Screen::World));
  }
  // Placed before visibility is propagated, so that hiding the login form counts in the frame in
  // which the notice appears.
  app.add_systems(engine::PostUpdate, login_hide_system).before(engine::VisibilitySystems::Propagate);
}

}  // namespace orv::update
