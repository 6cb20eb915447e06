#pragma once
// The news icon with its unread badge, tip and blinking, and the news panel with its list,
// scrolling and dragging, on the login screen and in the world.
#include "web/news_feed.hpp"

#include "engine/core/app.hpp"
#include "engine/core/color.hpp"
#include "ui/canvas_placement.hpp"

#include <string>
#include <vector>

namespace orv::web {

struct NewsLine {
  std::string text;
  engine::Color colour;
  bool styled = false;  // the painter's font (titles), else the plain one
  bool fresh = false;   // carries the "New" marker
};

// Markers.
struct NewsIcon {};
struct NewsTip {};
struct CloseNews {};

std::vector<NewsLine> news_lines(const NewsFeed& feed);
// Opens or closes the panel; opening marks everything up to the newest item seen.
void toggle_news(NewsFeed& feed);

// The panel's rectangle (x0, y0, x1, y1) for the feed's place.
ui::CanvasRect news_panel_rect(const NewsFeed& feed);
std::size_t news_lines_shown(const NewsFeed& feed);
// The icon's tip text for the feed.
std::string news_tip_text(const NewsFeed& feed);

void news_canvas_bounds(engine::World& world);
void news_clicks(engine::World& world);
void close_news_on_escape(engine::World& world);
void news_pane_in_world(engine::World& world);
void scroll_news(engine::World& world);
void drag_news_panel(engine::World& world);
void paint_news(engine::World& world);
void animate_news_icon(engine::World& world);
void clear_news_panes(engine::World& world);

// Registers the feed's and the panel's systems as one chained group.
void add_news_systems(engine::App& app);

}  // namespace orv::web
