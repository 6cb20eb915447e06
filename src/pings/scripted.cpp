/*
 * Turns two sources into Place messages: the text of ORV_PINGS, read as timed entries, and a left
 * press with Alt held over bare ground. The text goes through script_entries and
 * read_script_entry, and scripted_pings writes each entry once its time has come. Neither system
 * changes the Marks store; "pin off" reads it to find the hero's own pin.
 */
#include "pings/scripted.hpp"

#include "combat_core/hovered.hpp"
#include "dev_core/acts_here.hpp"
#include "drops/drops.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/window/window.hpp"
#include "orv/terrain/terrain.hpp"
#include "pings/frame_facts.hpp"
#include "player/hero_access.hpp"
#include "player/records.hpp"
#include "player_core/screen_geometry.hpp"
#include "shell/switches.hpp"
#include "shell/text.hpp"
#include "windows_core/pointer_over_ui.hpp"

#include <fmt/format.h>

#include <charconv>

namespace orv::pings {
namespace {

// Takes the whole text or nothing. from_chars accepts no leading plus, so one is cut off first:
// "+12" gives 12, while "12a", an empty text and a number too large for 32 bits give nullopt.
std::optional<std::int32_t> int_of(std::string_view s) {
  if (s.starts_with("+")) s.remove_prefix(1);
  std::int32_t v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc{} || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

std::optional<float> float_of(std::string_view s) {
  if (s.starts_with("+")) s.remove_prefix(1);
  float v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc{} || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

// Splits at the first comma and trims nothing: "10,12" gives (10, 12), but "1,2,3" fails because
// "2,3" is not a whole number.
std::optional<std::pair<std::int32_t, std::int32_t>> coords_of(std::string_view s) {
  const std::size_t comma = s.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const auto x = int_of(s.substr(0, comma)), y = int_of(s.substr(comma + 1));
  if (!x || !y) return std::nullopt;
  return std::pair{*x, *y};
}

std::string place_text(const std::optional<Place>& p) {
  if (!p) return "None";
  return fmt::format("Some(Place {{ pin: {}, tile: ({}, {}) }})", p->pin, p->tile.first, p->tile.second);
}

}  // namespace

// The pieces are views into value, which must outlive them. An empty value gives one empty piece
// and a closing semicolon an empty last one; read_script_entry passes over both.
std::vector<std::string_view> script_entries(std::string_view value) {
  std::vector<std::string_view> out;
  for (;;) {
    const std::size_t semi = value.find(';');
    out.push_back(value.substr(0, semi));
    if (semi == std::string_view::npos) return out;
    value.remove_prefix(semi + 1);
  }
}

std::optional<ScriptEntry> read_script_entry(std::string_view entry) {
  const std::vector<std::string_view> w = shell::words(entry);
  if (w.empty()) return std::nullopt;
  const std::optional<float> at = float_of(w[0]);
  if (!at) return std::nullopt;
  // From here on the entry counts even if its request is not understood: it stays ScriptNothing,
  // waits for its time and is logged as None.
  ScriptEntry e{*at, ScriptNothing{}};
  const auto coords = w.size() > 2 ? coords_of(w[2]) : std::nullopt;
  if (w.size() > 1 && w[1] == "ping" && coords) e.ask = ScriptPing{*coords};
  else if (w.size() > 2 && w[1] == "pin" && w[2] == "off") e.ask = ScriptPinOff{};
  else if (w.size() > 1 && w[1] == "pin" && coords) e.ask = ScriptPin{*coords};
  return e;
}

void scripted_pings(engine::World& world) {
  // Index of the first entry not yet handled, kept between frames because the text is split anew
  // each time.
  std::size_t& next = world.local<std::size_t>();
  const std::optional<std::string> value = shell::env_text("ORV_PINGS");
  if (!value || !dev::acts_here(world, "ORV_PINGS")) return;
  const std::vector<std::string_view> entries = script_entries(*value);
  const float now = now_secs(world);
  while (next < entries.size()) {
    const std::optional<ScriptEntry> e = read_script_entry(entries[next]);
    if (!e) {
      ++next;
      continue;
    }
    // Entries are taken in written order, so an early time behind a late one waits: in "5 ping
    // 1,1; 2 ping 2,2" both are written at 5 s.
    if (e->at > now) return;
    ++next;
    std::optional<Place> place;
    if (const auto* ping = std::get_if<ScriptPing>(&e->ask)) place = Place{false, ping->tile};
    else if (const auto* pin = std::get_if<ScriptPin>(&e->ask)) place = Place{true, pin->tile};
    else if (std::holds_alternative<ScriptPinOff>(e->ask)) {
      // Sent as a second pin on the tile where the hero's own pin stands; without such a pin
      // nothing is written.
      if (const PingMark* own = world.resource<Marks>().pin_of(hero_name(world))) place = Place{true, {own->x, own->y}};
    }
    ORV_LOG(info, kLog, "pings: ORV_PINGS {} -> {}", entries[next - 1], place_text(place));
    if (place) world.write(*place);
  }
}

void alt_click_ping(engine::World& world) {
  const auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>();
  const auto* mouse = world.get_resource<engine::ButtonInput<engine::MouseButton>>();
  if (!keys || !mouse || !keys->any_pressed({engine::KeyCode::AltLeft, engine::KeyCode::AltRight}) ||
      !mouse->just_pressed(engine::MouseButton::Left))
    return;
  if (const auto* over = world.get_resource<windows::PointerOverUi>(); over && over->value) return;
  if (const auto* hovered = world.get_resource<combat::Hovered>(); hovered && hovered->entity) return;
  if (const auto* drop = world.get_resource<drops::HoveredDrop>(); drop && drop->item) return;
  // The hero's own ground click must be idle too: nothing queued, the press not taken.
  if (const auto* queue = world.get_resource<player::ClickQueue>(); queue && queue->intent) return;
  if (const auto* press = world.get_resource<player::Press>(); press && (press->taken || press->elsewhere)) return;
  const engine::Window* window = nullptr;
  for (auto [e, w] : world.query<const engine::Window>(engine::With<engine::PrimaryWindow>{})) window = &w;
  if (!window) return;
  const std::optional<glm::vec2> physical = player::cursor_in_window(*window);
  const float scale = window->resolution.effective_scale();
  // The cursor is in physical pixels and is divided by the scale below: (960, 540) at 1.5 becomes
  // (640, 360). Written as !(scale > 0), the test turns away NaN as well as zero.
  if (!physical || !(scale > 0.0f)) return;
  const std::optional<engine::Entity> camera = player::main_camera(world);
  if (!camera) return;
  const auto* computed = world.get<engine::ComputedCamera>(*camera);
  const auto* global = world.get<engine::GlobalTransform>(*camera);
  if (!computed || !global) return;
  const auto ground = player::cursor_ground_point(*computed, *global, [&](float x, float y) { return player::ground_height(world, x, y); },
                                                  *physical / scale);
  if (!ground) return;
  const Place place{false, {orv::terrain::tile_of(ground->x), orv::terrain::tile_of(ground->y)}};
  ORV_LOG(info, kLog, "pings: alt+click on the ground at [{}, {}]", place.tile.first, place.tile.second);
  world.write(place);
}

}  // namespace orv::pings
