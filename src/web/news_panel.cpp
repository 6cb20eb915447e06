/*
 * Shows a news feed as an icon with a count badge and a tip, and as a panel that scrolls and can
 * be dragged. NewsFeed is the shared state: the chained Update systems first bring it up to date
 * from replies, window bounds and input, and painting then draws what it holds. One function
 * derives the panel's rectangle from the feed, so drawing, dragging and the pane entry start from
 * the same numbers. In the world the panel also needs an entry in ui::Panes, and when that entry
 * is gone the feed's panel closes. Leaving the Front or World screen removes the drawn parts and
 * closes the panel.
 */
#include "web/news_panel.hpp"

#include "web/web_plugin.hpp"

#include "canvas/canvas.hpp"
#include "canvas/text_metrics.hpp"
#include "engine/core/time.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/events.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "web/log_target.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "i18n/text_table.hpp"
#include "menu/menu_options.hpp"
#include "screen/screen.hpp"
#include "ui/components.hpp"
#include "ui/painter.hpp"
#include "ui/panes.hpp"
#include "ui/scroll_drag.hpp"
#include "ui/window_env.hpp"

#include <algorithm>
#include <cmath>

namespace orv::web {
namespace {

// Three panes, because they are rebuilt at different times: badge and panel on each full pass of
// paint_news, the icon only when it is absent or the canvas bounds moved. kNewsPane is also the
// name that ui::Close, ui::ScrollTo and ui::Panes use for the panel.
constexpr std::string_view kIconPane = "news_icon";
constexpr std::string_view kBadgePane = "news_badge";
constexpr std::string_view kNewsPane = "news";
constexpr std::string_view kIconArt = "Quest_Bt_open.OZT";
constexpr float kPanelW = 190.0f;
constexpr float kLineH = 13.0f;
// Wrap width of the list text. The text starts 22 units into the panel and so ends at 166, left of
// the scroll bar at 172.
constexpr float kListW = 144.0f;

const engine::Color kHeadColour = ui::rgb255(150, 150, 150);
const engine::Color kTitleColour = ui::rgb255(255, 210, 100);
const engine::Color kBodyColour = ui::rgb255(230, 230, 230);
const engine::Color kNewColour = ui::rgb255(255, 70, 70);

float now_secs(const engine::World& world) {
  const auto* time = world.get_resource<engine::Time>();
  return time ? time->elapsed_secs : 0.0f;
}

bool in_world(const engine::World& world) { return screen::current_screen(world) == screen::Screen::World; }

// Without window metrics the canvas height stands in, so icon_place has a height to compare.
float logical_height(engine::World& world) {
  auto metrics = ui::primary_window_metrics(world);
  return metrics ? metrics->height() : ui::kCanvasHeight;
}

// The compact place is for small touch screens only.
bool compact_height(engine::World& world) {
  // The usable height under the placement environment counts here, not the full window height that
  // icon_place looks at. Without touch or metrics the answer is the normal layout.
  auto metrics = ui::primary_window_metrics(world);
  const ui::PlacementEnv env = ui::placement_env();
  if (!env.touch_active || !metrics) return false;
  return ui::usable_height(*metrics, env) < 460.0f;
}

// Scale and top left corner in canvas units. base raises the order numbers that icon and badge
// hand to the painter: 1, 2 and 3 in the world, 31, 32 and 33 elsewhere.
struct IconPlace {
  float s = 1.0f, x0 = 0.0f, y0 = 0.0f, base = 0.0f;
};

// Offsets count from the feed's canvas edges, not from the canvas origin, so the icon follows the
// visible corner. Outside the world a window lower than 460 enlarges it: 36 by 29 becomes 54 by
// 43.5.
IconPlace icon_place(engine::World& world, const NewsFeed& feed) {
  if (in_world(world)) return {1.0f, feed.canvas_left + 158.0f, feed.canvas_top + 28.0f, 0.0f};
  const float s = logical_height(world) < 460.0f ? 1.5f : 1.0f;
  return {s, feed.canvas_left + 6.0f, feed.canvas_top + 6.0f, 30.0f};
}

// Nothing shows before the feed has been received. Outside the world the icon then stays, read or
// unread; in the world it shows only while something is unread and the layout is not compact.
bool icon_shown(engine::World& world, const NewsFeed& feed) {
  if (!feed.received) return false;
  if (!in_world(world)) return true;
  return feed.unread() > 0 && !compact_height(world);
}

// Reads the node as const first and takes it mutably only for a real switch, so calling this every
// frame leaves an unchanged node alone.
void set_display(engine::World& world, engine::Entity e, bool shown) {
  const engine::Display want = shown ? engine::Display::Flex : engine::Display::None;
  if (const engine::Node* n = world.get<engine::Node>(e); n && n->display != want) world.get_mut<engine::Node>(e)->display = want;
}

// The Changed filter keeps a button that stays held from being reported again each frame; without
// it one long press would toggle the panel over and over.
template <class Marker>
std::vector<engine::Entity> pressed_with(engine::World& world) {
  std::vector<engine::Entity> out;
  for (auto [e, interaction, marker] :
       world.query<const engine::Interaction, const Marker>(engine::Changed<engine::Interaction>{}))
    if (interaction == engine::Interaction::Pressed) out.push_back(e);
  return out;
}

bool any_icon(engine::World& world) {
  for (auto [e] : world.query<>(engine::With<NewsIcon>{})) {
    (void)e;
    return true;
  }
  return false;
}

// Closes until close returns false, so no older entry of this name is left beside the new one.
// news_pane_in_world looks the entry up by name and compares its rectangle, and a leftover could
// be found instead.
void put_news_pane(engine::World& world, const NewsFeed& feed) {
  ui::Panes& panes = world.init_resource<ui::Panes>();
  while (panes.close(kNewsPane)) {
  }
  const ui::CanvasRect r = news_panel_rect(feed);
  panes.entries.emplace_back(kNewsPane, canvas::Virt{r.x0, r.y0, r.x1, r.y1});
}

}  // namespace

// Flattens the feed into the rows that scrolling counts and painting draws. A title wrapped to 2
// rows and a body wrapped to 5 give 1 + 2 + 5 + 1 = 9 rows with the head and the blank row; the
// blank follows the last item too.
std::vector<NewsLine> news_lines(const NewsFeed& feed) {
  std::vector<NewsLine> lines;
  for (const NewsItem& item : feed.items) {
    // Compared with seen_at_open and not with seen, since opening the panel raises seen to the
    // newest id and the markers would vanish at once.
    lines.push_back({item.head, kHeadColour, false, feed.seen_at_open < item.id});
    for (std::string& piece : canvas::wrap_text(item.title, canvas::WrapFont::Bold, kListW))
      lines.push_back({std::move(piece), kTitleColour, true, false});
    for (std::string& piece : canvas::wrap_text(item.body, canvas::WrapFont::Regular, kListW))
      lines.push_back({std::move(piece), kBodyColour, false, false});
    lines.push_back({"", kBodyColour, false, false});
  }
  return lines;
}

void toggle_news(NewsFeed& feed) {
  feed.open = !feed.open;
  if (feed.open) {
    // Must be copied before seen is raised below. With seen 4 and a newest id of 6, this keeps 4
    // while seen becomes 6, so items 5 and 6 carry the marker for as long as the panel is open.
    feed.seen_at_open = feed.seen;
    feed.scroll = 0;
    feed.blink_since.reset();
    // Relies on the newest item being first in the list. The max keeps seen from going back: with
    // seen 9 and a front id of 7 it stays 9.
    if (!feed.items.empty()) feed.seen = std::max(feed.seen, feed.items.front().id);
    save_news_seen(feed.seen);
  }
  ORV_LOG(info, kLog, "web: news window {}", feed.open ? "open" : "closed");
}

ui::CanvasRect news_panel_rect(const NewsFeed& feed) {
  // The compact place is fixed and ignores a dragged position; drag_news_panel does nothing in
  // this mode for the same reason.
  if (feed.compact) return {225.0f, 84.5f, 225.0f + kPanelW, 84.5f + 260.0f};
  const NewsPoint want = feed.position.value_or(NewsPoint{feed.canvas_left + 4.0f, feed.canvas_top + 40.0f});
  // The right limit is applied first and the left one last, so the left edge wins if the canvas is
  // narrower than the panel. With edges at -50 and 690, a wanted x of 600 becomes 500.
  const float x = std::max(feed.canvas_left, std::min(want.x, feed.canvas_right - kPanelW));
  // The limit of 80 keeps the bottom of the 400 high panel at 480 or above, unless canvas_top
  // itself lies lower than 80.
  const float y = std::max(feed.canvas_top, std::min(want.y, 80.0f));
  return {x, y, x + kPanelW, y + 400.0f};
}

// Row counts belong to the panel heights: rows start at 48, so 12 rows of 13 end at 204, above the
// close button at 260 - 37 = 223, and 23 rows end at 347, above 363. Change the heights, kLineH
// and these numbers together.
std::size_t news_lines_shown(const NewsFeed& feed) { return feed.compact ? 12 : 23; }

std::string news_tip_text(const NewsFeed& feed) {
  const std::size_t n = feed.unread();
  if (n == 0 || feed.items.empty()) return std::string(i18n::tr("web.news"));
  std::vector<std::string> title = canvas::wrap_text(feed.items.front().title, canvas::WrapFont::Regular, 260.0f);
  // Only the first wrapped row of the newest title is used, with dots added when more rows follow.
  std::string first = feed.items.front().title.empty() || title.empty() ? std::string() : title.front();
  if (title.size() > 1) first += "...";
  // The titled item is not counted again: 3 unread give its title and a remainder of 2, and a
  // single one gives no remainder text.
  const std::string more =
      n == 1 ? std::string() : i18n::fill_placeholders(i18n::tr("web.unread_more"), {{"unread", std::to_string(n - 1)}});
  return i18n::fill_placeholders(i18n::tr("web.new_title_more"), {{"title", first}, {"more", more}});
}

void news_canvas_bounds(engine::World& world) {
  const NewsFeed* feed = world.get_resource<NewsFeed>();
  if (!feed) return;
  const ui::CanvasPlacement c = ui::primary_canvas_fit(world);
  auto metrics = ui::primary_window_metrics(world);
  // A scale of zero would divide by zero below; in that case, or without metrics, the last bounds
  // stay in force.
  if (c.scale > 0.0f && metrics) {
    const ui::Margins safe = ui::placement_env().safe;
    // Turns window edges, less their margins, into canvas units. With the canvas placed at x 100,
    // scale 1.5 and a left margin of 10, this gives (10 - 100) / 1.5 = -60: the visible area
    // begins 60 units left of the canvas origin.
    const float left = (safe.left - c.x) / c.scale;
    const float top = (safe.top - c.y) / c.scale;
    const float right = (metrics->width() - safe.right - c.x) / c.scale;
    // Written only on a difference, because paint_news repaints whenever NewsFeed has changed and
    // this system runs every frame.
    if (left != feed->canvas_left || top != feed->canvas_top || right != feed->canvas_right) {
      NewsFeed& f = world.resource_mut<NewsFeed>();
      f.canvas_left = left;
      f.canvas_top = top;
      f.canvas_right = right;
    }
  }
  const bool compact = compact_height(world);
  if (compact != world.resource<NewsFeed>().compact) world.resource_mut<NewsFeed>().compact = compact;
}

void news_clicks(engine::World& world) {
  if (!world.get_resource<NewsFeed>()) return;
  const bool icon = !pressed_with<NewsIcon>(world).empty();
  const bool close = !pressed_with<CloseNews>(world).empty();
  if (icon) {
    // In the world the press asks through the menu's news request, as the system menu's entry
    // does, so an icon that came back over the open panel leaves it open.
    if (!in_world(world)) toggle_news(world.resource_mut<NewsFeed>());
    else if (auto* menu = world.get_resource_mut<menu::MenuOptions>()) menu->news_requested = true;
  }
  // open is read after the icon press has been handled, and a close press counts only while the
  // panel is open; a bare toggle would open a closed one.
  if (close && world.resource<NewsFeed>().open) toggle_news(world.resource_mut<NewsFeed>());
}

void close_news_on_escape(engine::World& world) {
  // Escape is handled here on the Front screen only. In the world the panel closes through its
  // ui::Panes entry, which news_pane_in_world watches.
  if (screen::current_screen(world) != screen::Screen::Front) return;
  const auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>();
  const NewsFeed* feed = world.get_resource<NewsFeed>();
  if (feed && feed->open && keys && keys->just_pressed(engine::KeyCode::Escape)) toggle_news(world.resource_mut<NewsFeed>());
}

void news_pane_in_world(engine::World& world) {
  // The system menu's News entry asks through the menu's state; the panel opens here.
  if (auto* menu = world.get_resource<menu::MenuOptions>(); menu && menu->news_requested && in_world(world)) {
    // Cleared even when the panel is already open, so a request is used up once and never closes
    // the panel.
    world.resource_mut<menu::MenuOptions>().news_requested = false;
    if (NewsFeed* asked = world.get_resource_mut<NewsFeed>(); asked && !asked->open) {
      toggle_news(*asked);
      // The entry must exist before the check below, which would otherwise take its absence for a
      // close and shut the panel in the same call.
      put_news_pane(world, *asked);
    }
  }
  const NewsFeed* feed = world.get_resource<NewsFeed>();
  if (!feed || !feed->open || !in_world(world)) return;
  const ui::CanvasRect r = news_panel_rect(*feed);
  const canvas::Virt want{r.x0, r.y0, r.x1, r.y1};
  const ui::Panes* panes = world.get_resource<ui::Panes>();
  const ui::PaneEntry* entry = panes ? panes->find(kNewsPane) : nullptr;
  if (!entry) {
    toggle_news(world.resource_mut<NewsFeed>());  // the toolkit closed the pane
    return;
  }
  // The rectangle changes with a drag, the canvas bounds or the compact mode. Dragging runs later
  // in the chain, so the entry catches up with it on the next pass.
  if (!(entry->rect == want)) put_news_pane(world, *feed);
}

void scroll_news(engine::World& world) {
  const NewsFeed* feed = world.get_resource<NewsFeed>();
  if (!feed) return;
  const std::size_t lines = news_lines(*feed).size();
  const std::size_t shown = news_lines_shown(*feed);
  // Highest first row: 30 rows with 23 shown give 7, and a list that fits gives 0.
  const std::size_t max = lines > shown ? lines - shown : 0;

  // If several bar messages arrived, the last one counts.
  std::optional<float> page;
  for (const ui::ScrollTo& to : world.read<ui::ScrollTo>())
    if (to.name == kNewsPane) page = to.page;
  if (page && feed->open) {
    // page is a fraction of the scroll range: 0.5 of 7 is 3.5 and rounds to row 4. Negative values
    // are raised to zero before the cast to an unsigned type.
    const auto to = static_cast<std::size_t>(std::max(0.0f, std::round(static_cast<float>(max) * *page)));
    if (to != feed->scroll) {
      world.resource_mut<NewsFeed>().scroll = to;
      ORV_LOG(info, kLog, "web: news bar to line {} of {}", to, max);
    }
  }

  // A wheel turn without a vertical part (a sideways swipe) does not scroll the list.
  int sum = 0;
  // Each wheel message counts as one step whatever its size; two up and one down leave one step
  // up, which is 3 rows.
  for (const engine::MouseWheel& w : world.read<engine::MouseWheel>())
    if (w.y != 0.0f) sum += w.y > 0.0f ? 1 : -1;
  if (sum == 0 || !feed->open) return;
  auto pointer = ui::pointer_canvas_pos(world);
  if (!pointer) return;
  const ui::CanvasRect r = news_panel_rect(*feed);
  // The panel's own rectangle serves where no pane entry exists; an entry replaces it with its
  // area adjusted by the finger scale.
  canvas::Virt area{r.x0, r.y0, r.x1, r.y1};
  if (const auto* panes = world.get_resource<ui::Panes>())
    if (const ui::PaneEntry* entry = panes->find(kNewsPane)) area = ui::finger_rect(*entry, panes->finger_scale);
  if (pointer->x < area.x0 || pointer->x > area.x1 || pointer->y < area.y0 || pointer->y > area.y1) return;
  // Signed arithmetic, since row 2 minus 3 must become -1 and then 0; unsigned it would wrap to a
  // huge row. The clamp also pulls back a row that lies past the end after the list got shorter.
  const long long next = std::clamp(static_cast<long long>(feed->scroll) - 3LL * sum, 0LL, static_cast<long long>(max));
  if (static_cast<std::size_t>(next) != feed->scroll) {
    world.resource_mut<NewsFeed>().scroll = static_cast<std::size_t>(next);
    ORV_LOG(info, kLog, "web: news wheel to line {} of {}", next, max);
  }
}

namespace {
// Kept between runs through world.local. dx and dy are the pointer's distance from the panel's
// corner at the press, so the panel does not jump to the pointer.
struct DragState {
  bool dragging = false;
  float dx = 0.0f, dy = 0.0f;
};
}  // namespace

void drag_news_panel(engine::World& world) {
  const NewsFeed* feed = world.get_resource<NewsFeed>();
  const auto* mouse = world.get_resource<engine::ButtonInput<engine::MouseButton>>();
  if (!feed || !feed->open || feed->compact || !mouse) return;
  auto pointer = ui::pointer_canvas_pos(world);
  if (!pointer) return;
  DragState& drag = world.local<DragState>();
  const ui::CanvasRect r = news_panel_rect(*feed);
  if (mouse->just_pressed(engine::MouseButton::Left)) {
    // Only the top 30 units are a handle. A press elsewhere sets this to false, so holding the
    // button over the list and moving does not drag.
    drag.dragging = pointer->x >= r.x0 && pointer->x <= r.x0 + kPanelW && pointer->y >= r.y0 && pointer->y <= r.y0 + 30.0f;
    drag.dx = pointer->x - r.x0;
    drag.dy = pointer->y - r.y0;
  }
  if (!drag.dragging || !mouse->pressed(engine::MouseButton::Left)) return;
  // Same limits as news_panel_rect, so the stored position is the one drawn. Grabbed at 130 with
  // the panel at 100, dx is 30, and a pointer at 180 puts the panel at 150.
  const float x = std::max(feed->canvas_left, std::min(pointer->x - drag.dx, feed->canvas_right - kPanelW));
  const float y = std::max(feed->canvas_top, std::min(pointer->y - drag.dy, 80.0f));
  // While position is empty, news_panel_rect uses its default place beside the canvas edges, so it
  // is filled only when the corner really differs.
  if (x != r.x0 || y != r.y0) world.resource_mut<NewsFeed>().position = NewsPoint{x, y};
}

namespace {
// What the last paint was made for: the screen, and the canvas bounds the icon was placed with.
struct PaintMemory {
  bool painted = false;
  screen::Screen screen = screen::Screen::Front;
  float left = -1.0f, top = -1.0f, right = -1.0f;
};

void paint_icon(engine::World& world, const IconPlace& at, const NewsFeed& feed, PaintMemory& memory) {
  const bool have_icon = any_icon(world);
  // Keeps the button entity, and with it its Interaction, through feed changes such as a scroll
  // step. Leaving the Front or World screen removes the icon in clear_news_panes, so the next
  // paint builds it for the new place.
  if (have_icon && memory.left == feed.canvas_left && memory.top == feed.canvas_top && memory.right == feed.canvas_right) return;
  memory.left = feed.canvas_left;
  memory.top = feed.canvas_top;
  memory.right = feed.canvas_right;
  ui::Painter p = ui::Painter::begin(world, engine::text::kDefaultFont, kIconPane);
  const ui::Rect rect{at.x0, at.y0, 36.0f * at.s, 29.0f * at.s};
  const engine::Entity icon = p.picture_button(kIconArt, rect, ui::Source{0.0f, 29.0f, 36.0f, 58.0f},
                                               static_cast<std::int32_t>(at.base) + 1, std::nullopt, i18n::tr("web.news"));
  p.commands.entity(icon).insert(NewsIcon{});
}

}  // namespace

void paint_news(engine::World& world) {
  const NewsFeed* held = world.get_resource<NewsFeed>();
  if (!held) return;
  PaintMemory& memory = world.local<PaintMemory>();
  const screen::Screen now = screen::current_screen(world);
  // Repaints on the first run, on another screen or on a changed feed. Anything else that should
  // alter the picture has to go through NewsFeed.
  if (memory.painted && memory.screen == now && !world.resource_changed<NewsFeed>()) return;
  memory.painted = true;
  memory.screen = now;
  const NewsFeed& feed = *held;
  const IconPlace at = icon_place(world, feed);
  const bool shown = icon_shown(world, feed);
  const auto b = static_cast<std::int32_t>(at.base);

  if (!shown) {
    // Beginning the pane and drawing nothing empties it, which takes the icon away.
    if (any_icon(world)) (void)ui::Painter::begin(world, engine::text::kDefaultFont, kIconPane);
  } else {
    paint_icon(world, at, feed, memory);
  }

  const std::size_t n = feed.unread();
  {
    // Begun even without a count, so that a badge from an earlier pass disappears. The block ends
    // this painter before the next pane is begun.
    ui::Painter p = ui::Painter::begin(world, engine::text::kDefaultFont, kBadgePane);
    if (shown && n > 0) {
      p.fill({at.x0 + 25.0f * at.s, at.y0 - 2.0f * at.s, 14.0f * at.s, 11.0f * at.s}, ui::rgb255(200, 20, 20), b + 2);
      const engine::Entity count = p.text(n < 10 ? std::to_string(n) : "9+", {at.x0 + 25.0f * at.s, at.y0 - 2.0f * at.s, 14.0f * at.s},
                                          engine::colors::white, ui::Justify::Centre, b + 3);
      p.commands.entity(count).insert(canvas::FontScale{at.s});
    }
  }

  // Tip and panel share this pane but not their condition: in the world the panel can be open
  // while icon and tip are hidden because nothing is unread.
  ui::Painter p = ui::Painter::begin(world, engine::text::kDefaultFont, kNewsPane);
  if (shown) {
    const std::string tip = news_tip_text(feed);
    // Leaves 4 units on each side of the text: a text 100 wide at scale 1.5 gives a box of 162.
    const float w = (canvas::text_width(tip, canvas::WrapFont::Regular) + 8.0f) * at.s;
    // The tip sits to the right of the icon in the world and below it elsewhere.
    const float bx = in_world(world) ? at.x0 + 40.0f * at.s : at.x0;
    const float by = in_world(world) ? at.y0 + 8.0f * at.s : at.y0 + 32.0f * at.s;
    const engine::Entity box = p.fill({bx, by, w, 14.0f * at.s}, ui::rgb255(0, 0, 0, 204), 31);
    const engine::Entity text = p.plain_text(tip, {bx + 4.0f * at.s, by + at.s, w}, kTitleColour, ui::Justify::Left, 32);
    // The marker lets animate_news_icon show and hide both parts without a repaint.
    p.commands.entity(box).insert(NewsTip{});
    p.commands.entity(text).insert(NewsTip{}, canvas::FontScale{at.s});
  }
  if (!feed.open) return;
  const ui::CanvasRect r = news_panel_rect(feed);
  const float x = r.x0, y = r.y0, h = r.y1 - r.y0;
  p.panel_back({x, y, kPanelW, h}, i18n::tr("web.news"), std::nullopt);
  const engine::Entity corner =
      p.picture_button("newui_item_back01.OZT", {x + 150.0f, y, 40.0f, 40.0f}, ui::Source{150.0f, 0.0f, 190.0f, 40.0f}, 6,
                       std::nullopt, "x");
  // CloseNews is what news_clicks looks for, and ui::Close names the pane to the toolkit.
  // news_clicks runs before news_pane_in_world, so when both act in one pass the feed is already
  // closed and is not toggled a second time.
  p.commands.entity(corner).insert(CloseNews{}, ui::Close{kNewsPane});
  const std::vector<NewsLine> lines = news_lines(feed);
  if (lines.empty())
    p.plain_text(std::string(i18n::tr("web.no_news")), {x, y + 60.0f, kPanelW}, kBodyColour, ui::Justify::Centre, 6);
  const std::size_t shown_lines = news_lines_shown(feed);
  for (std::size_t k = 0; feed.scroll + k < lines.size() && k < shown_lines; ++k) {
    const NewsLine& line = lines[feed.scroll + k];
    const ui::At place{x + 22.0f, y + 48.0f + kLineH * static_cast<float>(k), kListW};
    if (line.styled) p.text(line.text, place, line.colour, ui::Justify::Left, 6);
    else p.plain_text(line.text, place, line.colour, ui::Justify::Left, 6);
    if (line.fresh) p.plain_text(std::string(i18n::tr("web.new")), place, kNewColour, ui::Justify::Right, 6);
  }
  // The bar is drawn only with more rows than fit, which also keeps the divisor above zero. Row 3
  // of a range of 7 gives about 0.43, the same fraction scroll_news turns back into a row.
  if (lines.size() > shown_lines)
    p.scrollbar(kNewsPane, {x + 172.0f, y + 48.0f, kLineH * static_cast<float>(shown_lines)}, 7,
                static_cast<float>(feed.scroll) / static_cast<float>(lines.size() - shown_lines));
  const engine::Entity close = p.picture_button("newui_exit_00.OZT", {x + 13.0f, y + h - 37.0f, 36.0f, 29.0f}, std::nullopt, 7);
  p.commands.entity(close).insert(ui::Close{kNewsPane}, CloseNews{});
}

void animate_news_icon(engine::World& world) {
  const NewsFeed* feed = world.get_resource<NewsFeed>();
  if (!feed) return;
  const float now = now_secs(world);
  // Without a blink start the huge value puts both time limits below out of reach.
  const float since = feed->blink_since ? now - *feed->blink_since : 1e9f;
  const bool blinking = since < 6.0f;
  bool hovered = false;
  for (auto [e, interaction] : world.query<const engine::Interaction>(engine::With<NewsIcon>{}))
    hovered = hovered || interaction == engine::Interaction::Hovered || interaction == engine::Interaction::Pressed;
  for (auto [e, image, interaction] : world.query<engine::ImageNode, const engine::Interaction>(engine::With<NewsIcon>{})) {
    const bool over = interaction == engine::Interaction::Hovered || interaction == engine::Interaction::Pressed;
    float row = 29.0f;
    // Row 0 in the first half of each second and row 29 in the second: 2.3 seconds give 0, 2.7
    // give 29.
    if (blinking) row = since - std::floor(since) < 0.5f ? 0.0f : 29.0f;
    else if (over || feed->unread() > 0) row = 0.0f;
    // This rectangle is in units three times as fine as the ui::Source used in paint_icon: row 29
    // becomes 87 to 174, and a width of 36 becomes 108.
    const engine::ImageRect want{{0.0f, 3.0f * row}, {108.0f, 3.0f * row + 87.0f}};
    if (!image.rect || !(*image.rect == want)) image.rect = want;
  }
  // After the feed starts blinking the tip stays 8 seconds, two longer than the blinking.
  const bool tip = hovered || since < 8.0f;
  std::vector<engine::Entity> tips;
  // Collected first, so that nodes are not changed while the query is being walked.
  for (auto [e] : world.query<>(engine::With<NewsTip>{})) tips.push_back(e);
  for (engine::Entity e : tips) set_display(world, e, tip);
}

void clear_news_panes(engine::World& world) {
  std::vector<engine::Entity> gone;
  for (auto [e, part] : world.query<const ui::Part>())
    if (part.pane == kNewsPane || part.pane == kIconPane || part.pane == kBadgePane) gone.push_back(e);
  auto commands = world.commands();
  for (engine::Entity e : gone) commands.entity(e).despawn();
  // Otherwise the panel would count as open on the next screen and be painted there at once.
  if (const NewsFeed* feed = world.get_resource<NewsFeed>(); feed && feed->open) world.resource_mut<NewsFeed>().open = false;
}

void add_news_systems(engine::App& app) {
  app.add_message<ui::ScrollTo>();
  app.add_message<engine::MouseWheel>();
  // The order matters: replies come in first, bounds are set before anything uses the panel's
  // rectangle, news_pane_in_world follows news_clicks to serve its request in the same pass, and
  // painting follows all input.
  app.add_systems(engine::Update,
                  {fetch_news, drain_web_replies, news_canvas_bounds, news_clicks, close_news_on_escape,
                   news_pane_in_world, scroll_news, drag_news_panel, paint_news, animate_news_icon})
      .chain()
      .run_if(news_runs);
  app.add_systems(engine::OnExit(screen::Screen::Front), clear_news_panes);
  app.add_systems(engine::OnExit(screen::Screen::World), clear_news_panes);
}

}  // namespace orv::web
