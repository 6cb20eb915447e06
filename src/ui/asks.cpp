/*
 * Turns the front of the Asks queue into a box of painter parts and turns a press on its buttons
 * into an Answer. draw_message_box runs its work only when Asks was marked changed, and compares
 * the front with its own copy of the last drawn Ask before rebuilding. The buttons carry an
 * AskButton with the answer's number; answer_by_click reads it and pops the queue through
 * Asks::answer. Taking Asks mutably for that marks it changed, which brings up the next box or
 * clears the screen.
 */
#include "ui/asks.hpp"

#include "canvas/canvas.hpp"
#include "canvas/text_metrics.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "ui/components.hpp"
#include "ui/log_target.hpp"
#include "ui/painter.hpp"

#include <cmath>
#include <vector>

namespace orv::ui {
namespace {

struct BoxLine {
  std::string text;
  ParagraphStyle style;
};

// Splits the text at line breaks, then wraps each paragraph to 180 canvas units. Every wrapped
// line takes its paragraph's style, so the style index advances per paragraph and not per line;
// paragraphs beyond the style list keep the default.
std::vector<BoxLine> box_lines(const Ask& ask) {
  std::vector<BoxLine> lines;
  std::size_t paragraph = 0;
  std::string_view rest = ask.text;
  while (true) {
    const std::size_t cut = rest.find('\n');
    const std::string_view text = rest.substr(0, cut);
    ParagraphStyle style;
    if (ask.style && paragraph < ask.style->paragraphs.size()) style = ask.style->paragraphs[paragraph];
    for (std::string& line : canvas::wrap_text(text, canvas::WrapFont::Regular, 180.0f)) lines.push_back({std::move(line), style});
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
    ++paragraph;
  }
  return lines;
}

void picture_button(Painter& p, std::string_view art, float x, float by, std::uint8_t button) {
  const engine::Entity node = p.picture_button(art, {x, by, 54.0f, 30.0f}, Source{0.0f, 0.0f, 54.0f, 30.0f}, 82, Frames{54.0f, 30.0f});
  p.commands.entity(node).insert(AskButton{button});
}

void text_button(Painter& p, std::string_view label, float x, float by, std::uint8_t button) {
  p.commands.entity(p.text_button(label, {x, by, 108.0f}, 82)).insert(AskButton{button});
}

}  // namespace

void Asks::tell(std::string text) { queue.push_back(Ask{std::move(text), std::nullopt, {}, std::nullopt, std::nullopt, 0, false}); }

void Asks::question(std::string_view id, std::int32_t value, std::string text) {
  queue.push_back(Ask{std::move(text), std::nullopt, std::string(id), std::nullopt, std::nullopt, value, true});
}

// Does nothing on an empty queue, so a late answer is harmless. The question is taken off the
// queue before its Answer is written, and notices without an id are dropped silently.
void Asks::answer(engine::World& world, std::uint8_t button) {
  if (queue.empty()) return;
  const Ask front = std::move(queue.front());
  queue.pop_front();
  if (!front.id.empty()) world.write(Answer{front.id, front.value, button});
}

void open_ask_one_label(Asks& asks, std::string_view id, std::string text, std::string_view ok_label) {
  asks.queue.push_back(Ask{std::move(text), std::nullopt, std::string(id), ok_label, std::nullopt, 0, false});
}

// Text starts 35 units below the top at 16 per line, and middle rows of 15 are added until it
// fits. Three lines give ceil(11 / 15) = 1 row, so with top 100 the buttons stand at 182; one or
// two lines need no row, the negative result being raised to 0.
MessageBoxLayout message_box_layout(std::size_t lines, float top) {
  const float l = static_cast<float>(lines);
  const int n = std::max(static_cast<int>(std::ceil((16.0f * l - 37.0f) / 15.0f)), 0);
  return {n, top, top + 67.0f + 15.0f * static_cast<float>(n)};
}

namespace {

// The Ask last drawn, kept as a copy because the queue's front may be gone by the next run.
struct DrawnAsk {
  std::optional<Ask> ask;
};

bool box_on_screen(engine::World& world) {
  for (auto [e, part] : world.query<const Part>())
    if (part.pane == "msgbox") return true;
  return false;
}

}  // namespace

void draw_message_box(engine::World& world) {
  if (!world.resource_changed<Asks>()) return;
  // Read without mutable access, which would mark Asks changed and defeat the check above on the
  // next run.
  const Asks& queued = world.resource<Asks>();
  std::optional<Ask>& drawn = world.local<DrawnAsk>().ask;
  // The parts are checked as well as the text: if the box's nodes are gone, it is rebuilt even for
  // an unchanged front.
  if (!queued.queue.empty() && drawn == queued.queue.front() && box_on_screen(world)) return;
  drawn = queued.queue.empty() ? std::nullopt : std::optional<Ask>(queued.queue.front());
  const canvas::BoldFont* bold = world.get_resource<canvas::BoldFont>();
  // Begun before the empty check below, as this function has no other step that takes down an
  // answered box.
  Painter p = Painter::begin(world, bold ? bold->font : engine::text::kDefaultFont, "msgbox");
  p.on_top = true;
  const Asks& asks = world.resource<Asks>();
  if (asks.queue.empty()) return;
  const Ask ask = asks.queue.front();
  const std::vector<BoxLine> lines = box_lines(ask);
  const MessageBoxLayout box = message_box_layout(lines.size(), ask.style ? ask.style->top : 100.0f);
  const float y = box.top;
  const float n = static_cast<float>(box.middle_rows);

  // Layers: the back at 80, the frame pieces at 81, text and buttons at 82.
  p.image("newui_msgbox_back.OZJ", {205.0f, y + 2.0f, 222.0f, 107.0f + 15.0f * n}, 80);
  p.image("newui_msgbox_top.OZT", {205.0f, y, 230.0f, 67.0f}, 81);
  for (int i = 0; i < box.middle_rows; ++i)
    p.image("newui_msgbox_middle.OZT", {205.0f, y + 67.0f + 15.0f * static_cast<float>(i), 230.0f, 15.0f}, 81);
  p.image("newui_msgbox_bottom.OZT", {205.0f, y + 67.0f + 15.0f * n, 230.0f, 50.0f}, 81);

  for (std::size_t j = 0; j < lines.size(); ++j) {
    const At at{205.0f, y + 35.0f + 16.0f * static_cast<float>(j), 230.0f};
    if (lines[j].style.bold) p.label(lines[j].text, at, lines[j].style.colour, Justify::Centre, 82);
    else p.plain_label(lines[j].text, at, lines[j].style.colour, Justify::Centre, 82);
  }

  const float by = box.button_row;
  // Two labels settle the buttons here; the picture buttons and the greyed OK belong to the other
  // boxes.
  if (ask.ok_label && ask.cancel_label) {
    text_button(p, *ask.ok_label, 213.0f, by, 1);
    text_button(p, *ask.cancel_label, 319.0f, by, 0);
    return;
  }
  struct Entry {
    std::string_view art;
    float x;
    std::uint8_t button;
  };
  std::vector<Entry> entries;
  // A lone OK is centred on the canvas: 293 plus half of 54 is 320, as is 266 plus half of 108 for
  // the labelled one.
  if (ask.two_buttons) entries = {{"newui_button_ok.OZT", 235.0f, 1}, {"newui_button_cancel.OZT", 350.0f, 0}};
  else entries = {{"newui_button_ok.OZT", 293.0f, 1}};
  for (const Entry& e : entries) {
    if (e.button == 1 && ask.ok_label) {
      text_button(p, *ask.ok_label, 266.0f, by, 1);
    } else if (e.button == 1 && ask.style && ask.style->ok_disabled) {
      // The greyed OK is a plain image without AskButton, so clicking it answers nothing.
      if (auto node = p.image(e.art, {e.x, by, 54.0f, 30.0f}, 82)) {
        // Greyed: the node is still queued, so the tint goes in after it.
        p.commands.push([node = *node](engine::World& w) {
          if (engine::ImageNode* img = w.get_mut<engine::ImageNode>(node))
            img->color = engine::Color::srgba(0.8f, 0.8f, 0.8f, 230.0f / 255.0f);
        });
      }
    } else {
      picture_button(p, e.art, e.x, by, e.button);
    }
  }
}

void answer_by_click(engine::World& world) {
  std::optional<std::uint8_t> pressed;
  // Filtered to changed interactions, so a button that merely stays pressed is not read again.
  for (auto [e, button, interaction] : world.query<const AskButton, const engine::Interaction>(engine::Changed<engine::Interaction>{})) {
    if (interaction == engine::Interaction::Pressed) {
      pressed = button.button;
      break;
    }
  }
  // Leaves before resource_mut, which would otherwise mark Asks changed on every run.
  if (!pressed) return;
  Asks& asks = world.resource_mut<Asks>();
  asks.answer(world, *pressed);
  // Keeps holds_input true after the last box is gone, while the answering press is still down.
  asks.swallow = true;
  ORV_LOG(info, kLog, "ui: message box answered by click, press swallowed");
}

}  // namespace orv::ui
