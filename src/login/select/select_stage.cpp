/*
 * Builds and removes the clearing behind the character selection, made of flat cards, flattened
 * spheres and additive light strips. build_select_stage turns each row of the constant tables into
 * a mesh, a material and a transform, and hangs the results from one Stage root under the scene
 * anchor. The strip and disc builders write the fading into vertex colours and the card materials
 * are unlit, so a card's look is set by its table row and keys. The shafts are built before the
 * motes, because each mote is given the line of one shaft to travel. clear_select_stage removes
 * the root but leaves the anchor for the next scene.
 */
#include "login/select/select_stage.hpp"

#include "assets/shading/materials.hpp"
#include "assets/shading/textures.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/visibility.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "login/log_target.hpp"
#include "login/parts.hpp"
#include "login/select/select_slots.hpp"
#include "paths/folders.hpp"
#include "select_forest/components.hpp"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace orv::login {
namespace {
constexpr const char* kForestTarget = "orv_client::select_forest";
// Stage tables are given around the clearing's own origin; the stage centres them here.
constexpr float kShiftX = 176.0f;
// Both shifts are added to bushes, trunks, ferns and shafts, so the first trunk at (-500, 120)
// stands at (-324, 320). Branch and stone rows are used as written and must already be in stage
// coordinates.
constexpr float kShiftY = 200.0f;

// The card is square: h is both its width and its height.
struct Bush { float x, y, h; };
constexpr std::array<Bush, 8> kBushes{{
    {-620, 900, 420}, {-330, 1100, 460}, {-60, 950, 380}, {230, 1150, 440},
    {470, 900, 400}, {720, 1050, 460}, {-180, 700, 260}, {360, 720, 280},
}};

// w is the strip's width in units, s the grey its texture is multiplied by, and alt picks the
// other bark texture.
struct Trunk { float x, y, w, s; bool alt; };
constexpr std::array<Trunk, 12> kTrunks{{
    {-500, 120, 93, 0.85f, false}, {-683, 300, 31, 0.3f, false}, {-425, 900, 41, 0.22f, false},
    {40, 700, 88, 0.25f, false},   {192, 250, 30, 0.7f, false},  {280, 330, 41, 0.2f, false},
    {-140, 1300, 34, 0.12f, false}, {200, 1300, 27, 0.12f, false}, {493, 1000, 42, 0.14f, false},
    {612, 500, 49, 0.22f, false},  {723, 300, 89, 0.25f, false}, {-788, 300, 89, 0.3f, false},
}};

struct Branch { std::string_view texture; float grey, w, h; glm::vec3 at; };
constexpr std::array<Branch, 3> kBranches{{
    {"main_wood5.ozt", 0.06f, 170, 190, {-220, 300, 540}},
    {"main_wood6.ozt", 0.45f, 170, 170, {104, 850, 530}},
    {"main_wood5.ozt", 0.4f, 128, 100, {571, 800, 524}},
}};

// size is the height of each of the fern's four cards, whose width is 0.8 of it; angle is in
// degrees about z and s is the grey of the material.
struct Fern { float x, y, size, angle, s; };
constexpr std::array<Fern, 13> kFerns{{
    {-470, -490, 240, 10, 0.4f}, {-380, -410, 210, 40, 0.45f}, {-300, -510, 250, 70, 0.4f},
    {-220, -360, 190, 20, 0.45f}, {-130, -460, 210, 55, 0.42f}, {-520, -280, 180, 30, 0.45f},
    {-430, -220, 150, 60, 0.5f}, {-330, -270, 140, 10, 0.48f}, {-170, -250, 120, 45, 0.5f},
    {0, -70, 90, 5, 0.42f},      {90, -40, 90, 20, 0.42f},     {180, 20, 80, 50, 0.45f},
    {280, 30, 80, 5, 0.45f},
}};

struct Stone { float radius; glm::vec3 at; };
constexpr std::array<Stone, 4> kStones{{
    {16, {216, 190, 3.2f}}, {12, {271, 215, 2.4f}}, {10, {306, 140, 2.0f}}, {22, {-124, -160, 4.4f}},
}};

// x, y, z is the lower end, before the shift. The tilt is in degrees about y, and a negative one
// leans the top towards -x. Brightness may go above 1.
struct Shaft { float x, y, z, length, tilt, width, brightness; };
constexpr std::array<Shaft, 7> kShafts{{
    {-302.1f, 200, 160.4f, 732.9f, -18.0f, 27.4f, 1.0f},
    {-258.6f, 220, 158.5f, 751.3f, -20.6f, 77.8f, 0.3f},
    {-213.3f, 210, 171.6f, 748.9f, -23.3f, 45.6f, 0.8f},
    {-155.6f, 230, 170.4f, 774.4f, -26.4f, 149.9f, 0.35f},
    {-95.6f, 190, 187.5f, 767.6f, -29.6f, 98.0f, 1.3f},
    {-31.2f, 200, 188.0f, 795.5f, -32.7f, 52.1f, 0.9f},
    {77.8f, 180, 172.2f, 851.2f, -36.9f, 16.3f, 1.2f},
}};

constexpr std::size_t kMotes = 24;

glm::quat about_x(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)); }
glm::quat about_y(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }
glm::quat about_z(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)); }

// glm::quat takes w first, so the default (1, 0, 0, 0) is no rotation.
engine::Transform placed(glm::vec3 at, glm::quat rotation = glm::quat(1, 0, 0, 0), glm::vec3 scale = glm::vec3(1)) {
  return engine::Transform{at, rotation, scale};
}

// Holds references to the caller's commands and asset context, so it must not outlive either.
struct CardSpawner {
  engine::Commands& cmd;
  assets::AssetContext& ctx;
  engine::Entity root;

  void card(engine::Mesh mesh, engine::Handle<engine::StandardMaterial> material, engine::Transform transform) {
    card_shared(ctx.meshes.add(std::move(mesh)), std::move(material), transform);
  }
  // Takes a mesh handle, not a mesh, so that several cards can use one stored mesh, as the four of
  // a fern do.
  engine::Entity card_shared(engine::Handle<engine::Mesh> mesh, engine::Handle<engine::StandardMaterial> material,
                             engine::Transform transform) {
    return cmd.spawn(engine::Mesh3d{std::move(mesh)}, engine::MeshMaterial3d<engine::StandardMaterial>{std::move(material)},
                     transform, engine::ChildOf{root})
        .id();
  }
};

}  // namespace

// The recorded entity is checked for being alive: if something has despawned it, a new anchor
// replaces it here, and callers never parent to a dead entity.
engine::Entity scene_anchor(engine::World& world) {
  if (const SceneAnchor* anchor = world.get_resource<SceneAnchor>(); anchor && world.alive(anchor->entity)) {
    return anchor->entity;
  }
  engine::Entity e = world.spawn(engine::Transform{}, engine::Visibility::Inherited);
  world.insert_resource(SceneAnchor{e});
  return e;
}

// Keys must rise in z, which makes the triangles wind towards -y like their normals. Corners are
// repeated for each triangle, so three keys give 12 vertices. Fewer than two keys give an empty
// mesh, and writing the test as k + 1 < size keeps an empty span from wrapping below zero.
engine::Mesh gradient_strip_mesh(float width, std::span<const StripKey> keys) {
  engine::Mesh mesh;
  const float h = width / 2.0f;
  for (std::size_t k = 0; k + 1 < keys.size(); ++k) {
    const StripKey& a = keys[k];
    const StripKey& b = keys[k + 1];
    struct Corner { float x, z, u, v, s; };
    const Corner corners[6] = {
        {-h, a.z, 0, a.v, a.shade}, {h, a.z, 1, a.v, a.shade}, {h, b.z, 1, b.v, b.shade},
        {-h, a.z, 0, a.v, a.shade}, {h, b.z, 1, b.v, b.shade}, {-h, b.z, 0, b.v, b.shade},
    };
    for (const Corner& c : corners) {
      mesh.positions.emplace_back(c.x, 0.0f, c.z);
      mesh.normals.emplace_back(0.0f, -1.0f, 0.0f);
      mesh.uv0.emplace_back(c.u, c.v);
      mesh.colors.emplace_back(c.s, c.s, c.s, 1.0f);
    }
  }
  return mesh;
}

engine::Mesh ground_disc_mesh() {
  constexpr int kCells = 8;
  constexpr float kSide = 1700.0f;
  engine::Mesh mesh;
  for (int j = 0; j <= kCells; ++j) {
    for (int i = 0; i <= kCells; ++i) {
      const float u = static_cast<float>(i) / kCells;
      const float v = static_cast<float>(j) / kCells;
      const float d = std::hypot(u - 0.5f, v - 0.5f);
      // d is measured in texture units, where 0.5 is the middle of an edge. Vertex (7, 4) has u =
      // 0.875, so d = 0.375 and f = 0.25 / 0.4 = 0.625. The corners have d of about 0.71, and the
      // clamp keeps their negative result at 0.
      const float f = std::clamp((1.0f - 2.0f * d) / 0.4f, 0.0f, 1.0f);
      // v runs against y, and with the index order below this makes the triangles wind
      // counter-clockwise seen from above, in line with the +z normal.
      mesh.positions.emplace_back((u - 0.5f) * kSide, (0.5f - v) * kSide, 0.0f);
      mesh.normals.emplace_back(0.0f, 0.0f, 1.0f);
      mesh.uv0.emplace_back(u, v);
      mesh.colors.emplace_back(f, f, f, 1.0f);
    }
  }
  // A row has one vertex more than it has cells, so the stride is 9 and at(0, 1) is 9.
  auto at = [](int i, int j) { return static_cast<std::uint32_t>(j * (kCells + 1) + i); };
  for (int j = 0; j < kCells; ++j) {
    for (int i = 0; i < kCells; ++i) {
      mesh.indices.insert(mesh.indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j)});
      mesh.indices.insert(mesh.indices.end(), {at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)});
    }
  }
  return mesh;
}

engine::Handle<engine::StandardMaterial> logo_material(assets::AssetContext& ctx, std::string_view file, glm::vec3 rgb,
                                                       engine::AlphaMode mode, float cutoff, glm::vec2 uv_scale) {
  engine::StandardMaterial m;
  // A texture that fails to load is not fatal: the card keeps its plain colour.
  if (auto texture = assets::load_texture(ctx, paths::data_dir() / "Logo" / std::string(file), false)) {
    m.base_color_texture = texture->image;
  }
  m.base_color = engine::Color::linear_rgba(rgb.r, rgb.g, rgb.b, 1.0f);
  m.alpha_mode = mode;
  // The cut-off counts for masks alone; the opaque callers pass 0.
  if (mode == engine::AlphaMode::Mask) m.alpha_cutoff = cutoff;
  m.uv_transform = engine::UvTransform::from_scale_translation(uv_scale, glm::vec2(0.0f));
  m.unlit = true;
  m.double_sided = true;
  m.cull_mode = std::nullopt;
  m.fog_enabled = false;
  return ctx.materials.add(std::move(m));
}

// Steps of 3 modulo 4 visit every remainder, so a fern's four cards get four different tilts. At
// 10 degrees the turns are 2, 1, 0, 3 and the tilts 50, 45, 40, 55. Adding 4 before the second
// modulo brings the negative remainder of a negative angle back into 0..3.
float fern_tilt_degrees(float angle, int card) {
  const int turn = (static_cast<int>(std::floor(angle)) + 3 * card) % 4;
  return static_cast<float>(((turn + 4) % 4) * 5 + 40);
}

void build_select_stage(engine::World& world) {
  // Made before the asset check, so the anchor exists even when the function returns early without
  // a stage.
  engine::Entity anchor = scene_anchor(world);
  auto ctx_opt = assets::asset_context(world, "build_select_stage");
  if (!ctx_opt) return;
  assets::AssetContext& ctx = *ctx_opt;
  engine::Commands cmd = world.commands();

  engine::Entity root = cmd.spawn(engine::Transform::from_xyz(0.0f, 0.0f, kStageDepth), engine::Visibility::Inherited,
                                  Stage{}, engine::ChildOf{anchor})
                            .id();
  ORV_LOG(info, kLog, "login: select stage, camera {:.0f} ahead {:.0f} up, slots {:.0f} apart", kStageCameraAhead,
          kStageCameraUp, kSlotSpacing);
  CardSpawner spawn{cmd, ctx, root};
  using engine::AlphaMode;

  // Ground and backdrop.
  spawn.card(ground_disc_mesh(),
             logo_material(ctx, "main_earth.OZJ", {1.25f, 1.2f, 1.2f}, AlphaMode::Opaque, 0.0f, {1, 1}),
             placed({-44, 350, 0}));
  const StripKey backdrop[] = {{-50, 0.6f, 1.0f}, {350, 0.3f, 0.6f}, {950, 0.0f, 0.0f}};
  spawn.card(gradient_strip_mesh(2600, backdrop),
             logo_material(ctx, "main_earth.OZJ", {0.35f, 0.5f, 0.25f}, AlphaMode::Opaque, 0.0f, {5, 2}),
             placed({176, 1700, 0}));

  for (std::size_t i = 0; i < kBushes.size(); ++i) {
    const Bush& b = kBushes[i];
    // The foot takes v = 1 and the top v = 0, so the texture stands upright; the shade falls to
    // 0.4 at the top.
    const StripKey keys[] = {{0, 1.0f, 1.0f}, {b.h, 0.4f, 0.0f}};
    spawn.card(gradient_strip_mesh(b.h, keys),
               logo_material(ctx, i % 3 == 2 ? "main_wood4.ozt" : "main_wood3.ozt", {0.8f, 0.6f, 0.7f},
                             AlphaMode::Mask, 0.25f, {1, 1}),
               placed({b.x + kShiftX, b.y + kShiftY, -20}));
  }

  for (const Trunk& t : kTrunks) {
    // The strip starts 10 units below the ground plane so that no gap shows at the foot. Above the
    // ground v is 1 - z / 1150, for instance 1000 / 1150 = 0.869565 at 150, which keeps the bark
    // evenly stretched although the shade keys are unevenly spaced.
    const StripKey keys[] = {{-10, 0.8f, 1.0f}, {150, 1.0f, 0.869565f}, {450, 0.9f, 0.608696f}, {1150, 0.0f, 0.0f}};
    spawn.card(gradient_strip_mesh(t.w, keys),
               logo_material(ctx, t.alt ? "main_wood1.OZJ" : "main_wood2.OZJ", glm::vec3(t.s), AlphaMode::Opaque, 0.0f,
                             {1, 1}),
               placed({t.x + kShiftX, t.y + kShiftY, 0}));
  }

  for (const Branch& b : kBranches) {
    // The quarter turn about x carries the card's y axis to z and its z axis to -y, so it stands
    // up like the strips.
    spawn.card(engine::rectangle_mesh(b.w, b.h),
               logo_material(ctx, b.texture, glm::vec3(b.grey), AlphaMode::Mask, 0.25f, {1, 1}),
               placed(b.at, about_x(90)));
  }

  for (const Fern& f : kFerns) {
    const StripKey keys[] = {{0, 0.6f, 1.0f}, {f.size, 1.0f, 0.0f}};
    auto mesh = ctx.meshes.add(gradient_strip_mesh(0.8f * f.size, keys));
    auto material = logo_material(ctx, "main_wood3.ozt", glm::vec3(f.s), AlphaMode::Mask, 0.5f, {1, 1});
    for (int m = 0; m < 4; ++m) {
      // The right-hand rotation applies first: the card leans about its own foot and is then
      // turned about z, which fans the four out a quarter turn apart. Swapped, all four would lean
      // the same way.
      glm::quat rotation = about_z(90.0f * static_cast<float>(m) + f.angle) * about_x(fern_tilt_degrees(f.angle, m));
      spawn.card_shared(mesh, material, placed({f.x + kShiftX, f.y + kShiftY, 0}, rotation));
    }
  }

  // One material serves all the stones, unlike the shafts, which must be restyled one by one.
  auto stone_material = logo_material(ctx, "main_stone.OZJ", glm::vec3(0.75f), AlphaMode::Opaque, 0.0f, {1, 1});
  for (const Stone& s : kStones) {
    spawn.card(engine::uv_sphere_mesh(s.radius, 12, 8), stone_material,
               placed(s.at, glm::quat(1, 0, 0, 0), {1.3f, 1.0f, 0.6f}));
  }

  // Light shafts, each with its own material so the ambience can restyle it; their lines carry
  // the motes.
  std::optional<engine::Handle<engine::Image>> shaft_texture;
  if (auto texture = assets::load_texture(ctx, paths::data_dir() / "Logo" / "main_wood6.OZJ", false)) {
    shaft_texture = texture->image;
  }
  std::vector<std::pair<glm::vec3, glm::vec3>> lines;
  for (std::size_t i = 0; i < kShafts.size(); ++i) {
    const Shaft& s = kShafts[i];
    engine::StandardMaterial m;
    m.base_color_texture = shaft_texture;
    m.base_color = engine::Color::linear_rgba(s.brightness, s.brightness, 0.95f * s.brightness, 1.0f);
    m.alpha_mode = AlphaMode::Add;
    m.unlit = true;
    m.double_sided = true;
    m.cull_mode = std::nullopt;
    m.fog_enabled = false;
    auto material = ctx.materials.add(std::move(m));
    // Dark at the foot, full at a quarter of the length and 0.8 at the top, so the shaft has no
    // hard lower edge.
    const StripKey keys[] = {{0, 0.0f, 1.0f}, {0.25f * s.length, 1.0f, 0.75f}, {s.length, 0.8f, 0.0f}};
    const glm::vec3 foot{s.x + kShiftX, s.y + kShiftY, s.z};
    const float tilt = glm::radians(s.tilt);
    // This is the z axis turned by about_y(s.tilt), so it must follow the rotation given to the
    // card below or the motes leave the light. The first shaft runs from (-126.1, 400, 160.4) to
    // about (-352.6, 400, 857.4).
    const glm::vec3 top = foot + s.length * glm::vec3(std::sin(tilt), 0.0f, std::cos(tilt));
    lines.emplace_back(foot, top);
    cmd.spawn(engine::Mesh3d{ctx.meshes.add(gradient_strip_mesh(s.width, keys))},
              engine::MeshMaterial3d<engine::StandardMaterial>{material}, placed(foot, about_y(s.tilt)),
              select_forest::Ray{material, shaft_texture, s.brightness, 1.7f * static_cast<float>(i)},
              engine::ChildOf{root});
  }

  auto mote_mesh = ctx.meshes.add(engine::rectangle_mesh(6, 6));
  auto mote_material = assets::texture_material(ctx, paths::data_dir() / "Effect" / "Shiny01.OZJ",
                                                orv::TextureSampling::LinearClamp);
  for (std::size_t k = 0; k < kMotes; ++k) {
    // Motes are dealt out in turn: 24 over seven shafts gives the first three shafts four each and
    // the others three. The modulo needs at least one shaft.
    const auto& [from, to] = lines[k % lines.size()];
    // The fractional part of k * 0.618 spreads the phases over 0..1 without clumping: 0, 0.618,
    // 0.236, 0.854 and so on.
    const float phase = 0.618f * static_cast<float>(k) - std::floor(0.618f * static_cast<float>(k));
    // Gives multiples of 4 from -20 to 20 in a scattered order: k = 0, 1, 2 yield -20, -4, 12. The
    // cast to int comes before the subtraction because k is unsigned and would wrap.
    const float sway = static_cast<float>(static_cast<int>((37 * k) % 11) - 5) * 4.0f;
    cmd.spawn(engine::Mesh3d{mote_mesh}, engine::MeshMaterial3d<engine::StandardMaterial>{mote_material},
              placed(from, about_x(90)), engine::Visibility::Hidden, select_forest::Mote{from, to, phase, sway},
              engine::ChildOf{root});
  }
  ORV_LOG(info, kForestTarget, "select_forest: clearing, {} trunks, {} rays, {} ferns, {} branches, {} bushes",
          kTrunks.size(), kShafts.size(), kFerns.size(), kBranches.size(), kBushes.size());
}

void clear_select_stage(engine::World& world) {
  // Entities are gathered first and despawned afterwards, so nothing is removed while a query is
  // being walked.
  std::vector<engine::Entity> roots;
  for (auto [e, stage] : world.query<const Stage>()) roots.push_back(e);
  // The characters hang from the anchor and their plates are interface nodes: they go too.
  for (auto [e, character] : world.query<const SelectChar>()) roots.push_back(e);
  for (auto [e, plate] : world.query<const Plate>()) roots.push_back(e);
  engine::Commands cmd = world.commands();
  for (engine::Entity e : roots) cmd.entity(e).despawn();
}

}  // namespace orv::login
