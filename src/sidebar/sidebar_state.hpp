#pragma once
// The sidebar's lasting layout: which of its two panels is open, where the player last put each
// panel and the tab strip, and the one-line file "sidebar.txt" in the per-user folder that keeps
// them between runs. Also the ways the open panel changes (the O key, the in-panel tabs, the
// tool buttons, the ORV_SIDEBAR switch) and the saver that writes the file after a change.
#include "engine/core/world.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orv::sidebar {

enum class PanelKind : std::uint8_t { Xp = 0, Target = 1 };

inline constexpr PanelKind kPanelKinds[] = {PanelKind::Xp, PanelKind::Target};

std::string_view pane_name(PanelKind kind);   // "sidebar xp", "sidebar target"
std::string_view title_key(PanelKind kind);   // "sidebar.hunting_tracker", "sidebar.target_info"
std::string_view debug_text(PanelKind kind);  // "Xp", "Target"
std::string debug_text(std::optional<PanelKind> kind);  // "Some(Xp)", "Some(Target)", "None"
std::string_view title(PanelKind kind);       // the title in the player's language

struct CanvasXY {
  float x = 0.0f, y = 0.0f;
  friend bool operator==(const CanvasXY&, const CanvasXY&) = default;
};

// Where the strip is anchored: the corner (right or left edge, bottom or top edge), its offsets
// from that corner (never negative) and whether it is a row rather than a column.
struct Dock {
  bool right = true;
  bool bottom = false;
  CanvasXY off;
  bool across = false;
  friend bool operator==(const Dock&, const Dock&) = default;
};
std::string debug_text(const std::optional<Dock>& dock);  // None, or Some(Dock { right: .. })

struct Sidebar {
  std::optional<CanvasXY> xp_at;      // none: placed automatically
  std::optional<CanvasXY> target_at;
  std::optional<Dock> dock;           // none: the strip's automatic home
  bool no_save = false;               // the file is neither read nor written in this run
  std::optional<PanelKind> open;

  std::optional<CanvasXY>& at(PanelKind kind) { return kind == PanelKind::Xp ? xp_at : target_at; }
  const std::optional<CanvasXY>& at(PanelKind kind) const { return kind == PanelKind::Xp ? xp_at : target_at; }
  friend bool operator==(const Sidebar&, const Sidebar&) = default;
};

// The layout as read from the file's text; anything the text does not hold stays at its default.
// A text that is not understood (wrong version, too few tokens) gives the defaults and the reason.
struct ParsedLayout {
  Sidebar layout;
  std::optional<std::string> ignored;  // why the whole text was ignored
};
ParsedLayout parse_layout_text(std::string_view text);
// The file's one line.
std::string compose_layout_text(const Sidebar& layout);
// Fewest digits that read back to the same float, never with an exponent ("100", "37.5").
std::string plain_float(float value);

std::filesystem::path layout_file_path();  // user_dir() / "sidebar.txt"
// The layout for this run: the defaults with no_save set under ORV_USER or ORV_OFFSCREEN, else
// the file's (a missing, unreadable or foreign file gives the defaults).
Sidebar load_layout();

// The toggles: O flips the Hunting Tracker; a tab or tool button for kind k opens k, or closes
// it when it is the open one.
std::optional<PanelKind> toggle_tracker(std::optional<PanelKind> open);
std::optional<PanelKind> toggle_tab(std::optional<PanelKind> open, PanelKind kind);

// ORV_SIDEBAR's value as a panel to open; nothing for anything but "xp" and "target".
std::optional<PanelKind> parse_sidebar_switch(std::string_view value);

// Component of a tab button drawn inside a panel (the phone layout's tabs).
struct StripTab {
  PanelKind kind = PanelKind::Xp;
};
// Component of a button another subsystem puts among its tool entries to open a panel.
struct ToolButton {
  PanelKind kind = PanelKind::Xp;
};

// Systems (every frame in the world screen).
void sidebar_o_key(engine::World& world);
void sidebar_switch(engine::World& world);
void sidebar_tab_buttons(engine::World& world);
void sidebar_tool_buttons(engine::World& world);
void save_layout(engine::World& world);

// Sets the open panel, touching the resource only when it changes.
void set_open(engine::World& world, std::optional<PanelKind> open);

}  // namespace orv::sidebar
