/*
 * Models built field by field are turned into file bytes by the fixture writer, plain or
 * scrambled, and read_bmd_bytes must give them back or refuse them. sample_model and
 * expect_sample_model are two halves of one check, so a value changed in the first has to change
 * in the second. The refusal tests first show that an undamaged file reads, then expect damaged or
 * cut bytes to fail. Byte offsets used there follow the layout that the empty-slot test adds up
 * term by term.
 */
#include "orv/models/bmd_reader.hpp"

#include "fixtures/bmd_writer.hpp"
#include "fixtures/keys.hpp"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace orv::bmd;
using namespace orv::fixtures;

FxModel sample_model() {
  FxModel m;
  FxMesh body;
  // The third bone number has bit 15 set, which must come back as 0x8000 and not as a negative
  // number.
  body.vertices = {{0, {1, 2, 3}}, {1, {4, 5, 6}}, {0x8000, {7, 8, 9}}, {2, {-1, -2, -3}}};
  body.normals = {{0, {0, 0, 1}}, {1, {0, 1, 0}}};
  body.uvs = {{0.25f, 0.5f}, {1.0f, 0.0f}};
  FxTriangle quad;
  quad.corner_count = 4;
  // Vertex, normal and uv indices differ from corner to corner, so a reader that mixes up the
  // three lists gives wrong corners.
  quad.vertex = {0, 1, 2, 3};
  quad.normal = {0, 1, 0, 1};
  quad.uv = {1, 0, 1, 0};
  FxTriangle tri;
  tri.corner_count = 3;
  tri.vertex = {3, 2, 1, 0};  // the fourth corner of a triangle is not used
  body.triangles = {quad, tri};
  body.texture = "Player/Skin_R.tga";
  body.texture_number = 65535;
  FxMesh hidden;
  // One vertex but a quad that names vertices 0 to 3: the indices run past the list, and the file
  // must still be read.
  hidden.vertices = {{0, {1, 1, 1}}};
  hidden.triangles = {quad};
  // Mixed case at the start of the name still hides the mesh, while "xhid.jpg" below has the same
  // letters further in and stays visible.
  hidden.texture = "HIDden.jpg";
  FxMesh not_hidden = hidden;
  not_hidden.texture = "xhid.jpg";
  m.meshes = {body, hidden, not_hidden};

  // Key counts are 2, 3 and 0, so the bones below need key lists of exactly those lengths, in this
  // order. The locking action also carries one position per key, stored apart from the bones'
  // keys.
  m.actions = {{2, false, {}}, {3, true, {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}}}, {0, false, {}}};
  FxBone root;
  root.name = "root";
  root.parent = -1;
  root.keys = {{{{0, 0, 1}, {0.1f, 0.2f, 0.3f}}, {{0, 0, 2}, {0, 0, 1.5f}}},
               {{{5, 5, 5}, {0, 0, 0}}, {{6, 6, 6}, {1, 0, 0}}, {{7, 7, 7}, {0, 1, 0}}},
               {}};
  // The empty slot sits between the two bones so that child must land at index 2, not 1.
  FxBone empty;
  empty.empty = true;
  FxBone child;
  child.name = "child";
  child.parent = 0;
  child.keys = {{{{10, 0, 0}, {0, 0, 0}}, {{11, 0, 0}, {0, 0, 0}}},
                {{{1, 0, 0}, {0, 0, 0}}, {{2, 0, 0}, {0, 0, 0}}, {{3, 0, 0}, {0, 0, 0}}},
                {}};
  m.bones = {root, empty, child};
  return m;
}

// An ASSERT that fails in here leaves only this function, so the calling test goes on to its next
// step.
void expect_sample_model(const BmdModel& model) {
  ASSERT_EQ(model.meshes.size(), 3u);
  const BmdMesh& body = model.meshes[0];
  ASSERT_EQ(body.vertices.size(), 4u);
  EXPECT_EQ(body.vertices[2].bone, 0x8000);
  EXPECT_EQ(body.vertices[1].position, glm::vec3(4, 5, 6));
  EXPECT_EQ(body.normals[1].normal, glm::vec3(0, 1, 0));
  EXPECT_EQ(body.uvs[0], glm::vec2(0.25f, 0.5f));
  EXPECT_EQ(body.texture_name, "Player/Skin_R.tga");
  EXPECT_EQ(body.texture_number, 65535);
  EXPECT_FALSE(body.hidden);
  // The quad gives (0, 1, 2) and (0, 2, 3); the triangle gives one more.
  ASSERT_EQ(body.corners.size(), 9u);
  // The quad's uv indices {1, 0, 1, 0} are picked by corners 0, 1, 2 and then 0, 2, 3, which gives
  // 1, 0, 1 and 1, 1, 0. The triangle sets no uv, so its three are 0.
  const std::uint16_t want_vertex[] = {0, 1, 2, 0, 2, 3, 3, 2, 1};
  const std::uint16_t want_uv[] = {1, 0, 1, 1, 1, 0, 0, 0, 0};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(body.corners[i].vertex, want_vertex[i]) << i;
    EXPECT_EQ(body.corners[i].uv, want_uv[i]) << i;
  }
  EXPECT_TRUE(model.meshes[1].hidden);
  // The hidden mesh has the same quad as the mesh after it, yet yields three corners with zero
  // indices instead of six.
  ASSERT_EQ(model.meshes[1].corners.size(), 3u);
  for (const MeshCorner& c : model.meshes[1].corners) EXPECT_EQ(c.vertex + c.normal + c.uv, 0);
  EXPECT_EQ(model.meshes[1].texture_name, "HIDden.jpg");
  EXPECT_FALSE(model.meshes[2].hidden);
  EXPECT_EQ(model.meshes[2].corners.size(), 6u);

  ASSERT_EQ(model.actions.size(), 3u);
  EXPECT_EQ(model.actions[1].key_count, 3u);
  EXPECT_TRUE(model.actions[1].lock_positions);
  EXPECT_FALSE(model.actions[0].lock_positions);

  ASSERT_EQ(model.bones.size(), 3u);
  ASSERT_TRUE(model.bones[0]);
  EXPECT_FALSE(model.bones[1]);
  ASSERT_TRUE(model.bones[2]);
  EXPECT_EQ(model.bones[2]->parent, 0);
  const BmdBone& root = *model.bones[0];
  // A bone keeps the keys of all actions in one list, 2 + 3 + 0 here, and action_keys cuts out one
  // action's part. Action 1 starts at key 2, so its key [1] is the fourth in the list, at (6, 6,
  // 6).
  ASSERT_EQ(action_keys(root, model.actions[0]).size(), 2u);
  ASSERT_EQ(action_keys(root, model.actions[1]).size(), 3u);
  EXPECT_TRUE(action_keys(root, model.actions[2]).empty());
  // The locked positions of action 1 are skipped, not taken for keys.
  EXPECT_EQ(action_keys(root, model.actions[1])[1].position, glm::vec3(6, 6, 6));
  EXPECT_EQ(action_keys(*model.bones[2], model.actions[1])[2].position, glm::vec3(3, 0, 0));
  const glm::quat q = action_keys(root, model.actions[0])[0].rotation;
  const glm::quat want = euler_to_quat({0.1f, 0.2f, 0.3f});
  // Unit quaternions have a dot product of 1 when equal. Without an absolute value, a result with
  // the opposite sign fails here, although it would be the same rotation.
  EXPECT_NEAR(glm::dot(q, want), 1.0f, 1e-6f);
}

TEST(BmdReader, PlainAndScrambledFilesReadAlike) {
  const FxModel fx = sample_model();
  auto plain = read_bmd_bytes(bmd_file_plain(fx), test_chain_cipher());
  ASSERT_TRUE(plain) << plain.refusal;
  expect_sample_model(*plain.value);

  // Bytes after the enciphered body change nothing.
  auto scrambled = read_bmd_bytes(bmd_file_scrambled(fx, test_chain_cipher(), 37), test_chain_cipher());
  ASSERT_TRUE(scrambled) << scrambled.refusal;
  expect_sample_model(*scrambled.value);
}

TEST(BmdReader, EulerAnglesComposeAboutFixedAxesXThenYThenZ) {
  // Three different angles, none of them zero, make a wrong order of axes show. In a quaternion
  // product the rightmost factor acts first, so want turns about x, then y, then z.
  const glm::vec3 r(0.7f, -1.1f, 2.3f);
  const glm::quat want = glm::angleAxis(r.z, glm::vec3(0, 0, 1)) * glm::angleAxis(r.y, glm::vec3(0, 1, 0)) *
                         glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat q = euler_to_quat(r);
  EXPECT_NEAR(std::abs(glm::dot(q, want)), 1.0f, 1e-6f);
  EXPECT_NEAR(glm::length(q), 1.0f, 1e-6f);
}

TEST(BmdReader, EmptyModelIsValid) {
  auto read = read_bmd_bytes(bmd_file_plain(FxModel{}), test_chain_cipher());
  ASSERT_TRUE(read) << read.refusal;
  EXPECT_TRUE(read.value->meshes.empty());
  EXPECT_TRUE(read.value->bones.empty());
  EXPECT_TRUE(read.value->actions.empty());
}

TEST(BmdReader, TextFieldsAreCutAtNulOrTakenWholeAndRepairedAsUtf8) {
  FxModel fx;
  FxMesh m;
  // The literal is split because "\xffcd" would be taken as one long hex escape. The lengths add
  // up to 3 + 2 + 27 = 32, the whole field. The lone 0xFF is not valid UTF-8 and comes back as the
  // three bytes EF BF BD, so the name read is 34 bytes long.
  m.texture = std::string("ab\xff" "cd") + std::string(27, 'z');  // 32 bytes, no NUL
  fx.meshes = {m};
  auto read = read_bmd_bytes(bmd_file_plain(fx), test_chain_cipher());
  ASSERT_TRUE(read) << read.refusal;
  EXPECT_EQ(read.value->meshes[0].texture_name, "ab\xEF\xBF\xBD" "cd" + std::string(27, 'z'));
}

// The file is taken by value, so the caller's copy stays intact and one good file can serve many
// cases. The offset must leave room for two bytes, as nothing is checked here.
std::vector<std::uint8_t> with_u16(std::vector<std::uint8_t> file, std::size_t offset, std::uint16_t v) {
  std::memcpy(file.data() + offset, &v, 2);
  return file;
}

TEST(BmdReader, RefusesMalformedFiles) {
  const auto cipher = test_chain_cipher();
  FxModel one_mesh;
  one_mesh.meshes = {FxMesh{}};
  one_mesh.meshes[0].vertices = {{0, {1, 2, 3}}};
  // The offsets below count from the start: 4 bytes of magic and version, 32 of name, then 16-bit
  // counts of meshes, bones and actions at 36, 38 and 40. The first mesh follows at 42 with its
  // vertex, normal, uv and triangle counts.
  const auto good = bmd_file_plain(one_mesh);
  ASSERT_TRUE(read_bmd_bytes(good, cipher));
  FxModel negative;
  negative.actions = {{-1, false, {}}};

  auto scrambled = bmd_file_scrambled(one_mesh, cipher);
  auto long_length = scrambled;
  long_length[4] += 1;  // one byte more than the file holds

  // 0x8000 is the first count beyond the signed 16-bit range. 0x7FFF is the last one within it,
  // but the file holds a single vertex, so that case is about missing bytes.
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"three letters", {'B', 'M', 'D'}},
      {"wrong magic", {'B', 'M', 'X', 10, 0}},
      {"no name field", {'B', 'M', 'D', 10}},
      {"version 11", [&] { auto f = good; f[3] = 11; return f; }()},
      {"version 12 without length", {'B', 'M', 'D', 12, 0, 0, 0}},
      {"version 12 length past the end", long_length},
      {"mesh count 32768", with_u16(good, 4 + 32, 0x8000)},
      {"bone count 32768", with_u16(good, 4 + 34, 0x8000)},
      {"action count 32768", with_u16(good, 4 + 36, 0x8000)},
      {"vertex count 32768", with_u16(good, 4 + 38, 0x8000)},
      {"normal count 32768", with_u16(good, 4 + 40, 0x8000)},
      {"uv count 32768", with_u16(good, 4 + 42, 0x8000)},
      {"triangle count 32768", with_u16(good, 4 + 44, 0x8000)},
      {"huge vertex count", with_u16(good, 4 + 38, 0x7FFF)},
      {"negative key count", bmd_file_plain(negative)},
  };
  for (const Case& c : cases) EXPECT_FALSE(read_bmd_bytes(c.bytes, cipher)) << c.name;
}

TEST(BmdReader, EveryCutOffFileIsRefused) {
  const auto cipher = test_chain_cipher();
  const auto full = bmd_file_plain(sample_model());
  ASSERT_TRUE(read_bmd_bytes(full, cipher));
  // Each shorter length is tried, from 0 to one byte less than the whole, so a read that lacks its
  // own length check is found wherever it stands in the format.
  for (std::size_t n = 0; n < full.size(); ++n)
    ASSERT_FALSE(read_bmd_bytes(std::span(full).first(n), cipher)) << "cut at " << n;
  auto longer = full;
  longer.push_back(1);
  EXPECT_TRUE(read_bmd_bytes(longer, cipher)) << "bytes after the last bone are ignored";
}

TEST(BmdReader, EmptyBoneSlotIsOneByteAndKeepsLaterNumbers) {
  FxModel fx;
  fx.actions = {{1, false, {}}};
  FxBone empty;
  empty.empty = true;
  FxBone bone;
  // The parent is an empty slot, which the reader accepts.
  bone.parent = 0;
  bone.keys = {{{{4, 5, 6}, {0, 0, 0}}}};
  fx.bones = {empty, empty, bone};
  const auto file = bmd_file_plain(fx);
  // Magic and version 4, name 32, three counts 6, one action 3 and one byte for each empty slot.
  // The real bone takes a flag byte, a 32-byte name, a 2-byte parent and one key of six floats, 24
  // bytes. The total is 106.
  EXPECT_EQ(file.size(), 4u + 32 + 6 + 3 + 1 + 1 + (1 + 32 + 2 + 24));
  auto read = read_bmd_bytes(file, test_chain_cipher());
  ASSERT_TRUE(read) << read.refusal;
  ASSERT_EQ(read.value->bones.size(), 3u);
  EXPECT_FALSE(read.value->bones[0]);
  EXPECT_FALSE(read.value->bones[1]);
  ASSERT_TRUE(read.value->bones[2]);
  EXPECT_EQ(read.value->bones[2]->keys[0].position, glm::vec3(4, 5, 6));
}

TEST(BmdReader, GeneratedModelRoundTripsThroughTheScrambledForm) {
  const FxModel fx = generated_model(60, 8000);
  auto read = read_bmd_bytes(bmd_file_scrambled(fx, test_chain_cipher()), test_chain_cipher());
  ASSERT_TRUE(read) << read.refusal;
  std::size_t vertices = 0;
  for (const BmdMesh& m : read.value->meshes) vertices += m.vertices.size();
  EXPECT_EQ(vertices, 8000u);
  EXPECT_EQ(read.value->bones.size(), 60u);
  // The last slot's parent comes out right only if the bones before it were read at their proper
  // lengths.
  EXPECT_EQ(read.value->bones[59]->parent, 29);
}

}  // namespace
