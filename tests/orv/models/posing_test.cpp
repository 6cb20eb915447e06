#include "orv/models/posing.hpp"
#include "orv/models/skinning.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace orv::bmd;


glm::quat about_z(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)); }
glm::quat about_x(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)); }

// A model built in memory: keys per bone per action.
struct ModelBuilder {
  BmdModel model;
  void action(std::uint32_t keys, bool lock = false) {
    std::uint32_t first = 0;
    for (const auto& a : model.actions) first += a.key_count;
    model.actions.push_back({keys, lock, first});
  }
  // keys: all actions' keys in order.
  void bone(std::int16_t parent, std::vector<BoneKey> keys) { model.bones.push_back(BmdBone{parent, std::move(keys)}); }
  void empty_bone() { model.bones.push_back(std::nullopt); }
};

void expect_vec(glm::vec3 got, glm::vec3 want, float eps = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
}

void expect_same_rotation(glm::quat got, glm::quat want) { EXPECT_NEAR(std::abs(glm::dot(got, want)), 1.0f, 1e-5f); }

void expect_mat(const glm::mat4& got, const glm::mat4& want) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(got[c][r], want[c][r], 1e-4f) << "column " << c << " row " << r;
}

// Four keys at x = 0, 10, 20, 30 with rotations 0, 30, 60, 90 degrees about z.
std::vector<BoneKey> four_keys(float y = 0.0f) {
  std::vector<BoneKey> keys;
  for (int i = 0; i < 4; ++i) keys.push_back({{10.0f * i, y + i, 100.0f * i}, about_z(30.0f * i)});
  return keys;
}

TEST(SampleBoneKey, WrapsFramesOfANonLockingAction) {
  ModelBuilder b;
  b.action(4);
  b.bone(-1, four_keys());
  struct Case {
    float frame;
    glm::vec3 position;
    float degrees;
  } cases[] = {
      {0.0f, {0, 0, 0}, 0},       {1.5f, {15, 1.5f, 150}, 45}, {3.5f, {15, 1.5f, 150}, 45},
      {4.0f, {0, 0, 0}, 0},       {-0.5f, {15, 1.5f, 150}, 45}, {9.25f, {12.5f, 1.25f, 125}, 37.5f},
  };
  for (const Case& c : cases) {
    auto k = sample_bone_key(b.model, 0, 0, c.frame);
    ASSERT_TRUE(k) << c.frame;
    expect_vec(k->position, c.position);
    expect_same_rotation(k->rotation, about_z(c.degrees));
  }
}

TEST(SampleBoneKey, LockingActionNeverShowsTheLastKeyAndKeepsTheRootInPlace) {
  ModelBuilder b;
  b.action(4, true);
  b.bone(-1, four_keys(5.0f));
  b.bone(0, four_keys(5.0f));
  // Bone 0: x and y stay those of key 0, z runs between key 2 and key 0.
  auto root = sample_bone_key(b.model, 0, 0, 2.5f);
  ASSERT_TRUE(root);
  expect_vec(root->position, {0, 5, 100});
  expect_same_rotation(root->rotation, about_z(30));
  // Bone 1 moves freely between key 2 and key 0 (key 3 is never shown).
  auto child = sample_bone_key(b.model, 1, 0, 2.5f);
  expect_vec(child->position, {10, 6, 100});
  auto at3 = sample_bone_key(b.model, 1, 0, 3.0f);
  expect_vec(at3->position, {0, 5, 0});
}

TEST(SampleBoneKey, OneKeyActionsAndMissingThings) {
  ModelBuilder b;
  b.action(1, true);
  b.action(1, false);
  b.action(0);
  b.bone(-1, {{{1, 2, 3}, about_z(10)}, {{4, 5, 6}, about_z(20)}});
  b.empty_bone();
  for (float frame : {0.0f, 0.7f, 5.0f, -3.2f}) {
    expect_vec(sample_bone_key(b.model, 0, 0, frame)->position, {1, 2, 3});
    expect_vec(sample_bone_key(b.model, 0, 1, frame)->position, {4, 5, 6});
  }
  EXPECT_FALSE(sample_bone_key(b.model, 0, 2, 0.0f)) << "no keys for the action";
  EXPECT_FALSE(sample_bone_key(b.model, 1, 0, 0.0f)) << "empty slot";
  EXPECT_FALSE(sample_bone_key(b.model, 7, 0, 0.0f)) << "no such slot";
  // An action past the end poses action 0; a frame that is not a number shows key 0.
  expect_vec(sample_bone_key(b.model, 0, 1000, 0.0f)->position, {1, 2, 3});
  ModelBuilder four;
  four.action(4);
  four.bone(-1, four_keys());
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    expect_vec(sample_bone_key(four.model, 0, 0, bad)->position, {0, 0, 0});
}

TEST(Slerp, TakesTheShorterArcAndHandlesNearlyEqualRotations) {
  expect_same_rotation(slerp_short(about_z(0), about_z(90), 0.5f), about_z(45));
  // -q is the same rotation: the blend must not go the long way round.
  expect_same_rotation(slerp_short(about_z(0), -about_z(90), 0.5f), about_z(45));
  const glm::quat q = slerp_short(about_z(10), about_z(10.00001f), 0.5f);
  EXPECT_NEAR(glm::length(q), 1.0f, 1e-6f);
  expect_same_rotation(q, about_z(10));
}

TEST(BoneMatrices, ChainParentsAndFallBackToIdentity) {
  ModelBuilder b;
  b.action(1);
  b.bone(-1, {{{1, 2, 3}, about_z(90)}});
  b.bone(0, {{{10, 0, 0}, glm::quat(1, 0, 0, 0)}});
  b.empty_bone();
  b.bone(3, {{{0, 0, 7}, glm::quat(1, 0, 0, 0)}});  // its own index: relative to the origin
  b.bone(9, {{{0, 0, 8}, glm::quat(1, 0, 0, 0)}});  // a later index: the same
  b.bone(2, {{{0, 5, 0}, glm::quat(1, 0, 0, 0)}});  // an empty parent slot poses as the identity

  const auto m = bone_matrices(b.model, 0, 0.0f);
  ASSERT_EQ(m.size(), 6u);
  // Root: translation (1, 2, 3), turned 90 degrees about z; the child's (10, 0, 0) becomes (0, 10, 0).
  expect_vec(glm::vec3(m[1][3]), {1, 12, 3});
  expect_vec(glm::vec3(m[1] * glm::vec4(1, 0, 0, 0)), {0, 1, 0});
  expect_mat(m[2], glm::mat4(1.0f));
  expect_vec(glm::vec3(m[3][3]), {0, 0, 7});
  expect_vec(glm::vec3(m[4][3]), {0, 0, 8});
  expect_vec(glm::vec3(m[5][3]), {0, 5, 0});
  EXPECT_TRUE(bone_matrices(BmdModel{}, 0, 0.0f).empty());
}

TEST(BoneMatrices, BlendRunsFromThePreviousPose) {
  ModelBuilder b;
  b.action(1);  // current
  b.action(1);  // from
  b.action(0);  // no keys
  b.bone(-1, {{{10, 0, 0}, about_z(90)}, {{0, 0, 0}, about_z(0)}});
  PoseBlend blend{true, 1, 0.0f, 0.0f};
  const auto from = bone_matrices(b.model, 0, 0.0f, blend);
  expect_mat(from[0], glm::mat4(1.0f));
  blend.weight = 1.0f;
  expect_mat(bone_matrices(b.model, 0, 0.0f, blend)[0], bone_matrices(b.model, 0, 0.0f)[0]);
  blend.weight = 0.5f;
  const auto half = bone_matrices(b.model, 0, 0.0f, blend);
  expect_vec(glm::vec3(half[0][3]), {5, 0, 0});
  expect_mat(half[0], glm::translate(glm::mat4(1.0f), glm::vec3(5, 0, 0)) * glm::mat4_cast(about_z(45)));
  // A from-action without keys leaves the current pose.
  blend = {true, 2, 0.0f, 0.0f};
  expect_mat(bone_matrices(b.model, 0, 0.0f, blend)[0], bone_matrices(b.model, 0, 0.0f)[0]);
}

TEST(BoneMatrices, TurnActsAboutZInTheParentAndAboutXInTheBone) {
  ModelBuilder b;
  b.action(1);
  const glm::quat rest = about_x(90);
  b.bone(-1, {{{1, 2, 3}, rest}});
  b.bone(0, {{{0, 0, 0}, glm::quat(1, 0, 0, 0)}});
  PoseTurn turn{true, 0, 30.0f, 40.0f};
  const auto m = bone_matrices(b.model, 0, 0.0f, {}, turn);
  const glm::mat4 want = glm::translate(glm::mat4(1.0f), glm::vec3(1, 2, 3)) *
                         glm::mat4_cast(about_z(-40) * rest * about_x(-30));
  expect_mat(m[0], want);
  expect_mat(m[1], want);  // the child follows
  // Hand check: the bone's y axis is (0, 0, 1) at rest (x by 90); turning x by -30 in the bone's
  // frame first gives (0, cos 60, sin 60), and the z turn of -40 in the parent's frame moves it
  // in the ground plane.
  const float c60 = 0.5f, s60 = std::sqrt(3.0f) / 2.0f;
  const float c40 = std::cos(glm::radians(40.0f)), s40 = std::sin(glm::radians(40.0f));
  expect_vec(glm::vec3(m[0] * glm::vec4(0, 1, 0, 0)), {c60 * s40, c60 * c40, s60});
}

TEST(BoneMatrices, OverrideRotatesAboutTheBoneOriginAndOnlyTheFirstCounts) {
  ModelBuilder b;
  b.action(1);
  b.bone(-1, {{{5, 0, 0}, glm::quat(1, 0, 0, 0)}});
  b.bone(0, {{{10, 0, 0}, glm::quat(1, 0, 0, 0)}});
  const BoneOverride overrides[] = {{0, about_z(90)}, {0, about_z(180)}};
  const auto m = bone_matrices(b.model, 0, 0.0f, {}, {}, overrides);
  expect_vec(glm::vec3(m[0][3]), {5, 0, 0});
  expect_vec(glm::vec3(m[0] * glm::vec4(1, 0, 0, 0)), {0, 1, 0});
  expect_vec(glm::vec3(m[1][3]), {5, 10, 0});  // the child inherits the turn
}

TEST(OrientAlongDirection, TurnsByAtMostTheMaximum) {
  expect_vec(orient_along_direction({1, 0, 0}, {0, 3, 0}, 180.0f), {0, 1, 0});
  expect_vec(orient_along_direction({1, 0, 0}, {0, 3, 0}, 90.0f), {0, 1, 0});
  const float h = std::sqrt(0.5f);
  expect_vec(orient_along_direction({2, 0, 0}, {0, 1, 0}, 45.0f), {2 * h, 2 * h, 0});
  // Opposite directions: the turn is about +z.
  expect_vec(orient_along_direction({2, 0, 0}, {-1, 0, 0}, 90.0f), {0, 2, 0});
  expect_vec(orient_along_direction({2, 0, 0}, {-1, 0, 0}, 180.0f), {-1, 0, 0});
  expect_vec(orient_along_direction({1, 2, 3}, {0, 0, 0}, 10.0f), {1, 2, 3});
  expect_vec(orient_along_direction({1, 2, 3}, {std::numeric_limits<float>::infinity(), 0, 0}, 10.0f), {1, 2, 3});
}

TEST(PoseMeshVertices, MovesEachCornerByItsBone) {
  BmdMesh mesh;
  mesh.vertices = {{0, {1, 0, 0}}, {1, {1, 0, 0}}, {0x8000, {1, 2, 3}}, {2, {4, 5, 6}}};
  mesh.normals = {{0, {0, 2, 0}}, {1, {0, 0, 0}}};
  mesh.uvs = {{0.5f, 0.25f}};
  mesh.corners = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 0, 0}, {9, 9, 9}};
  const glm::mat4 bones[] = {glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 10)) * glm::mat4_cast(about_z(90)),
                             glm::scale(glm::mat4(1.0f), glm::vec3(3.0f))};
  const PosedMesh p = pose_mesh_vertices(mesh, bones);
  ASSERT_EQ(p.positions.size(), 5u);
  expect_vec(p.positions[0], {0, 1, 10});
  expect_vec(p.positions[1], {3, 0, 0});
  {
    SCOPED_TRACE("bit 15 set: not moved");
    expect_vec(p.positions[2], {1, 2, 3});
  }
  {
    SCOPED_TRACE("bone past the matrices: not moved");
    expect_vec(p.positions[3], {4, 5, 6});
  }
  {
    SCOPED_TRACE("vertex index out of range: origin with bone 0");
    expect_vec(p.positions[4], {0, 0, 10});
  }
  expect_vec(p.normals[0], {-1, 0, 0});
  {
    SCOPED_TRACE("no length");
    expect_vec(p.normals[1], {0, 0, 0});
  }
  expect_vec(p.normals[4], {0, 0, 0});
  EXPECT_EQ(p.uvs[0], glm::vec2(0.5f, 0.25f));
  EXPECT_EQ(p.uvs[4], glm::vec2(0.0f));

  BmdMesh shared;
  shared.vertices = {{0, {1, 1, 1}}};
  shared.corners.assign(12, MeshCorner{});
  EXPECT_EQ(pose_mesh_vertices(shared, {}).positions.size(), 12u);
}

TEST(PosedHeightRange, FoldsScaledHeightsOverMeshes) {
  BmdMesh a, b;
  a.vertices = {{0, {0, 0, 2}}, {0, {0, 0, -1}}};
  a.corners = {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}};
  b.vertices = {{0, {0, 0, std::numeric_limits<float>::quiet_NaN()}}, {0, {0, 0, 5}}};
  b.corners = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}};
  const BmdMesh meshes[] = {a, b};
  const glm::mat4 bones[] = {glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 1))};
  const float big = std::numeric_limits<float>::max();
  auto [lo, hi] = posed_height_range(meshes, bones, 2.0f, big, -big);
  EXPECT_FLOAT_EQ(lo, 0.0f);
  EXPECT_FLOAT_EQ(hi, 12.0f);
  auto [lo0, hi0] = posed_height_range({}, bones, 2.0f, big, -big);
  EXPECT_EQ(lo0, big);
  EXPECT_EQ(hi0, -big);
}

}  // namespace

#include "orv/models/bmd_reader.hpp"
#include "fixtures/bmd_writer.hpp"
#include "fixtures/keys.hpp"

namespace {

// Meshes from the reader know their corners are in range and skip the checks; the result must be
// that of the checked path.
TEST(PoseMeshVertices, ReadMeshesPoseAsTheCheckedPath) {
  const auto read = read_bmd_bytes(orv::fixtures::bmd_file_plain(orv::fixtures::generated_model(8, 1500)),
                                   orv::fixtures::test_chain_cipher());
  ASSERT_TRUE(read);
  const auto bones = bone_matrices(*read.value, 2, 1.7f);
  for (const BmdMesh& mesh : read.value->meshes) {
    BmdMesh checked = mesh;
    checked.corner_max = {0xFFFF, 0xFFFF, 0xFFFF};
    const PosedMesh fast = pose_mesh_vertices(mesh, bones);
    const PosedMesh slow = pose_mesh_vertices(checked, bones);
    EXPECT_EQ(fast.positions, slow.positions);
    EXPECT_EQ(fast.normals, slow.normals);
    EXPECT_EQ(fast.uvs, slow.uvs);
    // A mesh whose lists no longer hold the indices falls back to the checks.
    checked = mesh;
    checked.vertices.resize(1);
    EXPECT_EQ(pose_mesh_vertices(checked, bones).positions.size(), mesh.corners.size());
  }
}

}  // namespace

namespace {

// Normals are normalised in groups of four: every slot of a group, and the ones left over, must
// come out as one at a time would.
TEST(PoseMeshVertices, NormalsOfNoLengthOrNotFiniteBecomeZeroInEverySlot) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const glm::vec3 odd[] = {{0, 0, 0}, {inf, 0, 0}, {nan, 1, 0}, {1e-30f, 0, 0}};
  for (std::size_t slot = 0; slot < 7; ++slot) {
    for (const glm::vec3& bad : odd) {
      BmdMesh mesh;
      for (std::size_t i = 0; i < 7; ++i) mesh.normals.push_back({0, i == slot ? bad : glm::vec3(0, 3, 4)});
      mesh.vertices = {{0, {0, 0, 0}}};
      for (std::uint16_t i = 0; i < 7; ++i) mesh.corners.push_back({0, i, 0});
      const glm::mat4 bones[] = {glm::mat4(1.0f)};
      const PosedMesh p = pose_mesh_vertices(mesh, bones);
      for (std::size_t i = 0; i < 7; ++i) {
        const glm::vec3 n = p.normals[i];
        if (i != slot) {
          expect_vec(n, {0, 0.6f, 0.8f});
        } else {  // 1e-30 squared underflows: its length counts as zero too
          EXPECT_EQ(n, glm::vec3(0.0f)) << "slot " << slot;
        }
      }
    }
  }
}

}  // namespace
