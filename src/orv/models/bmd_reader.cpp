/*
 * Builds a BmdModel from raw bytes or refuses with a reason. read_bmd_bytes checks the tag and
 * version, deciphers a version 12 body, and passes the body to read_body, which moves one
 * ByteCursor through name, counts, meshes, actions and bones in that order. Actions have to come
 * before bones, because their key counts fix how many keys each bone stores. Sizes are tested
 * against the remaining bytes before any raw pointer read, since load_le and vec3_at check nothing
 * themselves.
 */
#include "orv/models/bmd_reader.hpp"

#include "orv/bytes/byte_cursor.hpp"
#include "orv/text.hpp"
#include "shell/text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace orv::bmd {
namespace {

constexpr std::size_t kTextField = 32;
constexpr std::size_t kVertexRecord = 16;
constexpr std::size_t kNormalRecord = 20;
constexpr std::size_t kUvRecord = 8;
constexpr std::size_t kTriangleRecord = 64;
constexpr std::size_t kMeshHeader = 10;

bool top_bit(std::uint16_t v) { return (v & 0x8000u) != 0; }

glm::vec3 vec3_at(const std::uint8_t* p) {
  return {load_le<float>(p), load_le<float>(p + 4), load_le<float>(p + 8)};
}

bool starts_with_hid(std::span<const std::uint8_t> name) {
  const auto fold = [](std::uint8_t c) { return shell::ascii_lower_char(static_cast<char>(c)); };
  return name.size() >= 3 && fold(name[0]) == 'h' && fold(name[1]) == 'i' && fold(name[2]) == 'd';
}

Read<BmdModel> refuse(std::string why) { return Read<BmdModel>::refuse(std::move(why)); }

bool read_mesh(ByteCursor& in, BmdMesh& mesh, std::string& why, std::size_t m) {
  std::uint16_t v = 0, n = 0, t = 0, r = 0;
  if (!in.has(kMeshHeader)) { why = fmt::format("mesh {} header runs past the end", m); return false; }
  in.read(v);
  in.read(n);
  in.read(t);
  in.read(r);
  in.read(mesh.texture_number);
  if (top_bit(v) || top_bit(n) || top_bit(t) || top_bit(r)) {
    why = fmt::format("mesh {} has a count above 32767", m);
    return false;
  }
  // Covers the whole rest of the mesh, so the loops below need no tests of their own. With 3
  // vertices, 3 normals, 3 texture coordinates and 1 triangle it is 48 + 60 + 24 + 64 + 32 = 228
  // bytes.
  const std::size_t need = v * kVertexRecord + n * kNormalRecord + t * kUvRecord + r * kTriangleRecord + kTextField;
  if (!in.has(need)) { why = fmt::format("mesh {} runs past the end", m); return false; }

  mesh.vertices.resize(v);
  for (auto& vert : mesh.vertices) {
    const std::uint8_t* p = in.here();
    vert.bone = load_le<std::uint16_t>(p);
    // The position starts at offset 4; bytes 2 and 3 of the record are not read.
    vert.position = vec3_at(p + 4);
    in.pos += kVertexRecord;
  }
  mesh.normals.resize(n);
  for (auto& nor : mesh.normals) {
    const std::uint8_t* p = in.here();
    nor.bone = load_le<std::uint16_t>(p);
    // These floats end at byte 16, and the last 4 bytes of the 20-byte record are skipped.
    nor.normal = vec3_at(p + 4);
    in.pos += kNormalRecord;
  }
  mesh.uvs.resize(t);
  for (auto& uv : mesh.uvs) {
    const std::uint8_t* p = in.here();
    uv = {load_le<float>(p), load_le<float>(p + 4)};
    in.pos += kUvRecord;
  }
  // The texture name is stored after the triangles but decides whether they are used, so their
  // start is kept while the cursor moves on to the name.
  const std::uint8_t* tris = in.here();
  in.pos += r * kTriangleRecord;
  auto name = in.bytes.subspan(in.pos, kTextField);
  in.pos += kTextField;
  auto name_bytes = until_nul(name);
  mesh.texture_name = lossy_utf8(name_bytes);

  // The cursor already stands at the next mesh, so leaving early keeps the reading in step.
  if (starts_with_hid(name_bytes)) {
    mesh.hidden = true;
    mesh.corners.assign(3, MeshCorner{});
    mesh.corner_max = MeshCorner{};
    return true;
  }
  // Quads add a second triangle, so count them before reserving.
  std::size_t corners = 0;
  // Byte 0 of a record tells a quad (4) from a triangle (any other value). Two triangles and one
  // quad make 12 corners. The fill loop must apply the same test, because it writes through out
  // without a bounds check.
  for (std::size_t i = 0; i < r; ++i) corners += tris[i * kTriangleRecord] == 4 ? 6 : 3;
  mesh.corners.resize(corners);
  MeshCorner* out = mesh.corners.data();
  for (std::size_t i = 0; i < r; ++i) {
    const std::uint8_t* p = tris + i * kTriangleRecord;
    MeshCorner c[4];
    // All four corners are read even for a triangle. That stays inside the 64-byte record, and the
    // fourth is used only for a quad.
    for (int k = 0; k < 4; ++k) {
      c[k].vertex = load_le<std::uint16_t>(p + 2 + 2 * k);
      c[k].normal = load_le<std::uint16_t>(p + 10 + 2 * k);
      c[k].uv = load_le<std::uint16_t>(p + 18 + 2 * k);
    }
    *out++ = c[0];
    *out++ = c[1];
    *out++ = c[2];
    // The quad 0-1-2-3 is cut along 0-2 into 0-1-2 and 0-2-3, so both halves wind the same way.
    if (p[0] == 4) {
      *out++ = c[0];
      *out++ = c[2];
      *out++ = c[3];
    }
  }
  MeshCorner top{};
  for (const MeshCorner& c : mesh.corners) {
    top.vertex = std::max(top.vertex, c.vertex);
    top.normal = std::max(top.normal, c.normal);
    top.uv = std::max(top.uv, c.uv);
  }
  mesh.corner_max = top;
  return true;
}

Read<BmdModel> read_body(std::span<const std::uint8_t> body) {
  ByteCursor in{body};
  BmdModel model;
  if (!in.skip(kTextField)) return refuse("the model name runs past the end");
  std::uint16_t mesh_count = 0, bone_count = 0, action_count = 0;
  if (!in.read(mesh_count) || !in.read(bone_count) || !in.read(action_count))
    return refuse("the counts run past the end");
  if (top_bit(mesh_count) || top_bit(bone_count) || top_bit(action_count))
    return refuse("a mesh, bone or action count above 32767");

  // A mesh takes at least 42 bytes even with empty lists, so a false count is refused before
  // resize takes memory for it.
  if (!in.has_records(mesh_count, kMeshHeader + kTextField)) return refuse("more meshes than bytes");
  model.meshes.resize(mesh_count);
  std::string why;
  for (std::size_t m = 0; m < mesh_count; ++m)
    if (!read_mesh(in, model.meshes[m], why, m)) return refuse(why);

  if (!in.has_records(action_count, 3)) return refuse("more actions than bytes");
  model.actions.resize(action_count);
  for (std::size_t a = 0; a < action_count; ++a) {
    std::int16_t keys = 0;
    std::uint8_t lock = 0;
    if (!in.read(keys) || !in.read(lock)) return refuse(fmt::format("action {} runs past the end", a));
    if (keys < 0) return refuse(fmt::format("action {} has a negative key count", a));
    // first_key stays 0 for now; it is filled in once every action's count is known.
    model.actions[a] = BmdAction{static_cast<std::uint32_t>(keys), lock != 0};
    // The locked positions themselves are not used; the flag is.
    if (lock != 0 && !in.skip(static_cast<std::size_t>(keys) * 12))
      return refuse(fmt::format("action {} positions run past the end", a));
  }

  if (!in.has_records(bone_count, 1)) return refuse("more bones than bytes");
  model.bones.resize(bone_count);
  std::size_t keys_per_bone = 0;
  for (BmdAction& a : model.actions) {
    // A running total: key counts 2, 0 and 5 give first_key 0, 2 and 2, and 7 keys per bone.
    // Counts are at most 32767 for both actions and keys, so the total stays below 2^30 and fits
    // 32 bits.
    a.first_key = static_cast<std::uint32_t>(keys_per_bone);
    keys_per_bone += a.key_count;
  }
  for (std::size_t b = 0; b < bone_count; ++b) {
    std::uint8_t empty = 0;
    if (!in.read(empty)) return refuse(fmt::format("bone {} runs past the end", b));
    // An empty slot has no bytes after its flag, and its entry stays without a value.
    if (empty != 0) continue;
    BmdBone bone;
    if (!in.skip(kTextField) || !in.read(bone.parent)) return refuse(fmt::format("bone {} runs past the end", b));
    // Each key takes 12 bytes of position and 12 of rotation. Testing the total here bounds the
    // resize and makes the pointer reads in the loop below valid.
    if (!in.has_records(keys_per_bone, 24)) return refuse(fmt::format("bone {} keys run past the end", b));
    bone.keys.resize(keys_per_bone);
    for (const BmdAction& action : model.actions) {
      const std::size_t k = action.key_count;
      BoneKey* keys = bone.keys.data() + action.first_key;
      // Each action's block holds all its positions, then all its rotations. For 5 keys the
      // rotations start 60 bytes in and the cursor moves on by 120.
      const std::uint8_t* positions = in.here();
      const std::uint8_t* rotations = positions + 12 * k;
      for (std::size_t i = 0; i < k; ++i) {
        keys[i].position = vec3_at(positions + 12 * i);
        keys[i].rotation = euler_to_quat(vec3_at(rotations + 12 * i));
      }
      in.pos += 24 * k;
    }
    model.bones[b] = std::move(bone);
  }
  return Read<BmdModel>{std::move(model), {}};
}

}  // namespace

// Multiplies out the half-angle quaternions of a turn about x, then y, then z, with angles in
// radians. A turn of pi about x alone gives x = 1 and w = 0, up to rounding.
glm::quat euler_to_quat(glm::vec3 r) {
  const float sx = std::sin(r.x * 0.5f), cx = std::cos(r.x * 0.5f);
  const float sy = std::sin(r.y * 0.5f), cy = std::cos(r.y * 0.5f);
  const float sz = std::sin(r.z * 0.5f), cz = std::cos(r.z * 0.5f);
  glm::quat q;
  q.x = sx * cy * cz - cx * sy * sz;
  q.y = cx * sy * cz + sx * cy * sz;
  q.z = cx * cy * sz - sx * sy * cz;
  q.w = cx * cy * cz + sx * sy * sz;
  const float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  // Finite angles always give length 1 up to rounding; NaN angles stay NaN as read.
  if (len > 0.0f) {
    q.x /= len;
    q.y /= len;
    q.z /= len;
    q.w /= len;
  }
  return q;
}

Read<BmdModel> read_bmd_bytes(std::span<const std::uint8_t> file, const ChainCipher& cipher) {
  if (file.size() < 4 || file[0] != 'B' || file[1] != 'M' || file[2] != 'D') return refuse("not a BMD file");
  const std::uint8_t version = file[3];
  if (version == 10) return read_body(file.subspan(4));
  if (version != 12) return refuse(fmt::format("version {} is not 10 or 12", version));
  if (file.size() < 8) return refuse("the enciphered length is missing");
  const std::uint32_t length = load_le<std::uint32_t>(file.data() + 4);
  // The size is at least 8 here, so the subtraction cannot wrap. Bytes after the stated length are
  // ignored.
  if (length > file.size() - 8) return refuse("the enciphered body is longer than the file");
  // Copied because chain_decipher writes in place and file is read-only. The key index counts from
  // the start of this copy, so the 8 header bytes must stay out of it.
  std::vector<std::uint8_t> body(file.begin() + 8, file.begin() + 8 + length);
  chain_decipher(body, cipher);
  return read_body(body);
}

}  // namespace orv::bmd
