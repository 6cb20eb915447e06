/*
 * Keeps a text box over each seller with an open store and animates two parts of the trade window.
 * draw_store_titles works out the wanted boxes from Store, the actors and the chat balloons,
 * compares them with the Title entities in the world, and either rebuilds them all or just updates
 * their hover colours. spread_store_titles then works on the laid-out boxes and moves them through
 * their WorldText offset, whose resting height of -16 must match the one spawn_box gives.
 * trade_blink is separate and writes colours alone.
 */
#include "trade/store_titles.hpp"

#include "actors/actor.hpp"
#include "canvas/canvas.hpp"
#include "canvas/world_text.hpp"
#include "chat/balloons.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "item_info/game_text.hpp"
#include "player_core/hero_control.hpp"
#include "trade/components.hpp"
#include "trade/log_target.hpp"
#include "trade/shared.hpp"
#include "ui/painter.hpp"
#include "ui/social.hpp"
#include "ui/window_env.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <tuple>

namespace orv::trade {
namespace {

// Hovering swaps the pair: orange text on brown becomes brown text on orange, the backgrounds
// being the same tones at 0.784 alpha.
constexpr engine::Color kOrange = engine::Color::linear_rgba(0.98f, 0.588f, 0.0f, 1.0f);
constexpr engine::Color kBrown = engine::Color::linear_rgba(0.4235f, 0.2235f, 0.1608f, 0.784f);
constexpr engine::Color kBrownText = engine::Color::linear_rgba(0.4235f, 0.2235f, 0.1608f, 1.0f);
constexpr engine::Color kOrangeBack = engine::Color::linear_rgba(0.98f, 0.588f, 0.0f, 0.784f);
constexpr engine::Color kYellow = engine::Color::linear_rgba(0.902f, 0.902f, 0.0f, 1.0f);
constexpr engine::Color kYellowHover = engine::Color::linear_rgba(0.902f, 0.902f, 1.0f, 1.0f);
constexpr engine::Color kSpeech = engine::Color::linear_rgba(0.902f, 0.863f, 0.784f, 1.0f);

// Characters of UTF-8 text (continuation bytes do not count).
std::size_t chars(std::string_view s) {
  // A continuation byte has 10 as its top two bits, which the mask isolates: the two bytes C3 A9
  // count as one character.
  return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The byte offset of character k.
std::size_t byte_of(std::string_view s, std::size_t k) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Skipping continuation bytes means the offset returned is where a character starts; a k past
    // the last character gives the size.
    if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
    if (n == k) return i;
    ++n;
  }
  return s.size();
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The speech of every balloon over the entity, joined with spaces.
std::string speech_of(engine::World& world, engine::Entity who) {
  std::string out;
  for (auto [e, balloon] : world.query<const chat::Balloon>()) {
    if (balloon.speaker != who) continue;
    for (const auto& row : balloon.rows) out += (out.empty() ? "" : " ") + row.text;
  }
  return out;
}

// One order for the wanted and the existing boxes, so they can be compared in pairs whatever order
// the queries yield. The tuple holds references and must not outlive its Title.
auto sort_key(const Title& t) { return std::tie(t.index, t.name, t.title, t.speech, t.seller); }

// Sellers are matched by actor index, leaving out monsters and the dying. Our own box has no name,
// which is how spawn_box knows to use the hero's and how a press on it is ignored.
std::vector<Title> wanted_boxes(engine::World& world, const Store& store) {
  std::vector<Title> wanted;
  if (!store.show_titles) return wanted;
  for (auto [e, actor] : world.query<const actors::Actor>()) {
    if (actor.is_monster() || actor.dying) continue;
    auto it = store.titles.find(actor.index);
    if (it == store.titles.end()) continue;
    wanted.push_back({e, actor.index, actor.name, it->second, speech_of(world, e)});
  }
  if (store.open)
    for (auto [e, player] : world.query<const player::Player>())
      wanted.push_back({e, kOwnStoreIndex, std::nullopt, store.title, speech_of(world, e)});
  std::sort(wanted.begin(), wanted.end(), [](const Title& a, const Title& b) { return sort_key(a) < sort_key(b); });
  return wanted;
}

void spawn_box(engine::Commands& commands, const Title& t, const std::string& hero_name) {
  engine::Node node;
  node.position_type = engine::PositionType::Absolute;
  node.padding = engine::UiRect::px(3.0f, 3.0f, 2.0f, 2.0f);
  const std::string label(item_info::game_text(1104));
  const std::string name = t.name ? *t.name : hero_name;
  const std::string title = split_title(t.title);
  // The root carries the Title itself, which is what the next frame compares against. The label is
  // its own text; name, title and speech are child spans.
  const engine::Entity root =
      commands
          .spawn(t, node, engine::Text{label}, engine::TextFont{{}, 10.0f, engine::LineHeight::relative(1.0f), 400},
                 engine::TextColor{kOrange}, engine::TextLayout{engine::Justify::Center, engine::LineBreak::NoWrap},
                 engine::BackgroundColor{kBrown}, engine::Button{},
                 canvas::WorldText{canvas::EntityAnchor{t.seller, 220.0f}, glm::vec2(0.0f, -16.0f), 10.0f, std::nullopt, 0.0f, 0.0f})
          .id();
  commands.spawn(engine::TextSpan{name}, engine::TextColor{kYellow}, engine::ChildOf{root});
  commands.spawn(engine::TextSpan{"\n" + title}, engine::TextColor{engine::colors::white}, TitleLines{}, engine::ChildOf{root});
  if (!t.speech.empty()) {
    std::size_t widest = 0;
    std::istringstream lines(title);
    for (std::string line; std::getline(lines, line);) widest = std::max(widest, chars(line));
    // The speech wraps to the widest line above it: a first line of 8 + 6 characters over title
    // lines of 10 and 12 gives 14.
    const std::size_t width = std::max(chars(label) + chars(name), widest);
    commands.spawn(engine::TextSpan{"\n" + wrap_speech(t.speech, width)}, engine::TextColor{kSpeech}, TitleLines{},
                   engine::ChildOf{root});
  }
}

// Writes only on a real difference, and does nothing when the entity lacks the component.
template <class T>
void set_colour(engine::World& world, engine::Entity e, engine::Color colour) {
  if (const auto* c = world.get<T>(e); c && c->color != colour) world.get_mut<T>(e)->color = colour;
}

}  // namespace

std::string split_title(std::string_view title) {
  const std::size_t n = chars(title), half = n / 2;
  // The last space up to the middle wins, else the first one after it. "Cheap rings here" has 16
  // characters and spaces at 5 and 11; the middle is 8, so it splits at 5.
  std::optional<std::size_t> at;
  for (std::size_t k = 0; k <= half && k < n; ++k)
    if (title[byte_of(title, k)] == ' ') at = k;
  if (!at)
    for (std::size_t k = half; k < n; ++k)
      if (title[byte_of(title, k)] == ' ') {
        at = k;
        break;
      }
  std::string out(title);
  if (at) out[byte_of(title, *at)] = '\n';
  return out;
}

// At width 10, "sell good ring" puts "sell good" (4 + 1 + 4 = 9) on one line and "ring" on the
// next, as 9 + 1 + 4 is 14. Runs of spaces and line breaks collapse to one separator, and a word
// longer than the width stays whole on its own line.
std::string wrap_speech(std::string_view text, std::size_t width) {
  std::string out;
  std::size_t line = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && is_space(text[i])) ++i;
    std::size_t j = i;
    while (j < text.size() && !is_space(text[j])) ++j;
    if (j == i) break;
    const std::string_view word = text.substr(i, j - i);
    const std::size_t len = chars(word);
    if (out.empty()) {
      out = word;
      line = len;
    } else if (line + 1 + len > width) {
      out += "\n";
      out += word;
      line = len;
    } else {
      out += " ";
      out += word;
      line += 1 + len;
    }
    i = j;
  }
  return out;
}

void draw_store_titles(engine::World& world) {
  // A press on another seller's box asks to browse that store.
  std::vector<ui::Social> browse;
  for (auto [e, title, state] : world.query<const Title, const engine::Interaction>(engine::Changed<engine::Interaction>{}))
    if (state == engine::Interaction::Pressed && title.name) browse.push_back({ui::SocialAction::Buy, *title.name, title.index});
  for (ui::Social& s : browse) world.write(std::move(s));

  const std::vector<Title> wanted = wanted_boxes(world, world.resource<Store>());
  // A seller's speech shows under his title, so his balloon stands down meanwhile.
  std::vector<engine::Entity> flips;
  for (auto [e, balloon] : world.query<const chat::Balloon>()) {
    const engine::Entity speaker = balloon.speaker;
    const bool under = std::any_of(wanted.begin(), wanted.end(), [speaker](const Title& t) { return t.seller == speaker; });
    if (balloon.under_title != under) flips.push_back(e);
  }
  // The list holds just the balloons whose flag is wrong, so toggling sets it right.
  for (engine::Entity e : flips) world.get_mut<chat::Balloon>(e)->under_title ^= true;
  std::vector<std::pair<Title, engine::Entity>> existing;
  for (auto [e, title] : world.query<const Title>()) existing.emplace_back(title, e);
  std::sort(existing.begin(), existing.end(), [](const auto& a, const auto& b) { return sort_key(a.first) < sort_key(b.first); });
  // The sizes are compared first because this form of std::equal reads as many existing boxes as
  // there are wanted ones.
  const bool same = wanted.size() == existing.size() &&
                    std::equal(wanted.begin(), wanted.end(), existing.begin(), [](const Title& w, const auto& e) { return w == e.first; });
  if (!same) {
    const auto speaking = std::count_if(wanted.begin(), wanted.end(), [](const Title& t) { return !t.speech.empty(); });
    ORV_LOG(info, kLog, "trade: titles drawn {}, {} speaking under their title", wanted.size(), speaking);
    auto commands = world.commands();
    for (const auto& [title, e] : existing) commands.entity(e).despawn();
    const auto* stats = world.get_resource<canvas::Stats>();
    for (const Title& t : wanted) spawn_box(commands, t, stats ? stats->name : std::string());
    // The colour pass below must not run now, since existing names the boxes just despawned.
    return;
  }
  for (const auto& [title, root] : existing) {
    const auto* state = world.get<engine::Interaction>(root);
    const bool hovered = state && *state != engine::Interaction::None;
    set_colour<engine::TextColor>(world, root, hovered ? kBrownText : kOrange);
    set_colour<engine::BackgroundColor>(world, root, hovered ? kOrangeBack : kBrown);
    const auto* children = world.get<engine::Children>(root);
    if (!children) continue;
    for (engine::Entity span : *children)
      set_colour<engine::TextColor>(world, span, world.has<TitleLines>(span) ? engine::colors::white : hovered ? kYellowHover : kYellow);
  }
}

void spread_store_titles(engine::World& world) {
  const float s = ui::primary_canvas_fit(world).scale;
  // The scale is a divisor further down; this form also turns away a NaN.
  if (!(s > 0.0f)) return;
  struct Box {
    engine::Entity e;
    float left, width, height, natural, push;
  };
  std::vector<Box> boxes;
  for (auto [e, title, node, laid, text] : world.query<const Title, const engine::Node, const engine::ComputedNode, const canvas::WorldText>()) {
    if (node.left.kind != engine::Val::Kind::Px || node.top.kind != engine::Val::Kind::Px) continue;
    const glm::vec2 size = laid.logical_size();
    // The laid-out top already includes the last push, so it is taken off to get the natural top.
    // At scale 2 an offset of -36 is a push of -40, and the last loop turns it back: -40 / 2 - 16
    // = -36.
    const float push = (text.offset.y + 16.0f) * s;
    boxes.push_back({e, node.left.value, size.x, size.y, node.top.value - push, push});
  }
  for (Box& i : boxes)
    for (const Box& j : boxes) {
      if (&i == &j) continue;
      if (!(j.left < i.left + i.width && j.left + j.width > i.left)) continue;
      const float ti = i.natural + i.push, tj = j.natural + j.push;
      if (!(tj < ti + i.height && tj + j.height > ti)) continue;
      // With both 30 high, i at 100 and j at 120: 130 is above j's middle at 135, so i moves up to
      // 90 and ends where j begins. With j at 110 the middle is 125, so i goes below j to 140.
      // Pushes change in place, and later pairs see them.
      if (ti + i.height < tj + 0.5f * j.height) i.push = tj - i.height - i.natural;
      else i.push = tj + j.height - i.natural;
    }
  for (const Box& b : boxes) {
    const float offset = b.push / s - 16.0f;
    if (auto* text = world.get_mut<canvas::WorldText>(b.e); text && std::abs(text->offset.y - offset) > 0.001f) text->offset.y = offset;
  }
}

void trade_blink(engine::World& world) {
  const float t = game_clock(world);
  const engine::Color tint = t < world.resource<Trade>().accept_unlock_at ? engine::Color::linear_rgba(1, 0, 0, 1) : engine::colors::white;
  std::vector<engine::Entity> accept;
  for (auto [e, mark, image] : world.query<const MyAccept, const engine::ImageNode>())
    if (image.color != tint) accept.push_back(e);
  for (engine::Entity e : accept) world.get_mut<engine::ImageNode>(e)->color = tint;
  // The sum swings between 75 and 475 and is capped at 255, so the text is fully opaque whenever
  // the sine is -0.1 or more and dips to about 0.29 at its lowest.
  const float a = std::min(200.0f * std::sin(t * 1000.0f / 200.0f) + 275.0f, 255.0f) / 255.0f;
  std::vector<engine::Entity> blinking;
  for (auto [e, mark, colour] : world.query<const Blink, const engine::TextColor>())
    if (colour.color.a != a) blinking.push_back(e);
  for (engine::Entity e : blinking) world.get_mut<engine::TextColor>(e)->color.a = a;
}

}  // namespace orv::trade
