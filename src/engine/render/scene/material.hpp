#pragma once
// Materials: how a mesh is shaded. A material type M is a plain struct stored in Assets<M> and
// named on entities by MeshMaterial3d<M>; MaterialPlugin<M> (material_plugin.hpp) registers it
// with the renderer. The renderer asks the type, through static members, for
//
//   static MaterialShaders shaders();          its programs (vertex defaults to the standard one)
//   static MaterialLayout layout();            its bind group (set 1): uniforms and textures
//   void prepare(MaterialOutput& out) const;   per value: uniform bytes, textures, alpha mode,
//                                              depth bias, face culling, key bits
//   static void specialize(gpu::PipelineDesc&, const MaterialKey&);   optional: edits the
//                                              pipeline the renderer built for that key
//
// and builds one pipeline per (type, key, target format, sample count) lazily, caching it.
// StandardMaterial (standard_material.hpp) is such a type; ExtendedMaterial<Base, Ext> combines
// a base with an extension value (its uniform at binding 100, its own fragment shader and a
// specialisation run after the base's). Custom materials implement the members themselves.
//
// Shader interface (GLSL, see shaders/mesh_view.glsl and shaders/standard.glsl): set 0 is the
// view (binding 0) and the per-draw instance data (binding 1); set 1 is the material's.
#include "engine/asset/asset_id.hpp"
#include "engine/asset/handle.hpp"
#include "engine/asset/image_asset.hpp"
#include "engine/render/gpu/pipeline.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

namespace engine {

// How a material's colour meets what is behind it. Opaque, Mask and AlphaToCoverage draw in the
// opaque passes with depth writes; the others draw in the transparent pass, sorted back to front
// by view depth plus depth bias, without depth writes.
enum class AlphaMode : std::uint8_t {
  Opaque,
  Mask,           // discard below the cut-off, else opaque
  Blend,          // colour over by alpha; the target's alpha stays 1 over opaque ground
  Premultiplied,  // colour already multiplied by alpha
  Add,            // colour × alpha added; the target's alpha untouched
  Multiply,       // target × mix(1, colour, alpha)
  // The cut-off's edge as multisample coverage: the samples a fragment covers follow its alpha
  // about the cut-off across one pixel, so cut-out edges are smoothed by the camera's MSAA;
  // without MSAA it is Mask. The target's alpha is left as it was.
  AlphaToCoverage,
};

constexpr bool is_transparent(AlphaMode mode) {
  return mode != AlphaMode::Opaque && mode != AlphaMode::Mask && mode != AlphaMode::AlphaToCoverage;
}

enum class Face : std::uint8_t { Front, Back };

// A program: SPIR-V words built into the binary, or a Shader asset (its vertex or fragment words)
// named by id. A material whose Shader asset is missing is not drawn until it arrives.
struct ShaderRef {
  std::span<const std::uint32_t> words;
  std::optional<AssetId> asset;

  static ShaderRef spirv(std::span<const std::uint32_t> w) { return {w, std::nullopt}; }
  static ShaderRef from_asset(AssetId id) { return {{}, id}; }
  bool empty() const { return words.empty() && !asset; }
};

struct MaterialShaders {
  ShaderRef vertex;    // empty: the standard mesh vertex shader
  ShaderRef fragment;  // empty: the standard material's fragment shader
};

// One entry of a material's bind group (set 1).
struct MaterialBinding {
  enum class Kind : std::uint8_t {
    Uniform,       // a uniform block of `size` bytes
    Texture,       // a combined image and sampler
    TextureView,   // a sampled image alone
    Sampler,       // a sampler alone (the image's own)
  };
  std::uint32_t binding = 0;
  Kind kind = Kind::Uniform;
  std::uint32_t size = 0;

  static constexpr MaterialBinding uniform(std::uint32_t binding, std::uint32_t size) { return {binding, Kind::Uniform, size}; }
  static constexpr MaterialBinding texture(std::uint32_t binding) { return {binding, Kind::Texture, 0}; }
  static constexpr MaterialBinding texture_view(std::uint32_t binding) { return {binding, Kind::TextureView, 0}; }
  static constexpr MaterialBinding sampler(std::uint32_t binding) { return {binding, Kind::Sampler, 0}; }
  friend bool operator==(const MaterialBinding&, const MaterialBinding&) = default;
};

struct MaterialLayout {
  std::vector<MaterialBinding> bindings;
  MaterialLayout& add(MaterialBinding b) {
    bindings.push_back(b);
    return *this;
  }
};

// What one material value hands the renderer. Images are named by id (the material keeps its
// handles); a texture whose image is not uploaded yet holds the material back.
struct MaterialOutput {
  AlphaMode alpha_mode = AlphaMode::Opaque;
  float depth_bias = 0.0f;                    // added to the transparent sort depth and the pipeline's constant depth bias
  std::optional<Face> cull_mode = Face::Back;
  std::uint32_t key = 0;                      // the type's own pipeline bits, passed to specialize

  struct Uniform {
    std::uint32_t binding = 0;
    std::uint32_t offset = 0;  // into bytes
    std::uint32_t size = 0;
  };
  struct Texture {
    std::uint32_t binding = 0;
    AssetId image;
    std::optional<ImageSampler> sampler;  // none: the image's own
  };
  std::vector<std::byte> bytes;
  std::vector<Uniform> uniforms;
  std::vector<Texture> textures;

  void uniform_bytes(std::uint32_t binding, std::span<const std::byte> data) {
    const auto offset = static_cast<std::uint32_t>(bytes.size());
    bytes.insert(bytes.end(), data.begin(), data.end());
    uniforms.push_back({binding, offset, static_cast<std::uint32_t>(data.size())});
  }
  template <class T>
    requires std::is_trivially_copyable_v<T>
  void uniform(std::uint32_t binding, const T& value) {
    uniform_bytes(binding, std::as_bytes(std::span(&value, 1)));
  }
  void texture(std::uint32_t binding, AssetId image, std::optional<ImageSampler> sampler = std::nullopt) {
    textures.push_back({binding, image, sampler});
  }
  void clear() {
    *this = MaterialOutput{};
  }
};

// The pipeline a material value needs, as specialize sees it.
struct MaterialKey {
  AlphaMode alpha_mode = AlphaMode::Opaque;
  std::optional<Face> cull_mode = Face::Back;
  float depth_bias = 0.0f;
  std::uint32_t bits = 0;   // MaterialOutput::key
  // The camera's part: bits 0-3 its fog (0 none, 1 linear, 2 exponential, 3 squared exponential),
  // bits 4-7 its tone mapping (Tonemapping), bit 31 set when the view gave them.
  std::uint32_t view = 0;
  std::uint32_t samples = 1;
  gpu::Format color_format = gpu::Format::rgba8_srgb;
};

inline constexpr std::uint32_t kViewKeyKnown = 1u << 31;  // MaterialKey::view holds the camera's modes

template <class M>
concept Material = requires(const M& m, MaterialOutput& out) {
  { M::shaders() } -> std::same_as<MaterialShaders>;
  { M::layout() } -> std::same_as<MaterialLayout>;
  m.prepare(out);
};

template <class M>
void specialize_material(gpu::PipelineDesc& desc, const MaterialKey& key) {
  if constexpr (requires { M::specialize(desc, key); }) M::specialize(desc, key);
}

// The material an entity with Mesh3d (or QuadBatch) is drawn with.
template <class M>
struct MeshMaterial3d {
  Handle<M> material;
  friend bool operator==(const MeshMaterial3d&, const MeshMaterial3d&) = default;
};

// Bindings 100 and up of an extended material belong to the extension.
inline constexpr std::uint32_t kExtensionBindingStart = 100;

// A base material with an extension. The extension E may provide
//   static ShaderRef fragment_shader();   (empty or absent: the base's)
//   static ShaderRef vertex_shader();
//   static void specialize(gpu::PipelineDesc&, const MaterialKey&);   run after the base's
//   static void extend_layout(MaterialLayout&);  and  void prepare(MaterialOutput&) const;
// Without the last two its value (trivially copyable) is one uniform block at binding 100.
template <class B, class E>
struct ExtendedMaterial {
  B base;
  E extension;

  static MaterialShaders shaders() {
    MaterialShaders s = B::shaders();
    if constexpr (requires { E::fragment_shader(); }) {
      if (ShaderRef f = E::fragment_shader(); !f.empty()) s.fragment = f;
    }
    if constexpr (requires { E::vertex_shader(); }) {
      if (ShaderRef v = E::vertex_shader(); !v.empty()) s.vertex = v;
    }
    return s;
  }
  static MaterialLayout layout() {
    MaterialLayout l = B::layout();
    if constexpr (requires(MaterialLayout& x) { E::extend_layout(x); }) {
      E::extend_layout(l);
    } else {
      l.add(MaterialBinding::uniform(kExtensionBindingStart, static_cast<std::uint32_t>(sizeof(E))));
    }
    return l;
  }
  void prepare(MaterialOutput& out) const {
    base.prepare(out);
    if constexpr (requires(const E& e, MaterialOutput& o) { e.prepare(o); }) {
      extension.prepare(out);
    } else {
      out.uniform(kExtensionBindingStart, extension);
    }
  }
  static void specialize(gpu::PipelineDesc& desc, const MaterialKey& key) {
    specialize_material<B>(desc, key);
    if constexpr (requires { E::specialize(desc, key); }) E::specialize(desc, key);
  }
};

}  // namespace engine
