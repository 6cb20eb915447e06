#include "assets/model_update.hpp"

#include "assets/animated.hpp"
#include "assets/item_looks.hpp"
#include "assets/log_target.hpp"
#include "assets/model_inputs.hpp"
#include "assets/model_lighting.hpp"
#include "assets/model_mesh.hpp"
#include "assets/shadow.hpp"
#include "assets/uv_modes.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/os/task_pool.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/visibility.hpp"
#include "menu/menu_options.hpp"
#include "orv/posing.hpp"
#include "orv/skinning.hpp"
#include "orv/terrain.hpp"
#include "player_core/hero_control.hpp"

#include <glm/glm.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

namespace orv::assets {
namespace {

// Memory of the system between runs.
struct UpdateMemory {
  std::pair<std::int32_t, std::int32_t> hero_tile{0, 0};
  std::optional<bool> gold_reported;
};


void log_shadows_off_once(float elapsed) {
  static std::atomic<bool> logged{false};
  if (logged.exchange(true)) return;
  ORV_LOG(info, kLog, "assets: shadows off at {:.3f} s (ORV_SHADOW_OFF_AT)", elapsed);
}

// Projects the shadow corners of one model: the world placement and its inverse are fixed per
// model, the hanging point and the bones per part. The arithmetic is terrain::shadow_vertex's
// (and grid_height_triangle's), written out here because it runs for every shadow corner of every
// model in every frame: each distinct vertex is placed and projected once, then the corners
// gather them, as the posing does.
struct ShadowProjector {
  glm::mat4 place{1.0f};
  glm::mat4 inverse{1.0f};
  float reach = 1.0f;
  std::optional<float> ground;
  std::span<const float> heights;
  glm::vec3 anchor{0.0f};              // the part's link offset placed in the world
  std::vector<glm::mat4> world_bones;  // place x each bone of the part
  std::vector<glm::vec3> projected;    // per distinct vertex of the mesh at hand

  void set_part(glm::vec3 offset, std::span<const glm::mat4> bones) {
    anchor = glm::vec3(place * glm::vec4(offset, 1.0f));
    world_bones.resize(bones.size());
    for (std::size_t k = 0; k < bones.size(); ++k) world_bones[k] = place * bones[k];
  }

  glm::vec3 project_point(glm::vec3 b) const {
    const glm::vec3 d = b - anchor;
    // The projection has a pole at a rise of 4000: rises within one unit of it use 3999.
    const float rise = std::fabs(d.z - 4000.0f) < 1.0f ? 3999.0f : d.z;
    const float px = anchor.x + reach * (d.x + (2000.0f + d.x) * rise / (rise - 4000.0f));
    const float py = anchor.y + reach * d.y;
    float h = ground.value_or(0.0f);
    if (!ground && heights.size() >= terrain::kCells) {
      auto cell = [](float world) {
        float f = world / terrain::kCellUnits;
        f = f > 0.0f ? f : 0.0f;  // NaN counts as 0
        return f < 254.0f ? f : 254.0f;
      };
      constexpr std::size_t kRow = terrain::kGridSize;
      const float fx = cell(px), fy = cell(py);
      const int col = static_cast<int>(fx), row = static_cast<int>(fy);  // 0..254
      const float tx = fx - static_cast<float>(col), ty = fy - static_cast<float>(row);
      const float* g = heights.data() + static_cast<std::size_t>(row) * kRow + static_cast<std::size_t>(col);
      // Both triangles, then a select: which one a corner falls in is a coin toss for the branch
      // predictor.
      const float upper = g[0] + (g[1] - g[0]) * tx + (g[kRow + 1] - g[1]) * ty;
      const float lower = g[0] + (g[kRow] - g[0]) * ty + (g[kRow + 1] - g[kRow]) * tx;
      h = tx >= ty ? upper : lower;
    }
    return glm::vec3(inverse[0]) * px + glm::vec3(inverse[1]) * py + glm::vec3(inverse[2]) * (h + 5.0f) +
           glm::vec3(inverse[3]);
  }

  // The corners of a mesh posed with the part's bones, projected, written to `out` from `used` on
  // (which then counts them too). The list only grows: a model writes the same number of corners
  // each frame, so its list is not filled with zeros first every time.
  void project_mesh(const bmd::BmdMesh& mesh, std::vector<glm::vec3>& out, std::size_t& used) {
    const std::size_t nv = mesh.vertices.size();
    projected.resize(nv);
    for (std::size_t v = 0; v < nv; ++v) {
      const bmd::BmdVertex& vertex = mesh.vertices[v];
      const bool own = (vertex.bone & 0x8000u) == 0 && vertex.bone < world_bones.size();
      const glm::mat4& m = own ? world_bones[vertex.bone] : place;
      const glm::vec3 p = vertex.position;
      projected[v] = project_point(glm::vec3(m[0]) * p.x + glm::vec3(m[1]) * p.y + glm::vec3(m[2]) * p.z +
                                   glm::vec3(m[3]));
    }
    // A corner whose vertex is out of range stands at bone 0's origin, as posing puts it.
    const glm::vec3 stray = project_point(glm::vec3((world_bones.empty() ? place : world_bones[0])[3]));
    const std::size_t start = used;
    used += mesh.corners.size();
    if (out.size() < used) out.resize(used);
    glm::vec3* o = out.data() + start;
    for (const bmd::MeshCorner& c : mesh.corners) *o++ = c.vertex < nv ? projected[c.vertex] : stray;
  }
};

// One mesh rewrite a model's posing produced, applied to the mesh store after the parallel loop.
// Its lists are swapped with the mesh's, so the next frame poses into last frame's memory.
struct MeshWrite {
  enum : std::uint8_t { kPositions = 1, kNormals = 2, kColours = 4, kCoords = 8 };
  engine::AssetId mesh;
  std::uint8_t lists = 0;  // which of the lists below replace the mesh's
  std::vector<glm::vec3> positions, normals;
  std::vector<glm::vec4> colours;
  std::vector<glm::vec2> coords;
};

// What the posing of one model reads: prepared on the main thread, never the world itself.
struct ModelJob {
  engine::Entity entity;
  const Animated* model = nullptr;
  const Shadow* shadow = nullptr;
  glm::mat4 place{1.0f};
  glm::vec3 at{0.0f};  // the placement's translation
  Rgb light{1.0f, 1.0f, 1.0f};
  float alpha = 1.0f;
  bool drawn = false;   // the shadow shows this frame
  bool gather = false;  // ... and has its shared mesh: its corners are projected
  bool full_bright = false;
  bmd::PoseTurn turn;
  std::vector<PartFrame> part_frames;   // per part
  std::vector<std::uint8_t> live_layers;  // per look layer: its mesh is in the store
};

// One model's results and its own buffers, kept from run to run so a steady frame allocates
// nothing. Only the thread posing that model touches its slot.
struct ModelSlot {
  std::vector<MeshWrite> writes;
  std::size_t writes_used = 0;
  std::vector<glm::vec3> shared;  // projected corners of the shared shadow mesh
  std::size_t shared_used = 0;
  std::vector<std::vector<glm::vec3>> pieces;  // ... of each textured piece
  std::vector<std::vector<glm::vec2>> piece_uvs;
  std::vector<std::uint8_t> piece_hit;  // the piece received corners this run
  std::vector<glm::mat4> bones, part, grown;
  bmd::PosedMesh posed;
  std::vector<glm::vec2> uvs;
  ShadowProjector projector;

  std::size_t add_write(engine::AssetId mesh, std::uint8_t lists) {
    if (writes_used == writes.size()) writes.emplace_back();
    MeshWrite& w = writes[writes_used];
    w.mesh = mesh;
    w.lists = lists;
    return writes_used++;
  }
};

// The system's buffers between runs.
struct UpdateBuffers {
  std::vector<ModelJob> jobs;
  std::vector<ModelSlot> slots;
};

// Where a part hangs from for its shadow: a linked part with its own skeleton hangs from its
// offset turned by its bone; every other part from the model's origin.
glm::vec3 link_offset(const ModelPart& part, std::span<const glm::mat4> bones) {
  if (!part.link || !part.own_skeleton) return glm::vec3(0.0f);
  if (part.link->bone >= bones.size()) return glm::vec3(0.0f);
  return glm::mat3(bones[part.link->bone]) * glm::vec3(part.link->offset[3]);
}

bool casts_no_shadow(const ModelPart& part) {
  if (part.link && part.link->bone == 47 && !part.own_skeleton) return true;
  const auto& item = part.look.item;
  if (item && item->group == 13 && item->index == 1) return true;
  return false;
}

bool small_item_shadowless(const LookSpec& look) { return look.item && look.item->group == 4 && look.item->index < 33; }

bool is_shell(const UvMode& mode) { return carries_style(mode.kind) && mode.layer.style == ShineStyle::Shell; }
bool is_gild(const UvMode& mode) { return carries_style(mode.kind) && mode.layer.style == ShineStyle::Gild; }

void set_visibility(engine::World& world, engine::Entity e, engine::Visibility v) {
  if (world.alive(e) && world.has<engine::Visibility>(e)) world.set_if_neq(e, v);
}

}  // namespace

const std::optional<float>& shadow_off_at() {
  static const std::optional<float> value = parse_shadow_off_at(std::getenv("ORV_SHADOW_OFF_AT"));
  return value;
}

std::optional<float> parse_shadow_off_at(const char* value) {
  // The whole text is the number: strtof would skip leading blanks.
  if (!value || !*value || std::isspace(static_cast<unsigned char>(*value))) return std::nullopt;
  char* end = nullptr;
  const float v = std::strtof(value, &end);
  if (end == value || *end != '\0' || std::isnan(v)) return std::nullopt;
  return v;
}

bool shadows_on(std::uint16_t map, bool ground_hidden, std::optional<float> off_at, float elapsed_secs) {
  if (shadowless_map(map) || ground_hidden) return false;
  return !(off_at && elapsed_secs >= *off_at);
}

namespace {

// Poses one model into its slot: bones, posed corners, vertex colours, look layers, moving
// texture coordinates and the shadow's projected corners. Reads the job and the model's
// immutable data only; writes only the slot.
void pose_model(const ModelJob& job, ModelSlot& s, std::span<const float> heights, float t_ms, bool enhanced) {
  const Animated& model = *job.model;
  const Shadow* shadow = job.shadow;
  s.writes_used = 0;
  s.shared_used = 0;

  pose_model_bones(s.bones, model, job.turn);

  ShadowProjector& project = s.projector;
  const bool gather = job.gather;
  if (gather) {
    project.place = job.place;
    project.inverse = glm::inverse(project.place);
    project.reach = shadow->reach;
    project.ground = shadow->ground;
    project.heights = heights;
    s.pieces.resize(shadow->pieces.size());
    s.piece_uvs.resize(shadow->pieces.size());
    for (auto& v : s.pieces) v.clear();
    for (auto& v : s.piece_uvs) v.clear();
  }
  s.piece_hit.assign(gather ? shadow->pieces.size() : 0, 0);

  for (std::size_t p = 0; p < model.parts.size(); ++p) {
    const ModelPart& part = model.parts[p];
    if (!part.model) continue;
    const PartFrame pf = job.part_frames[p];
    const std::span<const glm::mat4> bones = part_bones(part, s.bones, pf.action, pf.frame, s.part);
    const LookSpec& look = part.look;
    MeshColourInputs colour_in;
    colour_in.model_light = job.light;
    colour_in.fade = job.alpha;
    colour_in.full_bright = job.full_bright;
    colour_in.part_linked = part.link.has_value();
    colour_in.action = model.action;
    colour_in.frame = model.frame;
    colour_in.t_ms = t_ms;
    const bool part_casts = gather && !casts_no_shadow(part) && !small_item_shadowless(look);
    if (part_casts) project.set_part(link_offset(part, s.bones), bones);
    const std::vector<std::optional<ImageHandle>>* keys =
        p < model.texture_keys.size() ? &model.texture_keys[p] : nullptr;

    const std::size_t count = std::min(part.model->meshes.size(), part.display.size());
    for (std::size_t m = 0; m < count; ++m) {
      const bmd::BmdMesh& bmd_mesh = part.model->meshes[m];
      // Pose straight into the write's lists when the mesh is shown; otherwise into scratch.
      std::optional<std::size_t> base;
      if (part.display[m]) {
        base = s.add_write(part.display[m]->id(), MeshWrite::kPositions | MeshWrite::kNormals | MeshWrite::kColours);
        std::swap(s.posed.positions, s.writes[*base].positions);
        std::swap(s.posed.normals, s.writes[*base].normals);
      }
      bmd::pose_mesh_vertices_into(s.posed, bmd_mesh, bones);
      const std::vector<glm::vec3>& positions = s.posed.positions;
      const std::vector<glm::vec3>& normals = s.posed.normals;
      const std::vector<glm::vec2>& uvs = s.posed.uvs;

      for (std::size_t l = 0; l < model.look_layers.size(); ++l) {
        const LookLayer& layer = model.look_layers[l];
        if (layer.part != p || layer.mesh_index != m || !job.live_layers[l]) continue;
        MeshWrite& over = s.writes[s.add_write(layer.mesh.id(), MeshWrite::kPositions | MeshWrite::kNormals |
                                                                     MeshWrite::kColours | MeshWrite::kCoords)];
        const glm::vec4 colour = look_layer_colour(layer.mode, look, job.light, t_ms, job.alpha, enhanced);
        over.colours.assign(positions.size(), colour);
        if (layer.keep_own_coordinates) {
          over.coords.assign(uvs.begin(), uvs.end());
        } else {
          over.coords.resize(uvs.size());
          for (std::size_t i = 0; i < uvs.size(); ++i) over.coords[i] = animated_uv(layer.mode, normals[i], uvs[i], t_ms);
        }
        if (is_shell(layer.mode)) {
          s.grown.assign(bones.begin(), bones.end());
          for (glm::mat4& g : s.grown) {
            g[0] *= layer.mode.layer.scale;
            g[1] *= layer.mode.layer.scale;
            g[2] *= layer.mode.layer.scale;
          }
          bmd::PosedMesh shell;
          std::swap(shell.positions, over.positions);
          std::swap(shell.normals, over.normals);
          std::swap(shell.uvs, s.uvs);
          bmd::pose_mesh_vertices_into(shell, bmd_mesh, s.grown);
          std::swap(shell.positions, over.positions);
          std::swap(shell.normals, over.normals);
          std::swap(shell.uvs, s.uvs);
        } else {
          over.positions.assign(positions.begin(), positions.end());
          over.normals.assign(normals.begin(), normals.end());
        }
      }

      if (base) {
        MeshWrite& write = s.writes[*base];
        const TextureRule rule = item_texture_rule(look, m, bmd_mesh.texture_name);
        // Shadow corners, whether or not the mesh is still in the store.
        if (part_casts && rule != TextureRule::Glow) {
          std::size_t piece = shadow->pieces.size();
          if (keys && m < keys->size() && (*keys)[m]) {
            for (std::size_t k = 0; k < shadow->pieces.size(); ++k) {
              if (shadow->pieces[k].texture && *shadow->pieces[k].texture == *(*keys)[m]) {
                piece = k;
                break;
              }
            }
          }
          if (piece < shadow->pieces.size()) {
            std::size_t used = s.pieces[piece].size();
            project.project_mesh(bmd_mesh, s.pieces[piece], used);
            s.piece_uvs[piece].insert(s.piece_uvs[piece].end(), uvs.begin(), uvs.end());
            s.piece_hit[piece] = 1;
          } else {
            project.project_mesh(bmd_mesh, s.shared, s.shared_used);
          }
        }
        colour_in.rule = rule;
        mesh_vertex_colours(look, m, colour_in, normals, write.colours);
        // Texture coordinates, only where they move.
        if (rule == TextureRule::Shiny) {
          const UvMode shiny = fixed_pass(UvKind::Plus9);
          write.coords.resize(uvs.size());
          for (std::size_t i = 0; i < uvs.size(); ++i) write.coords[i] = animated_uv(shiny, normals[i], uvs[i], t_ms);
          write.lists |= MeshWrite::kCoords;
        } else if (look.scroll && look.scroll->mesh == m && (look.scroll->u != 0.0f || look.scroll->v != 0.0f)) {
          const float t = -std::fmod(t_ms, 10000.0f);
          const glm::vec2 shift(t * look.scroll->u, t * look.scroll->v);
          write.coords.resize(uvs.size());
          for (std::size_t i = 0; i < uvs.size(); ++i) write.coords[i] = uvs[i] + shift;
          write.lists |= MeshWrite::kCoords;
        } else if (rule == TextureRule::Glow && look.glow_offset != 0.0f) {
          write.coords.resize(uvs.size());
          for (std::size_t i = 0; i < uvs.size(); ++i) write.coords[i] = uvs[i] + glm::vec2(look.glow_offset, 0.0f);
          write.lists |= MeshWrite::kCoords;
        }
        std::swap(s.posed.positions, write.positions);
        std::swap(s.posed.normals, write.normals);
      }
    }
  }
}

// Hands a model's results to the mesh store, in the order they were made.
void apply_writes(engine::Assets<engine::Mesh>& meshes, ModelSlot& s) {
  for (std::size_t i = 0; i < s.writes_used; ++i) {
    MeshWrite& w = s.writes[i];
    engine::Mesh* mesh = meshes.get_mut(w.mesh);
    if (!mesh) continue;
    if (w.lists & MeshWrite::kPositions) std::swap(mesh->positions, w.positions);
    if (w.lists & MeshWrite::kNormals) std::swap(mesh->normals, w.normals);
    if (w.lists & MeshWrite::kColours) std::swap(mesh->colors, w.colours);
    if (w.lists & MeshWrite::kCoords) std::swap(mesh->uv0, w.coords);
  }
}

// The shadow's entities and meshes from the projected corners.
void apply_shadow(engine::World& world, engine::Assets<engine::Mesh>& meshes, const ModelGround& ground,
                  const ModelJob& job, ModelSlot& s) {
  const Shadow* shadow = job.shadow;
  if (!shadow || !shadow->shared_mesh) return;
  for (std::size_t k = 0; k < shadow->pieces.size(); ++k) {
    const bool show = job.drawn && k < s.piece_hit.size() && s.piece_hit[k];
    set_visibility(world, shadow->pieces[k].entity, show ? engine::Visibility::Inherited : engine::Visibility::Hidden);
  }
  if (!job.drawn) {
    set_visibility(world, shadow->shadow_root, engine::Visibility::Hidden);
    return;
  }
  set_visibility(world, shadow->shadow_root,
                 s.shared_used == 0 ? engine::Visibility::Hidden : engine::Visibility::Inherited);
  const glm::vec3 at = job.at;
  const float h = shadow->ground ? *shadow->ground : terrain::grid_height_bilinear(ground.heights, at.x, at.y);
  const float strength = shadow_strength(h, at.z, job.alpha);
  // An empty list leaves a hidden mesh; its other lists follow so it stays a valid mesh. The
  // slot's corner list only grows (a model writes the same number each frame): the mesh gets
  // its used part.
  if (engine::Mesh* mesh = meshes.get_mut(*shadow->shared_mesh)) {
    std::swap(mesh->positions, s.shared);
    mesh->positions.resize(s.shared_used);
    finish_shadow_mesh(*mesh, {}, strength * shadow->darkness * shadow->reach);
  }
  for (std::size_t k = 0; k < shadow->pieces.size(); ++k) {
    if (k >= s.piece_hit.size() || !s.piece_hit[k]) continue;
    write_shadow_mesh(meshes, shadow->pieces[k].mesh, s.pieces[k], s.piece_uvs[k], strength, shadow->darkness,
                      shadow->reach);
  }
}

}  // namespace

void animate_models(engine::World& world) {
  std::optional<ModelGround> ground = read_model_ground(world);
  if (!ground) return;
  auto* meshes = world.get_resource_mut<engine::Assets<engine::Mesh>>();
  if (!meshes) return;
  const engine::Time* time = world.get_resource<engine::Time>();
  const float delta = time ? time->delta_secs : 0.0f;
  const float elapsed = time ? time->elapsed_secs : 0.0f;
  const float t_ms = elapsed * 1000.0f;
  const PartFrames* frames = world.get_resource<PartFrames>();
  const menu::MenuOptions* options = world.get_resource<menu::MenuOptions>();
  const bool enhanced = options && options->enhanced_looks;

  bool on = shadows_on(ground->map, ground->ground_hidden, std::nullopt, elapsed);
  if (on && shadow_off_at() && elapsed >= *shadow_off_at()) {
    log_shadows_off_once(elapsed);
    on = false;
  }

  UpdateMemory& memory = world.local<UpdateMemory>();
  UpdateBuffers& buffers = world.local<UpdateBuffers>();
  engine::Commands commands = world.commands();

  // 1. On the main thread, in query order: fades, lights, animation clocks and everything else
  // the posing reads from the world.
  std::size_t n = 0;
  for (auto [entity, model, place, fade, shadow, full_bright, ground_light, tint, ability, head, hero] :
       world.query<Animated, const engine::Transform, engine::Maybe<Fade>, engine::Maybe<const Shadow>,
                   engine::Maybe<const FullBright>, engine::Maybe<const GroundLight>, engine::Maybe<const Tint>,
                   engine::Maybe<const AbilityLight>, engine::Maybe<const HeadTurn>,
                   engine::Maybe<const player::Player>>()) {
    if (n == buffers.jobs.size()) buffers.jobs.emplace_back();
    ModelJob& job = buffers.jobs[n++];
    job.entity = entity;
    job.model = &model;
    job.shadow = shadow;
    job.full_bright = full_bright != nullptr;

    // Fade.
    float alpha = 1.0f;
    if (fade) {
      if (world.is_added<Fade>(entity)) {
        ORV_LOG(info, kLog, "assets: fade of {} from {:.2f} to {}", entity, fade->current, fade->target);
      }
      const FadeStep step = step_fade(*fade, delta);
      if (step.reached) {
        ORV_LOG(info, kLog, "assets: fade of {} reached {}", entity, fade->target);
        if (step.remove) commands.entity(entity).remove<Fade>();
      }
      alpha = fade->current;
    }
    job.alpha = alpha;

    // Shadow and light.
    job.drawn = shadow && (shadow->ground || on) && shadow->enabled && alpha >= shadow->min_alpha && alpha >= 0.01f;
    job.gather = job.drawn && shadow->shared_mesh;
    job.place = place.matrix();
    job.at = place.translation;
    const glm::vec3 at = place.translation;
    const glm::vec3 ground_rgb = ground->light ? ground->light(at.x, at.y) : glm::vec3(1.0f);
    ModelLightSources sources;
    if (ground_light) sources.ground_light = ground_light->colour;
    if (!model.parts.empty()) sources.look_light = model.parts.front().look.light;
    sources.hero = hero != nullptr;
    if (tint) sources.tint = tint->colour;
    if (ability) sources.ability = ability->colour;
    job.light = model_light(sources, Rgb{ground_rgb.x, ground_rgb.y, ground_rgb.z});
    if (hero) {
      const auto tile = hero_tile(at.x, at.y);
      if (tile != memory.hero_tile) {
        memory.hero_tile = tile;
        ORV_LOG(info, kLog, "{}", hero_light_line(job.light, tile, ground_rgb.x));
      }
    }

    // Animation, and the frame each part is posed at.
    advance_animation(model, delta);
    job.turn = head ? bmd::PoseTurn{true, head->bone, head->angle_x, head->angle_z} : bmd::PoseTurn{};
    job.part_frames.resize(model.parts.size());
    for (std::size_t p = 0; p < model.parts.size(); ++p) {
      if (model.parts[p].model) job.part_frames[p] = part_frame(frames, model.parts[p], model, elapsed);
    }

    // Look layers drawn over a shown mesh whose own mesh is in the store.
    job.live_layers.assign(model.look_layers.size(), 0);
    for (std::size_t l = 0; l < model.look_layers.size(); ++l) {
      const LookLayer& layer = model.look_layers[l];
      if (layer.part >= model.parts.size()) continue;
      const ModelPart& part = model.parts[layer.part];
      if (!part.model || layer.mesh_index >= std::min(part.model->meshes.size(), part.display.size())) continue;
      if (!meshes->get(layer.mesh)) continue;
      job.live_layers[l] = 1;
      if (is_gild(layer.mode) && gold_state_changed(memory.gold_reported, enhanced)) {
        ORV_LOG(info, kLog, "{}", gold_state_line(enhanced));
      }
    }
  }

  // 2. The posing, spread over the task pool: each model writes only its own slot.
  if (buffers.slots.size() < n) buffers.slots.resize(n);
  const std::span<const float> heights = ground->heights;
  engine::parallel_for(world.get_resource_mut<engine::TaskPool>(), n, [&](std::size_t i) {
    pose_model(buffers.jobs[i], buffers.slots[i], heights, t_ms, enhanced);
  });

  // 3. Back on the main thread, in the same order: the meshes and the shadows' entities.
  for (std::size_t i = 0; i < n; ++i) {
    apply_writes(*meshes, buffers.slots[i]);
    apply_shadow(world, *meshes, *ground, buffers.jobs[i], buffers.slots[i]);
  }
}

}  // namespace orv::assets
