#pragma once
// The full map's state: the view (pan and zoom), the picture of the shown world with its marks,
// the marks the web front serves per map, the marker records, and the one tile-to-canvas mapping
// (the map turned by 45 degrees about the hero) every part of the map view uses.
#include "engine/asset/handle.hpp"
#include "engine/asset/image_asset.hpp"
#include "engine/core/world.hpp"
#include "engine/os/channel.hpp"
#include "engine/os/thread.hpp"
#include "web/web_jobs.hpp"

#include <glm/vec2.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace orv::mapview {

inline constexpr const char* kLog = "orv_client::mapview";
inline constexpr float kMinZoom = 0.38006988f;
inline constexpr float kMaxZoom = 4.0f;
inline constexpr float kTileUnit = 2.2097087f;  // 3.125 / sqrt 2
inline constexpr glm::vec2 kCentre{320.0f, 240.0f};

struct View {
  glm::vec2 pan{0.0f, 0.0f};
  float zoom = 1.0f;
  friend bool operator==(const View&, const View&) = default;
};

struct MapMark {
  std::string name;
  glm::vec2 pos{0.0f};  // tile centre
  std::optional<std::uint16_t> target;
  float rotation = 0.0f;  // degrees
  bool gate = false;
  friend bool operator==(const MapMark&, const MapMark&) = default;
};

// The hunting area an overlay was drawn for: its map and its centre and size.
struct RoamKey {
  std::uint16_t map = 0;
  std::int32_t x = 0, y = 0, size = 0;
  friend bool operator==(const RoamKey&, const RoamKey&) = default;
};

struct MiniMap {
  std::vector<MapMark> file_marks;
  std::optional<std::vector<MapMark>> served_marks;
  std::optional<engine::Handle<engine::Image>> picture;
  std::optional<engine::Handle<engine::Image>> overlay;
  std::optional<RoamKey> overlay_key;
  bool served_ready = false;
  std::uint16_t served_map = 0;
  std::int32_t map = 0;  // the world number of the picture; 0 none
  bool generated = false;
  std::uint64_t changes = 0;  // counted up on every change the drawing must follow
  const std::vector<MapMark>& marks() const { return served_marks ? *served_marks : file_marks; }
};

inline constexpr float kServedRetrySecs = 5.0f;

struct Served {
  Served();
  engine::Sender<web::NpcListReply> sender;
  std::unique_ptr<std::mutex> inbox_lock;
  engine::Receiver<web::NpcListReply> inbox;
  std::map<std::uint16_t, std::vector<MapMark>> cache;
  std::set<std::uint16_t> asked;
  // After a failed answer a map is asked again only from this game time on, so a front that
  // fails at once is neither asked nor logged every frame.
  std::map<std::uint16_t, float> retry_at;
  engine::WorkerSet jobs;  // the requests running, joined when the resource goes
};

enum class MarkerKind : std::uint8_t { Npc = 0, Gate = 1, Member = 2, Listed = 3, Hero = 4, Flag = 5 };

// A marker node of the full map (icon or mark square); `kind` is a MarkerKind, `flag` for a
// Flag whether it is a pin. The hover label names it by `label`.
struct Pin {
  std::string label;
  std::uint8_t kind = 0;
  std::uint8_t flag = 0;
  std::string name;  // Member, Listed, Flag: the player
  float placed = 0.0f;
  glm::vec2 pos{0.0f};
  float size = 0.0f;
};
// A distance text: the player whose pin it measures; legend: the legend's column.
struct MarkText {
  std::string name;
  bool legend = false;
};
struct MapQuad {};
struct MapBackdrop {};

// Screen point (canvas units) of a tile, and the tile under a screen point, for the hero's tile
// position `hero`.
glm::vec2 tile_to_canvas(glm::vec2 tile, glm::vec2 hero, const View& view);
glm::vec2 canvas_to_tile(glm::vec2 point, glm::vec2 hero, const View& view);
// The whole map in the map area: its centre tile at (320, 215).
View whole_map_view(glm::vec2 hero);
// Zoom to `zoom` (clamped) about P (relative to the centre); at the minimum the whole map.
View zoom_about(const View& view, glm::vec2 p, float zoom, glm::vec2 hero);

// The world number the map's files are read with: the folder number, the map itself for 82, 83.
std::int32_t world_number(engine::World& world);
// The hero's tile position (world position / 100), the tile centre without a hero entity.
glm::vec2 hero_tile_pos(engine::World& world);

}  // namespace orv::mapview
