/*
 * Turns the server's duel packets into the shared Fight state and draws two boxes from it. Each
 * frame duel_messages applies the packets in order and then does what they asked for: sounds, a
 * notice, opening the result pane. The systems after it follow Fight: one keeps the opponent in
 * PkStates, one forgets a closed result, and two repaint the score and result boxes when what they
 * show has changed. They run as a chain, so each sees the same frame's changes.
 */
#include "duel/duel.hpp"

#include "actors/actor.hpp"
#include "audio_core/sfx.hpp"
#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "combat_core/pk_states.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "i18n/text_table.hpp"
#include "net/events.hpp"
#include "net/wire.hpp"
#include "engine/ui/interaction.hpp"
#include "item_info/game_text.hpp"
#include "screen/screen.hpp"
#include "ui/components.hpp"
#include "ui/painter.hpp"
#include "ui/panes.hpp"
#include "ui/window_env.hpp"

namespace orv::duel {
namespace {

constexpr const char* kLog = "orv_client::duel";

engine::text::FontId bold_font(engine::World& world) {
  const canvas::BoldFont* bold = world.get_resource<canvas::BoldFont>();
  return bold ? bold->font : engine::text::kDefaultFont;
}

void draw_result(engine::World& world, const std::optional<std::pair<std::string, std::string>>& result) {
  ui::Painter p = ui::Painter::begin(world, bold_font(world), "duel_result");
  if (!result) return;
  p.image("newui_msgbox_back.OZJ", {205, 72, 222, 212}, 40);
  p.image("newui_DuelWindow.OZT", {246, 85, 148, 138}, 41);
  p.image("newui_msgbox_top.OZT", {205, 70, 230, 67}, 42);
  // Seven strips of 15 fill the gap between the top, which ends at 70 + 67 = 137, and the bottom
  // at 242: 137 + 7 * 15 = 242.
  for (float y : {137.0f, 152.0f, 167.0f, 182.0f, 197.0f, 212.0f, 227.0f})
    p.image("newui_msgbox_middle.OZT", {205, y, 230, 15}, 42);
  p.image("newui_msgbox_bottom.OZT", {205, 242, 230, 50}, 42);
  p.text(item_info::game_text(2694), {205, 170, 230}, ui::rgb255(255, 255, 0), ui::Justify::Centre, 43);
  p.plain_text(item_info::game_text_fmt(2695, {result->first}), {205, 190, 230}, engine::colors::white,
               ui::Justify::Centre, 43);
  p.plain_text(item_info::game_text_fmt(2696, {result->second}), {205, 205, 230}, engine::colors::white,
               ui::Justify::Centre, 43);
  // Without its picture the OK button is a plain box with its word, so the box can still be closed.
  const engine::Entity ok = p.picture_button("newui_button_ok.OZT", {293, 242, 54, 30}, ui::Source{0, 0, 54, 30}, 43, ui::Frames{54, 30});
  p.commands.entity(ok).insert(OkButton{});
}

}  // namespace

std::string score_key(const Fight& f, bool small) {
  // A hidden window has the empty key, so names and scores changing behind it cause no repaint. A
  // shown one at 3 to 2 gives both names, then 3, 2 and a 0 or 1 for the placement.
  if (!f.window) return {};
  // The unit separator cannot occur in a name, so two different states never share a key.
  std::string key = f.ours + '\x1f' + f.theirs + '\x1f' + std::to_string(f.our_score) + '\x1f' +
                    std::to_string(f.their_score) + '\x1f' + (small ? "1" : "0");
  return key;
}

void duel_result_ok(engine::World& world) {
  bool pressed = false;
  for (auto [e, ok, interaction] : world.query<const OkButton, const engine::Interaction>(engine::Changed<engine::Interaction>{}))
    pressed |= interaction == engine::Interaction::Pressed;
  if (pressed)
    if (ui::Panes* panes = world.get_resource_mut<ui::Panes>()) panes->close("duel_result");
  const Fight* fight = world.get_resource<Fight>();
  const ui::Panes* panes = world.get_resource<ui::Panes>();
  // Looks at the pane after the close above, so a press takes effect in this frame; a pane closed
  // in another way drops the result too. duel_result_box then sees the change and repaints without
  // it.
  if (fight && fight->result && !(panes && panes->is_open("duel_result"))) {
    ORV_LOG(info, kLog, "duel: result box closed");
    world.resource_mut<Fight>().result.reset();
  }
}

void duel_result_box(engine::World& world) {
  using Result = std::optional<std::pair<std::string, std::string>>;
  Result& drawn = world.local<Result>();
  const Fight* fight = world.get_resource<Fight>();
  const Result now = fight ? fight->result : std::nullopt;
  // The result painted last is kept between calls, so the box with its OK button is built once per
  // change and not every frame.
  if (now == drawn) return;
  drawn = now;
  draw_result(world, now);
}

void duel_score_box(engine::World& world) {
  std::string& drawn = world.local<std::string>();
  const Fight* fight = world.get_resource<Fight>();
  if (!fight) return;
  const auto window = ui::primary_window_metrics(world);
  const bool small = window && ui::small_touch(*window, ui::placement_env());
  std::string key = score_key(*fight, small);
  if (key == drawn) return;
  drawn = std::move(key);
  ui::Painter p = ui::Painter::begin(world, bold_font(world), "duel_score");
  if (!fight->window) return;
  const float y0 = small ? 96.0f : 359.0f;
  const engine::Color blue = ui::rgb255(0, 150, 255), red = ui::rgb255(255, 25, 25);
  p.image("newui_Figure_ground.OZT", {509, y0, 131, 70}, 3);
  p.text(std::to_string(fight->our_score), {540, y0 + 27, 22}, blue, ui::Justify::Left, 4);
  p.text(fight->ours, {564, y0 + 27, 74}, blue, ui::Justify::Left, 4);
  p.text(std::to_string(fight->their_score), {540, y0 + 50, 22}, red, ui::Justify::Left, 4);
  p.text(fight->theirs, {564, y0 + 50, 74}, red, ui::Justify::Left, 4);
}

void apply_duel_packet(std::span<const std::uint8_t> p, Fight& f, std::string_view hero, float now, DuelOutcome& out) {
  // The subtype is in byte 3; each case then checks its own length before reading a field, and a
  // short packet changes nothing.
  if (p.size() < 4 || p[0] != 0xC1 || p[2] != 0xAA) return;
  const auto name = [&](std::size_t at) { return net::string_from_field(p, at, 10); };
  switch (p[3]) {
    case 0x01:
      // Bytes 5 and 6 hold the index and 7 to 16 the name, hence 17; a byte 4 other than 0 starts
      // no duel.
      if (p.size() < 17 || p[4] != 0) return;
      f = Fight{};
      f.ours = std::string(hero);
      f.theirs = name(7);
      f.their_index = net::be_index(p, 5);
      f.active = f.fighting = f.window = true;
      ORV_LOG(info, kLog, "duel: on with {} ({})", f.theirs, f.their_index);
      out.sounds.push_back("Sound/iDuelStart.wav");
      break;
    case 0x03:
      if (p.size() < 5 || p[4] != 0) return;
      ORV_LOG(info, kLog, "duel: ended, score window gone");
      // result is kept, so the result box stays until it is closed, while the score window goes at
      // once.
      f.fighting = f.window = f.result_up = false;
      break;
    case 0x04: {
      if (p.size() < 10) return;
      std::uint8_t a = p[8], b = p[9];
      // The first index goes with byte 8, the second with byte 9. With their_index 300, indexes
      // 300 and 200 and scores 2 and 5, the swap makes it 5 for us and 2 for them.
      if (f.active && net::be_index(p, 4) == f.their_index && net::be_index(p, 6) != f.their_index) std::swap(a, b);
      if (a == f.our_score && b == f.their_score) return;
      ORV_LOG(info, kLog, "duel: score {} {} - {} {}", f.ours, a, b, f.theirs);
      f.our_score = a;
      f.their_score = b;
      break;
    }
    case 0x07: {
      if (p.size() < 30) return;
      std::string first = name(6), second = name(16);
      std::uint16_t first_index = net::be_index(p, 26), second_index = net::be_index(p, 28);
      // Puts the hero on our side whichever place the packet gives; when neither name is the
      // hero's, the first named counts as ours. Name and index swap together so that their_index
      // stays the opponent's.
      if (second == hero) {
        std::swap(first, second);
        std::swap(first_index, second_index);
      }
      f.ours = std::move(first);
      f.theirs = std::move(second);
      f.their_index = second_index;
      f.active = true;
      ORV_LOG(info, kLog, "duel: {} v {} ({})", f.ours, f.theirs, f.their_index);
      break;
    }
    case 0x0C:
      if (p.size() < 24) return;
      f.result = std::pair{name(4), name(14)};
      ORV_LOG(info, kLog, "duel: finished, {} won against {} ({} - {})", f.result->first, f.result->second, f.our_score,
              f.their_score);
      // Ends the targeting but leaves window set; result_up and result_at start the wait that
      // duel_messages ends.
      f.fighting = false;
      f.result_up = true;
      f.result_at = now;
      out.result_notice = true;
      out.sounds.push_back("Sound/iDuelWindow.wav");
      break;
    default: break;
  }
}

void duel_messages(engine::World& world) {
  Fight& fight = world.resource_mut<Fight>();
  const auto* stats = world.get_resource<canvas::Stats>();
  const std::string hero = stats ? stats->name : std::string();
  const float now = world.get_resource<engine::Time>() ? world.resource<engine::Time>().elapsed_secs : 0.0f;
  DuelOutcome out;
  for (const net::NetEvent& event : world.read<net::NetEvent>()) {
    // Only a Moved without who and with a map counts, and only once a result is in; a move during
    // the duel leaves the window up.
    if (const auto* moved = std::get_if<net::Moved>(&event); moved && !moved->who && moved->map) {
      if (fight.result_up && fight.window) {
        ORV_LOG(info, kLog, "duel: moved to map {} after the result, score window gone", *moved->map);
        fight.window = fight.result_up = false;
      }
    } else if (const auto* raw = std::get_if<net::Raw>(&event)) {
      apply_duel_packet(raw->bytes, fight, hero, now, out);
    }
  }
  for (std::string& sound : out.sounds) world.write(audio::Sfx{std::move(sound)});
  if (out.result_notice) {
    if (auto* log = world.get_resource_mut<chat::ChatLog>())
      chat::post_notice(*log, i18n::fill_placeholders(i18n::tr("duel.back"), {{"s", 10}}),
                        engine::Color::linear_rgba(0.392f, 0.588f, 1.0f, 1.0f));
    // Opened in the same call that stores the result, because duel_result_ok, later in the chain,
    // forgets a result whose pane is not open.
    world.resource_mut<ui::Panes>().open("duel_result", 205, 70, 230, 222);
  }
  // Strictly more than 15 seconds: a result at 100 keeps the window at 115 and loses it in the
  // first frame after.
  if (fight.result_up && now - fight.result_at > 15.0f && fight.window) {
    ORV_LOG(info, kLog, "duel: score window gone after the result");
    fight.window = fight.result_up = false;
  }
}

void duel_opponent_target(engine::World& world) {
  const Fight& fight = world.resource<Fight>();
  std::optional<std::uint16_t> candidate;
  // Found by name among the actors now present, so an opponent without an actor leaves the slot
  // empty although the duel goes on. The index comes from the actor, not from their_index.
  if (fight.fighting)
    for (auto [e, a] : world.query<const actors::Actor>())
      if (a.kind == actors::ActorKind::Player && a.name == fight.theirs) candidate = a.index;
  auto* pk = world.get_resource<combat::PkStates>();
  if (!pk) return;
  // Compared first so that PkStates is written only on a change; duel tells an empty slot from an
  // opponent with index 0.
  const std::optional<std::uint16_t> held = pk->duel != 0 ? std::optional(pk->duel_opponent_index) : std::nullopt;
  if (held != candidate) {
    ORV_LOG(info, kLog, "duel: opponent target {} ({})",
            candidate ? fmt::format("Some({})", *candidate) : std::string("None"), fight.theirs);
    combat::PkStates& w = world.resource_mut<combat::PkStates>();
    w.duel = candidate ? 1 : 0;
    w.duel_opponent_index = candidate.value_or(0);
  }
  const std::optional<std::string> name = candidate ? std::optional(fight.theirs) : std::nullopt;
  if (pk->duel_opponent_name != name) world.resource_mut<combat::PkStates>().duel_opponent_name = name;
}

// The duel systems run only while Playing, so once that state is left none of them would empty the
// opponent's slot; it is cleared here together with Fight.
void reset_duel(engine::World& world) {
  world.insert_resource(Fight{});
  if (auto* pk = world.get_resource_mut<combat::PkStates>()) {
    pk->duel = 0;
    pk->duel_opponent_index = 0;
    pk->duel_opponent_name.reset();
  }
}

void DuelPlugin::build(engine::App& app) {
  app.init_resource<Fight>();
  app.add_message<audio::Sfx>();
  app.add_systems(engine::Update, {duel_messages, duel_opponent_target, duel_result_ok, duel_score_box, duel_result_box})
      .chain()
      .run_if(engine::in_state(screen::Screen::Playing));
  app.add_systems(engine::OnExit(screen::Screen::World), reset_duel);
}

}  // namespace orv::duel
