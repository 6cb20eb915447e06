/*
 * Reads, changes and writes the sidebar's layout. load_layout turns the file's line into a
 * Sidebar; the key, tab, tool button and environment-switch systems work out the next open panel
 * and store it through set_open; save_layout then composes the line again and writes it when the
 * text differs from the last one. set_open leaves the resource untouched when nothing changes,
 * because save_layout relies on change detection. With no_save set the layout still changes in
 * memory, but no file is written.
 */
#include "sidebar/sidebar_state.hpp"

#include "engine/core/time.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "engine/os/files.hpp"
#include "engine/ui/interaction.hpp"
#include "i18n/text_table.hpp"
#include "menu/key_block.hpp"
#include "menu/menu_options.hpp"
#include "paths/folders.hpp"
#include "paths/user_files.hpp"
#include "shell/switches.hpp"
#include "shell/text.hpp"
#include "sidebar/log_target.hpp"

#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <vector>

namespace orv::sidebar {
namespace {

constexpr std::size_t kLayoutFileCap = 4096;  // the line is under 100 bytes; more is not ours

std::vector<std::string_view> layout_tokens(std::string_view text) { return shell::words(text); }

// The whole token must be a number: from_chars stops at the first character it cannot use, so
// "12px" fails the end check. It does not take a leading plus, so one is stripped first, but not
// from "+-5", which would then read as -5. "nan" and "inf" do parse and are left to layout_pair.
std::optional<float> layout_float(std::string_view token) {
  if (token.size() > 1 && token[0] == '+' && token[1] != '-') token.remove_prefix(1);
  float value = 0.0f;
  const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
  if (ec != std::errc{} || end != token.data() + token.size()) return std::nullopt;
  return value;
}

// Both numbers parse and are finite.
std::optional<CanvasXY> layout_pair(std::string_view x, std::string_view y) {
  const std::optional<float> fx = layout_float(x), fy = layout_float(y);
  if (!fx || !fy || !std::isfinite(*fx) || !std::isfinite(*fy)) return std::nullopt;
  return CanvasXY{*fx, *fy};
}

// An absent position is written as two NaN tokens so that the tokens after it keep their places;
// layout_pair reads them back as none because they are not finite.
std::string layout_pair_text(const std::optional<CanvasXY>& at) {
  if (!at) return "NaN NaN";
  return plain_float(at->x) + " " + plain_float(at->y);
}

// The dash matches neither panel name in parse_layout_text, so it reads back as no open panel.
std::string_view open_token(std::optional<PanelKind> open) {
  if (!open) return "-";
  return *open == PanelKind::Xp ? "xp" : "target";
}

// Rust-like debug form of a float: always with a fraction ("4.0", "37.5").
std::string debug_float(float v) {
  std::string s = plain_float(v);
  if (std::isfinite(v) && s.find('.') == std::string::npos) s += ".0";
  return s;
}

}  // namespace

std::string_view pane_name(PanelKind kind) { return kind == PanelKind::Xp ? "sidebar xp" : "sidebar target"; }
std::string_view title_key(PanelKind kind) {
  return kind == PanelKind::Xp ? "sidebar.hunting_tracker" : "sidebar.target_info";
}
std::string_view debug_text(PanelKind kind) { return kind == PanelKind::Xp ? "Xp" : "Target"; }
std::string debug_text(std::optional<PanelKind> kind) {
  return kind ? fmt::format("Some({})", debug_text(*kind)) : std::string("None");
}
std::string_view title(PanelKind kind) { return i18n::tr(title_key(kind)); }

std::string debug_text(const std::optional<Dock>& dock) {
  if (!dock) return "None";
  return fmt::format("Some(Dock {{ right: {}, bottom: {}, off: ({}, {}), across: {} }})", dock->right, dock->bottom,
                     debug_float(dock->off.x), debug_float(dock->off.y), dock->across);
}

std::string plain_float(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  // The longest shortest-form fixed text of a finite float is under 50 characters, so it fits.
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  if (ec != std::errc{}) return "0";
  return std::string(buf, end);
}

// Tokens are taken by position: 5 is the open panel, 6 to 9 the two panel positions, 10 to 14 the
// dock; 1 to 4 are not looked at. "v1 1 1 1 xp target 100 40 NaN NaN r t 0 34 col" opens Target
// Info, puts the Hunting Tracker at (100, 40), leaves Target Info's place automatic and docks the
// strip as a column at the right, 34 below the top.
ParsedLayout parse_layout_text(std::string_view text) {
  ParsedLayout out;
  const std::vector<std::string_view> t = layout_tokens(text);
  if (t.empty() || t[0] != "v1") {
    out.ignored = t.empty() ? "empty" : fmt::format("version {:?} is not v1", t[0].substr(0, 16));
    return out;
  }
  if (t.size() < 10) {
    out.ignored = fmt::format("{} tokens, at least 10 needed", t.size());
    return out;
  }
  Sidebar& s = out.layout;
  if (t[5] == "target") s.open = PanelKind::Target;
  else if (t[5] == "xp") s.open = PanelKind::Xp;
  s.xp_at = layout_pair(t[6], t[7]);
  s.target_at = layout_pair(t[8], t[9]);
  // The dock is all or nothing: with 10 to 14 tokens, or with an offset that is not a finite
  // number, the strip keeps its automatic home.
  if (t.size() >= 15) {
    if (const std::optional<CanvasXY> off = layout_pair(t[12], t[13])) {
      Dock d;
      // A word other than "r", "b" or "row" counts as left, top or column; it does not reject the
      // dock.
      d.right = t[10] == "r";
      d.bottom = t[11] == "b";
      // Negative offsets become 0, which keeps Dock's rule whatever the file says.
      d.off = {std::max(off->x, 0.0f), std::max(off->y, 0.0f)};
      d.across = t[14] == "row";
      s.dock = d;
    }
  }
  return out;
}

std::string compose_layout_text(const Sidebar& s) {
  // The fixed words after the version fill tokens 1 to 4, so the open panel lands on token 5,
  // where the parser looks for it. Without a dock the line ends at ten tokens, the fewest the
  // parser accepts.
  std::string text = fmt::format("v1 1 1 1 xp {} {} {}", open_token(s.open), layout_pair_text(s.xp_at),
                                 layout_pair_text(s.target_at));
  if (s.dock) {
    const Dock& d = *s.dock;
    text += fmt::format(" {} {} {} {} {}", d.right ? "r" : "l", d.bottom ? "b" : "t", plain_float(d.off.x),
                        plain_float(d.off.y), d.across ? "row" : "col");
  }
  return text;
}

std::filesystem::path layout_file_path() { return paths::user_dir() / "sidebar.txt"; }

Sidebar load_layout() {
  if (shell::switch_present("ORV_USER") || shell::switch_present("ORV_OFFSCREEN")) {
    Sidebar s;
    s.no_save = true;
    return s;
  }
  const std::filesystem::path path = layout_file_path();
  // Missing or unreadable: the defaults. An unreadable file is the player's all the same: it goes
  // aside before a layout is written in its place, and when it cannot be moved none is written.
  paths::UserFileRead got = paths::read_user_file(path, kLayoutFileCap);
  if (got.error) {
    Sidebar s;
    if (got.aside) {
      ORV_LOG(warn, kLog, "sidebar: {} not read: {}; kept as {}", path.string(), *got.error, got.aside->string());
    } else {
      ORV_LOG(warn, kLog, "sidebar: {} not read: {}; cannot be moved aside, the layout is not saved in this run",
              path.string(), *got.error);
      s.no_save = true;
    }
    return s;
  }
  // Neither an error nor a text: the defaults come back without a warning, and saving stays on.
  if (!got.text) return {};
  ParsedLayout parsed = parse_layout_text(*got.text);
  if (parsed.ignored) ORV_LOG(warn, kLog, "sidebar: {} ignored: {}", path.string(), *parsed.ignored);
  return parsed.layout;
}

// With Target Info open this switches to the Hunting Tracker instead of closing the sidebar; a
// second press then closes it.
std::optional<PanelKind> toggle_tracker(std::optional<PanelKind> open) {
  if (open == PanelKind::Xp) return std::nullopt;
  return PanelKind::Xp;
}

std::optional<PanelKind> toggle_tab(std::optional<PanelKind> open, PanelKind kind) {
  if (open == kind) return std::nullopt;
  return kind;
}

std::optional<PanelKind> parse_sidebar_switch(std::string_view value) {
  if (value == "xp") return PanelKind::Xp;
  if (value == "target") return PanelKind::Target;
  return std::nullopt;
}

void set_open(engine::World& world, std::optional<PanelKind> open) {
  if (world.resource<Sidebar>().open != open) world.resource_mut<Sidebar>().open = open;
}

void sidebar_o_key(engine::World& world) {
  const auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>();
  if (!keys || !keys->just_pressed(engine::KeyCode::KeyO)) return;
  // Held back while text is typed, while the system menu holds the keys, and while the game menu
  // the bar's Window button opens (the bar's menu) is open: the one flag the button toggles.
  if (menu::hot_keys_held(world)) return;
  if (const auto* menu = world.get_resource<menu::MenuOptions>(); menu && menu->bar_menu_open) return;
  const std::optional<PanelKind> now = toggle_tracker(world.resource<Sidebar>().open);
  set_open(world, now);
  ORV_LOG(info, kLog, "sidebar: O, Hunting Tracker {}", now == PanelKind::Xp ? "shown" : "hidden");
}

// Acts at most once: done belongs to this system and is set before the value is looked at, so an
// absent or wrong value is not examined again. As the system runs only in the playing screen, a
// world entered after the 10 seconds gets the panel on the first frame there.
void sidebar_switch(engine::World& world) {
  bool& done = world.local<bool>();
  if (done || world.resource<engine::Time>().elapsed_secs_f64 < 10.0) return;
  done = true;
  const std::optional<std::string> value = shell::env_text("ORV_SIDEBAR");
  if (!value) return;
  const std::optional<PanelKind> kind = parse_sidebar_switch(*value);
  if (!kind) {
    ORV_LOG(warn, kLog, "sidebar: ORV_SIDEBAR={}: xp or target", *value);
    return;
  }
  // Sets the panel rather than toggling it, so one that is already open stays open.
  set_open(world, kind);
  ORV_LOG(info, kLog, "sidebar: ORV_SIDEBAR opens {}", debug_text(kind));
}

namespace {

// The Changed filter makes a press count once: a button held down keeps the same Interaction and
// is not seen again in later frames. The kinds are collected first, so callers change the world
// only after the query has ended.
template <class Marker>
std::vector<PanelKind> sidebar_pressed_kinds(engine::World& world) {
  std::vector<PanelKind> kinds;
  for (auto [e, interaction, marker] :
       world.query<const engine::Interaction, const Marker>(engine::Changed<engine::Interaction>{}))
    if (interaction == engine::Interaction::Pressed) kinds.push_back(marker.kind);
  return kinds;
}

}  // namespace

void sidebar_tab_buttons(engine::World& world) {
  for (PanelKind kind : sidebar_pressed_kinds<StripTab>(world)) {
    // The open panel is read afresh for each press, so several presses in one frame build on each
    // other: the same tab twice ends where it began.
    const std::optional<PanelKind> now = toggle_tab(world.resource<Sidebar>().open, kind);
    set_open(world, now);
    ORV_LOG(info, kLog, "sidebar: {} tab, {} open", title(kind), debug_text(now));
  }
}

void sidebar_tool_buttons(engine::World& world) {
  for (PanelKind kind : sidebar_pressed_kinds<ToolButton>(world)) {
    const std::optional<PanelKind> now = toggle_tab(world.resource<Sidebar>().open, kind);
    set_open(world, now);
    ORV_LOG(info, kLog, "sidebar: Command > Tools > {}, {} open", title(kind), debug_text(now));
  }
}

void save_layout(engine::World& world) {
  // Two filters keep the disk quiet: the change flag avoids composing a line every frame, and the
  // text comparison drops changes that do not show in the line. The remembered text starts empty,
  // so the first change seen is written even if the file already holds that line.
  if (!world.resource_changed<Sidebar>()) return;
  const Sidebar& s = world.resource<Sidebar>();
  std::optional<std::string>& last = world.local<std::optional<std::string>>();
  std::string text = compose_layout_text(s);
  if (last == text) return;
  if (!s.no_save) {
    if (!paths::create_user_dir()) {
      ORV_LOG(warn, kLog, "sidebar: not saved: cannot create {}", paths::user_dir().string());
    } else if (auto written = engine::os::write_file_atomic(layout_file_path().string(), text, 0600); !written.ok()) {
      ORV_LOG(warn, kLog, "sidebar: not saved: {}", written.error);
    }
  }
  // Remembered even when the write failed or no_save held it back, so the same text is not tried
  // again at the next change; a different one is.
  last = std::move(text);
}

}  // namespace orv::sidebar
