#pragma once
// The effects scene: the plain records most effects are made of (sprites, ribbons, per-tick ground
// rings, bands and ground lights), the explosion points waiting for their sound, the model mesh
// cache and the counters. Appended by every effect system, advanced once a tick by the list
// updates, turned into a few meshes each frame by the batch draw.
#include "engine/asset/handle.hpp"
#include "engine/core/entity.hpp"
#include "engine/render/scene/mesh.hpp"

#include <glm/vec3.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orv::effects {

inline constexpr std::size_t kMostSprites = 3000;
// Finished ribbons' tail buffers kept for new ribbons: enough for what a crowded tick ends.
inline constexpr std::size_t kMostSpareTails = 512;

// Where a record's positions are measured from.
struct Anchor {
  enum class Tag : std::uint8_t { Entity = 0, Bone = 1, World = 2 };
  Tag tag = Tag::World;
  engine::Entity entity{};     // Entity and Bone
  std::uint64_t bone = 0;      // Bone
  glm::vec3 offset{0.0f};      // Bone: the point in the bone's space

  static Anchor world() { return {}; }
  static Anchor of_entity(engine::Entity e) { return {Tag::Entity, e, 0, glm::vec3(0.0f)}; }
  static Anchor of_bone(engine::Entity e, std::uint64_t bone, glm::vec3 offset) { return {Tag::Bone, e, bone, offset}; }
};

// A grid of cols x rows frames in one texture; frame i = (start - life) / ticks_per_frame.
struct Sheet {
  std::uint32_t cols = 1;
  std::uint32_t rows = 1;
  std::int32_t start = 0;
  std::int32_t ticks_per_frame = 1;
};

struct Pulse {
  float amplitude = 0.0f;
  float base = 0.0f;
  std::uint8_t tag = 0;
};

struct Wobble {
  float spread = 0.0f;
  float lift = 0.0f;
};

// One camera-facing textured quad. Texture paths are static text (literals or intern_path).
struct Sprite {
  Anchor anchor;
  std::optional<std::uint32_t> spare;   // the ambience emitter keeping it alive
  std::optional<float> swirl;           // phase: the sprite circles
  std::string_view texture;
  std::optional<Sheet> sheet;
  std::optional<Pulse> pulse;
  std::optional<Wobble> wobble;
  std::int32_t life = 0;                // ticks left
  glm::vec3 pos{0.0f};
  glm::vec3 velocity{0.0f};             // units per tick
  glm::vec3 drift{0.0f};                // added to velocity every tick
  float damping = 1.0f;                 // multiplies velocity every tick
  float rise = 0.0f;                    // units per tick
  float rise_accel = 0.0f;              // added to rise every tick
  float size = 1.0f;                    // times the texture's pixel size
  float grow = 0.0f;                    // added to size every tick
  float angle = 0.0f;                   // degrees in the view plane
  float spin = 0.0f;                    // degrees per tick
  glm::vec3 colour{1.0f};               // may exceed 1; the draw clamps after the opacity
  float fade_out = 0.0f;                // above 0: opacity clamp(life / fade_out, 0, 1)
  float dim = 1.0f;                     // multiplies colour every tick
  float size_mul = 1.0f;                // multiplies size every tick
  std::int32_t fade_in = 0;             // above 0: opacity times min(age / fade_in, 1)
  float jitter = 0.0f;
  float spin_jitter = 0.0f;
  bool bounce = false;                  // sparks: bounce on the terrain
  bool float_up = false;                // fades in, and out after tick 150
  std::uint8_t blend = 0;               // 0 add, 1 multiply on "inv", 2 alpha mask, 3 add on "scr", 4 alpha blend
  std::uint8_t size_mode = 0;           // size and colour curves (the ring sprites use 1 and 2)
  std::optional<std::array<float, 2>> tex_size;  // filled by the draw
  std::uint32_t age = 0;
  bool drawn = false;                   // set by the draw; a finished sprite goes only once drawn
};

// One point of a ribbon: its position and two half-width vectors.
struct TailPoint {
  glm::vec3 position{0.0f};
  glm::vec3 side{0.0f};
  glm::vec3 up{0.0f};
  friend bool operator==(const TailPoint&, const TailPoint&) = default;
};

// A ribbon's points, newest first: a ring over one buffer, so a ribbon is moved without
// allocating, and adding a point at the front and dropping the oldest touch only one slot.
class TailPoints {
 public:
  template <class Self, class Point>
  class Iter {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = TailPoint;
    using difference_type = std::ptrdiff_t;
    using pointer = Point*;
    using reference = Point&;
    Iter() = default;
    Iter(Self* points, std::size_t i) : points_(points), i_(i) {}
    reference operator*() const { return (*points_)[i_]; }
    pointer operator->() const { return &(*points_)[i_]; }
    Iter& operator++() {
      ++i_;
      return *this;
    }
    Iter operator++(int) {
      Iter was = *this;
      ++i_;
      return was;
    }
    friend bool operator==(const Iter& a, const Iter& b) { return a.i_ == b.i_; }

   private:
    Self* points_ = nullptr;
    std::size_t i_ = 0;
  };
  using iterator = Iter<TailPoints, TailPoint>;
  using const_iterator = Iter<const TailPoints, const TailPoint>;

  // The most room a list takes at once for its cap; past it the room doubles as needed.
  static constexpr std::size_t kRoomAtOnce = 64;

  TailPoints() = default;
  TailPoints(std::initializer_list<TailPoint> newest_first) : slots_(newest_first), count_(newest_first.size()) {}

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  TailPoint& operator[](std::size_t i) { return slots_[slot(i)]; }
  const TailPoint& operator[](std::size_t i) const { return slots_[slot(i)]; }
  TailPoint& front() { return (*this)[0]; }
  const TailPoint& front() const { return (*this)[0]; }
  TailPoint& back() { return (*this)[count_ - 1]; }
  const TailPoint& back() const { return (*this)[count_ - 1]; }
  iterator begin() { return {this, 0}; }
  iterator end() { return {this, count_}; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, count_}; }
  // The points newest first as two stretches of the buffer: the second is empty unless the ring
  // wraps past the buffer's end.
  std::array<std::span<const TailPoint>, 2> runs() const {
    const std::size_t first_run = std::min(count_, slots_.size() - first_);
    return {std::span<const TailPoint>(slots_.data() + first_, first_run),
            std::span<const TailPoint>(slots_.data(), count_ - first_run)};
  }

  void push_front(const TailPoint& p) {
    if (count_ == slots_.size()) grow();
    first_ = first_ == 0 ? slots_.size() - 1 : first_ - 1;
    slots_[first_] = p;
    ++count_;
  }
  void push_back(const TailPoint& p) {
    if (count_ == slots_.size()) grow();
    ++count_;
    back() = p;
  }
  void pop_back() { --count_; }
  // push_front, then the oldest dropped past `most` (all of them when it is 0), without ever
  // holding more than `most`.
  void push_front_within(const TailPoint& p, std::size_t most) {
    if (most == 0) {
      clear();
      return;
    }
    while (count_ >= most) pop_back();
    // The room a ribbon's cap needs at once (within reason), not by doubling.
    if (count_ == slots_.size()) grow(std::min<std::size_t>(most, kRoomAtOnce));
    push_front(p);
  }
  // Empties the list and keeps its buffer.
  void clear() {
    first_ = 0;
    count_ = 0;
  }
  // The points the buffer has room for.
  std::size_t room() const { return slots_.size(); }
  // Empties the list and gives its buffer away.
  std::vector<TailPoint> release() {
    clear();
    return std::exchange(slots_, {});
  }
  // Takes a buffer given away by another list as this empty list's room.
  void adopt(std::vector<TailPoint>&& buffer) {
    if (count_ != 0) return;
    slots_ = std::move(buffer);
    first_ = 0;
  }

  friend bool operator==(const TailPoints& a, const TailPoints& b) {
    if (a.count_ != b.count_) return false;
    for (std::size_t i = 0; i < a.count_; ++i) {
      if (!(a[i] == b[i])) return false;
    }
    return true;
  }

 private:
  std::size_t slot(std::size_t i) const {
    const std::size_t at = first_ + i;
    return at < slots_.size() ? at : at - slots_.size();
  }
  // Twice the room (at least 8, what most short ribbons hold, and at least `at_least`), the
  // points laid out from the start.
  void grow(std::size_t at_least = 0) {
    std::vector<TailPoint> bigger(std::max({std::size_t{8}, 2 * slots_.size(), at_least}));
    for (std::size_t i = 0; i < count_; ++i) bigger[i] = (*this)[i];
    slots_.swap(bigger);
    first_ = 0;
  }

  std::vector<TailPoint> slots_;
  std::size_t first_ = 0;  // the slot of the newest point
  std::size_t count_ = 0;
};

enum class JointKind : std::uint8_t {
  Bolt = 0, Spirit = 1, Homing = 2, BuffOrbit = 3, Straight = 4, Driven = 5, HomingPoint = 6,
  Dive = 7, Column = 8, Helix = 9, Beam = 10, Ring = 11, Circling = 12, Weave = 13, Line = 14,
  Flicker = 15, SeekFlicker = 16, Swirl = 17, Wisp = 18, Firefly = 19, Burst = 20, Crawler = 21,
};

// One ribbon: a head that moves by its kind and a tail of points behind it.
struct Joint {
  Anchor anchor;
  JointKind kind = JointKind::Driven;
  std::uint8_t sub = 0;
  std::array<float, 16> params{};          // the kind's parameters in record order
  std::optional<engine::Entity> target;    // the kind's entity (homing, seeking), when it has one
  std::string_view texture;
  std::string_view head_texture;
  std::uint64_t max_points = 0;
  bool fade = false;
  std::int32_t fade_start = 0;             // fading runs while life < fade_start
  float fade_divisor = 1.0f;
  std::optional<glm::vec3> head_colour;    // head modes 0 and 1
  std::optional<float> head_size;
  std::uint8_t head_mode = 2;              // 0 plain head sprite, 1 grows in the last 20 ticks, 2 none
  float width = 0.0f;
  glm::vec3 colour{1.0f};
  std::int32_t life = 0;
  glm::vec3 head{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};
  float speed = 0.0f;
  float acceleration = 0.0f;
  // The six draw flags, in record order.
  std::uint8_t scroll = 0;                 // the texture scrolls along the ribbon
  std::uint8_t marker_tag = 0;             // the move marker's own flares
  std::uint8_t mid_sprite = 0;
  std::uint8_t flat = 0;                   // one quad per segment instead of a cross (single strip)
  std::uint8_t tail_fade = 0;
  std::uint8_t colour_mode = 0;            // blend mode of the strips
  TailPoints tail;
  std::uint32_t age = 0;
  std::uint32_t id = 0;
  bool drawn = false;
};

// A coloured light on the terrain for one tick (negative colours darken).
struct GroundLightRec {
  float x = 0.0f;
  float y = 0.0f;
  std::uint32_t tick = 0;
  glm::vec3 colour{0.0f};
  float range = 0.0f;  // terrain tiles
};

// A flat texture laid on the terrain for one tick.
struct GroundRing {
  std::string_view texture;
  std::uint32_t tick = 0;
  glm::vec3 centre{0.0f};
  float size = 0.0f;
  glm::vec3 colour{1.0f};
  float angle = 0.0f;  // degrees about the vertical
};

// A twelve-segment open cone in the air for one tick.
struct Band {
  std::string_view texture;
  std::uint32_t tick = 0;
  glm::vec3 centre{0.0f};   // centre of the bottom circle
  float bottom_radius = 0.0f;
  float top_radius = 0.0f;
  float height = 0.0f;
  float angle = 0.0f;       // degrees
};

// A ribbon head seen at the last ribbon update (its head, heading and brightness).
struct JointHead {
  glm::vec3 head{0.0f};
  glm::vec3 direction{0.0f};
  float brightness = 0.0f;
};

// A sea ripple asked for by an effect: its tile, a value and a strength (the Xelvorn boss system
// hands them on to the world's water).
struct SeaRipple {
  float tile_x = 0.0f;
  float tile_y = 0.0f;
  float value = 0.0f;
  float strength = 0.0f;
};

struct Scene {
  std::vector<Sprite> sprites;
  std::vector<Joint> joints;
  std::vector<GroundRing> rings;            // per tick
  std::vector<Band> bands;                  // per tick
  std::vector<GroundLightRec> ground_lights;  // per tick
  std::vector<glm::vec3> blast_points;      // explosion sounds due; emptied by the animator
  std::vector<SeaRipple> sea_ripples;       // emptied by the Xelvorn boss system each frame
  std::unordered_map<std::string, std::vector<engine::Handle<engine::Mesh>>> mesh_cache;
  std::unordered_map<std::uint32_t, JointHead> pose_table;  // wide spirit ribbons by id, for kind 60
  std::unordered_map<std::string, engine::Entity> batches;  // the batch draw's entities by key
  std::vector<std::vector<TailPoint>> spare_tails;  // buffers of finished ribbons, for new ones
  std::uint32_t current_tick = 0;           // the tick being run; stamps per-tick records
  std::uint32_t next_joint_id = 0;          // the last ribbon id handed out
  std::uint8_t nova_count = 0;              // stage count of the last released nova
  std::uint32_t ice_sound_tick = 0;         // when a frost ball last played its burst sound
};

// Appends a sprite while the list holds fewer than 3000; false when it was dropped.
bool push_sprite(Scene& scene, Sprite sprite);

// A sprite that lives one tick: a glow laid again every tick it shows.
Sprite one_tick_glow(Anchor anchor, std::string_view texture, float size, glm::vec3 colour, float angle = 0.0f);
// Takes the next ribbon id (ids start at 1 and are never reused).
std::uint32_t take_joint_id(Scene& scene);
// Gives the joint the next id (and, with room for points but an empty tail and no buffer, a
// finished ribbon's buffer) and appends it; returns the id.
std::uint32_t push_joint(Scene& scene, Joint joint);
// Keeps a finished ribbon's tail buffer for a later push_joint (up to kMostSpareTails).
void spare_tail(Scene& scene, TailPoints& tail);
// Static text for a path made at run time (one copy per distinct path, kept for the run).
std::string_view intern_path(std::string_view path);

}  // namespace orv::effects
