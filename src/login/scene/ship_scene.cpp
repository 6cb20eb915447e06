/*
 * Builds and clears the 3D scene behind the login front, and shows the class face in the create
 * window through a camera of its own. The ship scene hangs from a single root marked ShipScene,
 * which both prevents a second build and is the handle for clearing. The face camera is spawned
 * inactive at start-up; show_class_face then compares the state with what is on show each frame,
 * replaces the face when needed and switches the camera accordingly. Most pictures and models are
 * optional, and the rest of the scene is built without them.
 */
#include "login/scene/ship_scene.hpp"

#include "assets/models/model_builder.hpp"
#include "assets/shading/materials.hpp"
#include "assets/shading/model_lighting.hpp"
#include "assets/shading/textures.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/visibility.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/material.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "engine/render/scene/visibility.hpp"
#include "login/front/front_state.hpp"
#include "login/select/posed_model.hpp"
#include "login/select/select_slots.hpp"
#include "login/select/select_stage.hpp"
#include "orv/models/bmd_files.hpp"
#include "paths/folders.hpp"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <vector>

namespace orv::login {
namespace {
constexpr float kFaceDistance = 1700.0f;  // at 10 degrees, x = +-150 spans the view

glm::quat about(float degrees, glm::vec3 axis) { return glm::angleAxis(glm::radians(degrees), axis); }

engine::Transform at(glm::vec3 p, glm::quat r = glm::quat(1, 0, 0, 0), float scale = 1.0f) {
  return engine::Transform{p, r, glm::vec3(scale)};
}

// A card standing on the scene root in the given material.
void card(engine::Commands& cmd, assets::AssetContext& ctx, engine::Entity root, assets::StandardMaterialHandle material,
          float w, float h, engine::Transform transform) {
  // Each call adds a mesh of its own, sized for this card.
  cmd.spawn(engine::Mesh3d{ctx.meshes.add(engine::rectangle_mesh(w, h))},
            engine::MeshMaterial3d<engine::StandardMaterial>{std::move(material)}, transform, engine::ChildOf{root});
}

// A card of a picture blended by its alpha; left out when the picture is missing.
void picture_card(engine::Commands& cmd, assets::AssetContext& ctx, engine::Entity root,
                  std::optional<assets::LoadedTexture> texture, float w, float h, engine::Transform transform) {
  if (!texture) return;
  engine::StandardMaterial m = assets::unlit_material(texture->image, engine::AlphaMode::Blend);
  // Fog would tint the picture with distance, so it is switched off.
  m.fog_enabled = false;
  card(cmd, ctx, root, ctx.materials.add(std::move(m)), w, h, transform);
}

}  // namespace

// Eases from -150 at p = 0 to 150 at p = 1, fast at first: p = 0.5 already gives 75. These are the
// two edges of the face camera's view.
float face_offset(float p) { return 150.0f - 300.0f * (1.0f - p) * (1.0f - p); }

// Four consecutive class bytes share a face: 0 to 3 give NewFace01, 4 to 7 give NewFace02.
std::string face_model_path(std::uint8_t class_byte) { return fmt::format("Logo/NewFace{:02}.bmd", class_byte / 4 + 1); }

void build_ship_scene(engine::World& world) {
  // This system is called every frame; an existing root means the scene is already built.
  for ([[maybe_unused]] auto [e, scene] : world.query<const ShipScene>()) return;
  const engine::Entity anchor = scene_anchor(world);
  auto ctx_opt = assets::asset_context(world, "build_ship_scene");
  // Nothing has been spawned yet at this point, so a later frame can try again.
  if (!ctx_opt) return;
  assets::AssetContext& ctx = *ctx_opt;
  engine::Commands cmd = world.commands();
  // Everything below hangs from this root, because clear_ship_scene looks only for ShipScene. Once
  // it is spawned the build is not repeated, so a model that failed to load stays out until the
  // scene is cleared and built again.
  const engine::Entity root = cmd.spawn(engine::Transform::from_xyz(0.0f, 0.0f, kShipSceneDepth),
                                        engine::Visibility::Inherited, ShipScene{}, engine::ChildOf{anchor})
                                  .id();
  auto posed = [&](const PosedModelSpec& spec) { spawn_posed_model(cmd, ctx, root, spec); };

  posed({"Logo/logo01.bmd", at({0, 0, 0}, glm::quat(1, 0, 0, 0), 0.204f), glm::vec3(1.0f), false, 1, true});

  // Built by hand and not through posed, since the title is drawn with FullBright. The whole model
  // is its own single part.
  if (bmd::SharedBmd title = bmd::read_bmd(ctx.cache.models, "Logo/Logo04.bmd")) {
    const engine::Entity holder =
        cmd.spawn(at({-137, 9890, -21}, glm::quat(1, 0, 0, 0), 4.3f), engine::Visibility::Inherited, engine::ChildOf{root})
            .id();
    assets::ModelPart part;
    part.model = title;
    part.folder = assets::model_folder_of("Logo/Logo04.bmd");
    cmd.entity(holder).insert(assets::build_item_model(ctx, cmd, holder, title, {part}), assets::FullBright{});
  }

  const glm::quat half_turn = about(180.0f, {0, 0, 1});
  posed({"Object1/Ship01.bmd", at({-1600, 6200, 0}, about(170.0f, {0, 0, 1}), 1.8f), glm::vec3(0.66f), true});
  struct Ship { std::string_view model; glm::vec3 p; };
  // Two pairs, each a ship and a second model at the same x, 1008 units nearer in y. Moving one of
  // a pair means moving the other by the same amount.
  constexpr Ship kShips[] = {{"Object1/Ship01.bmd", {-801, 4866, 0}}, {"Logo/logo02.bmd", {-801, 3858, 0}},
                             {"Object1/Ship01.bmd", {708, 4533, 0}},  {"Logo/logo02.bmd", {708, 3525, 0}}};
  for (const Ship& s : kShips) posed({s.model, at(s.p, half_turn, 1.8f), glm::vec3(0.32f), true});

  // Two characters on the first ship's deck, of the first two classes in their own clothes.
  if (const CharacterModels* makers = world.get_resource<CharacterModels>(); makers && makers->build) {
    struct Deckhand { std::uint32_t class_code; glm::vec3 p; };
    constexpr Deckhand kDeck[] = {{1, {-126, -420, 260}}, {2, {-62, -415, 260}}};
    for (const Deckhand& d : kDeck) {
      const engine::Entity holder =
          cmd.spawn(at(d.p, about(170.0f, {0, 0, 1}), 0.9f), engine::Visibility::Inherited, engine::ChildOf{root}).id();
      net::CharacterEntry deckhand;
      // Only the class and stage are set; the other fields keep their defaults.
      deckhand.class_code = d.class_code;
      deckhand.stage = 1;
      // If no model comes back, the holder stays in the scene without one.
      if (auto model = makers->build(ctx, cmd, holder, deckhand)) cmd.entity(holder).insert(std::move(*model));
    }
  }

  auto letters = assets::load_hd_picture(ctx, "Logo/tarn-letters.png");
  // Falls back to the picture in the data folder; if that is missing too, picture_card leaves the
  // card out.
  if (!letters) letters = assets::load_texture(ctx, paths::data_dir() / "Logo" / "tarn-letters.png", false);
  picture_card(cmd, ctx, root, letters, 640.0f, 160.0f, at({180, 1400, 560}, about(-90.0f, {1, 0, 0})));

  // The banner's picture is opaque on a black ground: drawn with the texture's own additive
  // material, the ground adds nothing and only the picture shows.
  const std::filesystem::path banner = paths::data_dir() / "Logo" / "Logo03.OZJ";
  // The loaded texture is used only as a test that the picture is there; the material is made from
  // the path.
  if (assets::load_texture(ctx, banner, false)) {
    card(cmd, ctx, root, assets::texture_material(ctx, banner, TextureSampling::LinearRepeat), 380.0f, 190.0f,
         at({0, 0, 78}, about(90.0f, {1, 0, 0})));
  }
  posed({"Logo/Logo03.bmd", at({0, 0, 0}), glm::vec3(1.0f), false});
}

void clear_ship_scene(engine::World& world) {
  // The roots are gathered before any is despawned, so the query is finished by then.
  std::vector<engine::Entity> roots;
  for (auto [e, scene] : world.query<const ShipScene>()) roots.push_back(e);
  engine::Commands cmd = world.commands();
  for (engine::Entity e : roots) cmd.entity(e).despawn();
}

void spawn_face_camera(engine::World& world) {
  engine::PerspectiveProjection p;
  // 0.1745 radians is 10 degrees, the angle kFaceDistance is worked out for; change them together.
  // The far plane must also stay beyond that distance.
  p.fov = 0.1745f;
  p.aspect_ratio = 1.0f;
  p.near = 20.0f;
  p.far = 2000.0f;
  engine::Camera camera;
  // Drawn after the main camera of order 0 and without clearing, so the face lies over the stage
  // picture. Being of higher order, it is also not the one main_camera picks while the main camera
  // is active.
  camera.order = 1;
  camera.is_active = false;
  camera.clear_color = engine::ClearColorConfig::none();
  // The face is a child of this camera, so the position here does not change how it is framed. The
  // render layer keeps this view to the face alone.
  world.spawn(engine::Camera3d{}, camera, engine::Projection::from(p), engine::Transform::from_xyz(10.0f, -19952.0f, 500.0f),
              engine::RenderLayers::layer(kFaceLayer), FaceCam{});
}

void show_class_face(engine::World& world) {
  const FrontState* state = world.get_resource<FrontState>();
  auto cam = world.single<const engine::Camera>(engine::With<FaceCam>{});
  // Needs both the state and exactly one face camera; otherwise nothing is changed.
  if (!state || !cam) return;
  const engine::Entity camera = std::get<0>(*cam);
  std::vector<std::pair<engine::Entity, std::uint8_t>> faces;
  for (auto [e, face] : world.query<const Face>()) faces.emplace_back(e, face.class_byte);

  const bool open = state->create_window;
  bool wanted_active = open && !faces.empty();
  // A closed window or another class removes the face. Checking the first entry is enough, as a
  // new face is spawned only when the list is empty.
  if (!open || (!faces.empty() && faces.front().second != state->new_class)) {
    engine::Commands cmd = world.commands();
    for (const auto& [e, c] : faces) cmd.entity(e).despawn();
    // Emptied so that the next block can spawn the new class's face in the same call, and the loop
    // at the end does not touch despawned entities.
    faces.clear();
    wanted_active = false;
  }
  if (open && faces.empty()) {
    auto ctx = assets::asset_context(world, "show_class_face");
    if (!ctx) return;
    const std::string path = face_model_path(state->new_class);
    // If the model cannot be read, no face is spawned, the camera is left inactive and the next
    // frame tries again.
    if (bmd::SharedBmd model = bmd::read_bmd(ctx->cache.models, path)) {
      engine::Commands cmd = world.commands();
      const engine::Entity holder =
          cmd.spawn(engine::Transform::from_xyz(face_offset(state->plate_time), 0.0f, -kFaceDistance),
                    engine::Visibility::Inherited, engine::RenderLayers::layer(kFaceLayer), Face{state->new_class},
                    assets::FullBright{}, engine::ChildOf{camera})
              .id();
      assets::ModelPart part;
      part.model = model;
      part.folder = assets::model_folder_of(path);
      const assets::ModelPart parts[] = {part};
      assets::Animated animated = assets::build_item_model_set(*ctx, cmd, holder, model, parts);
      // Each part gets the layer itself, as the layer on the holder names only the holder. This
      // has to precede the move of `animated` below.
      for (engine::Entity e : animated.entities) cmd.entity(e).insert(engine::RenderLayers::layer(kFaceLayer));
      cmd.entity(holder).insert(std::move(animated));
      wanted_active = true;
    }
  }
  for (const auto& [e, c] : faces) {
    const float x = face_offset(state->plate_time);
    // Written only when the offset changed, so a face at rest is left alone. A face spawned in
    // this call is not in the list and already has its position.
    if (const engine::Transform* tf = world.get<engine::Transform>(e); tf && tf->translation.x != x) {
      world.get_mut<engine::Transform>(e)->translation.x = x;
    }
  }
  // Switched only on a difference, after the blocks above have settled whether there is a face to
  // show.
  if (std::get<1>(*cam).is_active != wanted_active) world.get_mut<engine::Camera>(camera)->is_active = wanted_active;
}

}  // namespace orv::login
