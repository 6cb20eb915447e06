// Material values on the GPU: per value, its uniform blocks (one copy per frame slot, so a value
// rewritten every frame never touches what an earlier frame still reads) and one descriptor set
// per slot, rewritten in the slot's own frame when the value or one of its images changed.
// Pipelines are made per (type, key, format, samples) on first use and cached.
#include "engine/asset/assets.hpp"
#include "engine/asset/shader_asset.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/detail/builtin_shaders.hpp"
#include "engine/render/scene/detail/render_world.hpp"

#include <algorithm>
#include <cstring>

namespace engine::detail {
namespace {

// The smallest buffer made for uniforms, 1 MiB, shared by many material values; a larger request
// gets a block of its own size.
constexpr std::uint64_t kUniformBlockSize = 1ull << 20;

// Rounds v up to a multiple of a, which must not be 0 but need not be a power of two: 20 with 16
// gives 35 / 16 * 16 = 32.
std::uint64_t align_up(std::uint64_t v, std::uint64_t a) { return (v + a - 1) / a * a; }

gpu::BindingType binding_type(MaterialBinding::Kind kind) {
  switch (kind) {
    case MaterialBinding::Kind::Uniform: return gpu::BindingType::uniform_buffer;
    case MaterialBinding::Kind::Texture: return gpu::BindingType::combined_image_sampler;
    case MaterialBinding::Kind::TextureView: return gpu::BindingType::sampled_image;
    case MaterialBinding::Kind::Sampler: return gpu::BindingType::sampler;
  }
  return gpu::BindingType::uniform_buffer;
}

// Reserves one range holding a copy of the value's uniforms for each frame in flight: a stride of
// 256 with 2 frames takes 512 bytes. The stride is fixed per kind, so a value that already has a
// range keeps it when it changes. Existing blocks are tried in order before a new one is made.
bool allocate_uniforms(RenderWorld& rw, MaterialKindState& kind, MaterialInstance& inst) {
  if (kind.uniform_stride == 0 || inst.uniform_block != kNoIndex) return true;
  const std::uint64_t size = std::uint64_t{kind.uniform_stride} * rw.frames_in_flight;
  const std::uint64_t alignment = std::max<std::uint64_t>(gpu::device_info(*rw.ctx).uniform_offset_alignment, 16);
  for (std::uint32_t b = 0; b < rw.uniform_blocks.size(); ++b) {
    if (auto offset = gpu::range_allocate(rw.uniform_blocks[b].ranges, size, alignment, gpu::RangeKind::linear)) {
      inst.uniform_block = b;
      inst.uniform_offset = *offset;
      return true;
    }
  }
  const std::uint64_t block_size = std::max(kUniformBlockSize, align_up(size, alignment));
  auto buffer = gpu::create_buffer(*rw.ctx, {block_size, gpu::buffer_usage::uniform, gpu::MemoryUse::upload});
  if (!buffer) return false;
  rw.uniform_blocks.push_back({*buffer, gpu::make_range_allocator(block_size)});
  auto offset = gpu::range_allocate(rw.uniform_blocks.back().ranges, size, alignment, gpu::RangeKind::linear);
  if (!offset) return false;
  inst.uniform_block = static_cast<std::uint32_t>(rw.uniform_blocks.size() - 1);
  inst.uniform_offset = *offset;
  return true;
}

// Returns the sets and the uniform range before the reset, which forgets the handles and the
// offset needed to free them.
void release_instance(RenderWorld& rw, MaterialInstance& inst) {
  for (VkDescriptorSet_T*& set : inst.sets) {
    if (set) gpu::free_persistent_set(*rw.ctx, set);
    set = nullptr;
  }
  if (inst.uniform_block != kNoIndex) gpu::range_free(rw.uniform_blocks[inst.uniform_block].ranges, inst.uniform_offset);
  inst = MaterialInstance{};
}

// The slot number is recycled while `instances` keeps its length, so the indices held for other
// values stay right. An unknown id is ignored.
void remove_instance(RenderWorld& rw, MaterialKindState& kind, AssetId id) {
  auto it = kind.slots.find(id);
  if (it == kind.slots.end()) return;
  release_instance(rw, kind.instances[it->second]);
  kind.free_slots.push_back(it->second);
  kind.slots.erase(it);
}

const MaterialBinding* find_binding(const MaterialKindState& kind, std::uint32_t binding, std::size_t* index = nullptr) {
  for (std::size_t i = 0; i < kind.layout.bindings.size(); ++i) {
    if (kind.layout.bindings[i].binding == binding) {
      if (index) *index = i;
      return &kind.layout.bindings[i];
    }
  }
  return nullptr;
}

// Finds or assigns a slot and reruns the type's prepare on the CPU side. No uniform bytes are
// written to the GPU here: raising the version makes material_ready copy them into each frame slot
// when that slot is next used.
void prepare_instance(World& world, RenderWorld& rw, MaterialKindState& kind, AssetId id, const void* value) {
  std::uint32_t slot;
  if (auto it = kind.slots.find(id); it != kind.slots.end()) {
    slot = it->second;
  } else if (!kind.free_slots.empty()) {
    slot = kind.free_slots.back();
    kind.free_slots.pop_back();
    kind.slots.emplace(id, slot);
  } else {
    slot = static_cast<std::uint32_t>(kind.instances.size());
    kind.instances.emplace_back();
    kind.slots.emplace(id, slot);
  }
  MaterialInstance& inst = kind.instances[slot];
  inst.id = id;
  // The uniform and texture calls append, so entries from the previous value must go first.
  inst.data.clear();
  kind.desc.prepare(value, inst.data);
  // Entries the layout does not have would be silently lost: say so once per value change.
  for (const MaterialOutput::Uniform& u : inst.data.uniforms) {
    const MaterialBinding* b = find_binding(kind, u.binding);
    if (!b || b->kind != MaterialBinding::Kind::Uniform) {
      ORV_LOG(warn, kLog, "render: {} writes uniform binding {} its layout lacks", kind.desc.name, u.binding);
    }
  }
  for (const MaterialOutput::Texture& t : inst.data.textures) {
    const MaterialBinding* b = find_binding(kind, t.binding);
    // Texture, TextureView and Sampler bindings all take their data from a named image, so only a
    // Uniform or a missing binding is reported.
    if (!b || b->kind == MaterialBinding::Kind::Uniform) {
      ORV_LOG(warn, kLog, "render: {} binds an image at binding {} its layout lacks", kind.desc.name, t.binding);
    }
  }
  inst.version += 1;
  // On failure material_instance returns null for this value until a later change prepares it
  // again.
  inst.prepared = allocate_uniforms(rw, kind, inst);
  inst.view_keys = MaterialInstance::filled_no_index();  // the key may have changed
  // No frame number in practice equals this, so material_ready checks the value afresh even if it
  // already answered this frame.
  inst.last_frame = ~0ull;
  (void)world;
}

// The images a value samples, by binding: the named one, else the default image.
const GpuImage* texture_for(const RenderWorld& rw, const MaterialInstance& inst, std::uint32_t binding,
                            const std::optional<ImageSampler>** sampler) {
  for (const MaterialOutput::Texture& t : inst.data.textures) {
    if (t.binding == binding) {
      *sampler = &t.sampler;
      // A named image that is not on the GPU gives null rather than the default image, so the
      // value waits instead of showing a substitute.
      return gpu_image(rw, t.image);
    }
  }
  // Static, because the caller keeps a pointer to it after the return.
  static const std::optional<ImageSampler> none;
  *sampler = &none;
  return gpu_image(rw, kDefaultAssetId);
}

}  // namespace

// Multiplying before each addition makes the position of a field count, so swapped values in two
// fields normally hash differently.
std::size_t PipelineKeyHash::operator()(const PipelineKey& k) const noexcept {
  std::uint64_t h = k.kind;
  h = h * 0x9E3779B97F4A7C15ull + k.bits;
  h = h * 0x9E3779B97F4A7C15ull + k.view;
  std::uint32_t bias;
  // Takes the float's bit pattern as an integer without converting its value or breaking aliasing
  // rules.
  std::memcpy(&bias, &k.depth_bias, 4);
  h = h * 0x9E3779B97F4A7C15ull + bias;
  // Each small field gets its own byte: alpha 2, cull 2 and samples 4 give 0x040202 in the low
  // three bytes.
  h = h * 0x9E3779B97F4A7C15ull + (std::uint64_t{k.alpha} | std::uint64_t{k.cull} << 8 |
                                   std::uint64_t{k.samples} << 16 | std::uint64_t{k.format} << 24 |
                                   std::uint64_t{static_cast<std::uint8_t>(k.layout)} << 32);
  // Folds the high bits into the low ones, which hash tables often use to pick a bucket.
  return static_cast<std::size_t>(h ^ (h >> 31));
}

// Asks the type once for its shaders and layout, then works out where each uniform block sits
// within one frame's copy. The returned index identifies the kind in pipeline keys and lookups;
// kinds are only appended until destroy_materials, so it stays valid.
std::uint32_t add_material_kind(RenderWorld& rw, MaterialKindDesc desc) {
  auto kind = std::make_unique<MaterialKindState>();
  kind->desc = std::move(desc);
  kind->shaders = kind->desc.shaders();
  const ShaderRef& vertex = kind->shaders.vertex;
  // Compares the address and length of the words, not their contents: a separate copy of the
  // standard shader does not count as standard.
  kind->standard_vertex = vertex.empty() || (!vertex.asset && vertex.words.data() == mesh_vertex_spirv().data() &&
                                             vertex.words.size() == mesh_vertex_spirv().size());
  kind->layout = kind->desc.layout();
  const std::uint64_t alignment = std::max<std::uint64_t>(gpu::device_info(*rw.ctx).uniform_offset_alignment, 16);
  std::uint64_t offset = 0;
  gpu::DescriptorSetLayoutDesc set;
  for (const MaterialBinding& b : kind->layout.bindings) {
    set.bindings.push_back({b.binding, binding_type(b.kind), 1, gpu::shader_stage::all_graphics});
    if (b.kind == MaterialBinding::Kind::Uniform) {
      // Each block starts on an aligned offset. With alignment 64, blocks of 20 and 80 bytes start
      // at 0 and 64 and end at 144, so the stride becomes 192.
      offset = align_up(offset, alignment);
      kind->uniform_offsets.push_back(static_cast<std::uint32_t>(offset));
      // The minimum of 16 bytes must match the size material_ready clears and binds, or
      // neighbouring blocks would overlap.
      offset += std::max<std::uint32_t>(b.size, 16);
    } else {
      // A placeholder keeps this list parallel to layout.bindings, since material_ready indexes
      // both with the same i.
      kind->uniform_offsets.push_back(0);
    }
  }
  // Rounding the stride keeps every frame slot's copy aligned. It is 0 for a layout without
  // uniforms, which allocate_uniforms takes to mean that nothing is needed.
  kind->uniform_stride = static_cast<std::uint32_t>(align_up(offset, alignment));
  kind->bindings = set.bindings;
  kind->set_layout = gpu::descriptor_set_layout(*rw.ctx, set);
  rw.kinds.push_back(std::move(kind));
  return static_cast<std::uint32_t>(rw.kinds.size() - 1);
}

// Changed and removed ids go into the same dirty set; sync_materials tells them apart by whether
// the value can still be found. The lists are emptied first so that ids from the last call are not
// marked again.
void read_material_events(World& world, RenderWorld& rw) {
  for (auto& kind : rw.kinds) {
    kind->changes.changed.clear();
    kind->changes.removed.clear();
    kind->desc.read_events(world, kind->changes);
    for (AssetId id : kind->changes.changed) kind->dirty.insert(id);
    for (AssetId id : kind->changes.removed) kind->dirty.insert(id);
  }
}

void sync_materials(World& world, RenderWorld& rw) {
  for (auto& kind_ptr : rw.kinds) {
    MaterialKindState& kind = *kind_ptr;
    if (kind.dirty.empty()) continue;
    for (AssetId id : kind.dirty) {
      const void* value = kind.desc.find(world, id);
      if (value) {
        prepare_instance(world, rw, kind, id, value);
      } else {
        remove_instance(rw, kind, id);
      }
    }
    kind.dirty.clear();
  }
}

// `kind` must be an index from add_material_kind. Null means the id is unknown or its uniform
// memory could not be reserved.
MaterialInstance* material_instance(RenderWorld& rw, std::uint32_t kind, AssetId id) {
  MaterialKindState& k = *rw.kinds[kind];
  auto it = k.slots.find(id);
  if (it == k.slots.end()) return nullptr;
  MaterialInstance& inst = k.instances[it->second];
  return inst.prepared ? &inst : nullptr;
}

// Brings this frame slot's descriptor set and uniform copy up to date, and reports whether the
// value can be drawn. The answer is kept for the frame, so many entities sharing a value cost one
// check.
bool material_ready(World& world, RenderWorld& rw, MaterialKindState& kind, MaterialInstance& inst) {
  (void)world;
  if (inst.last_frame == rw.frame) return inst.ready_this_frame;
  inst.last_frame = rw.frame;
  // Set before the checks so that each early return leaves "not ready" as the answer for the rest
  // of the frame.
  inst.ready_this_frame = false;
  // Every image sampled must be on the GPU; the stamp notices any of them being remade.
  std::uint64_t stamp = 0;
  for (const MaterialBinding& b : kind.layout.bindings) {
    if (b.kind == MaterialBinding::Kind::Uniform) continue;
    const std::optional<ImageSampler>* sampler = nullptr;
    const GpuImage* image = texture_for(rw, inst, b.binding, &sampler);
    if (!image) return false;
    // The handle is mixed in along with the version because an entry that was erased and made
    // again may restart its version count.
    stamp = stamp * 31 + image->version + reinterpret_cast<std::uintptr_t>(image->image.handle);
  }
  const std::uint32_t slot = rw.frame_slot;
  VkDescriptorSet_T*& set = inst.sets[slot];
  if (!set) {
    // Sets are allocated per slot on first use, so a value that is never checked here takes none.
    set = gpu::allocate_persistent_set(*rw.ctx, kind.set_layout);
    if (!set) return false;
    // Version 0 marks a set as unwritten; prepare_instance has already raised the instance's
    // version, so the write below follows.
    inst.written_version[slot] = 0;
  }
  if (inst.written_version[slot] != inst.version || inst.images_stamp != stamp) {
    // This slot's copy: the frame that last used this slot has finished.
    const UniformBlock* block = inst.uniform_block != kNoIndex ? &rw.uniform_blocks[inst.uniform_block] : nullptr;
    // With a range at 512 and a stride of 256, slot 1 starts at 768, and a block at offset 64
    // within it lands at 832.
    const std::uint64_t base = inst.uniform_offset + std::uint64_t{slot} * kind.uniform_stride;
    std::vector<gpu::DescriptorWrite> writes;
    writes.reserve(kind.layout.bindings.size());
    for (std::size_t i = 0; i < kind.layout.bindings.size(); ++i) {
      const MaterialBinding& b = kind.layout.bindings[i];
      gpu::DescriptorWrite w;
      w.binding = b.binding;
      w.type = binding_type(b.kind);
      if (b.kind == MaterialBinding::Kind::Uniform) {
        if (!block) return false;
        std::byte* dst = block->buffer.mapped() + base + kind.uniform_offsets[i];
        const std::uint32_t size = std::max<std::uint32_t>(b.size, 16);
        // Cleared first, so a binding the value leaves out or fills only partly reads zeros rather
        // than bytes from an earlier value.
        std::memset(dst, 0, size);
        for (const MaterialOutput::Uniform& u : inst.data.uniforms) {
          // The copy is cut to the declared size: 80 bytes given to a 64-byte binding write 64. If
          // a binding is given twice, the later entry overwrites the earlier one.
          if (u.binding == b.binding) std::memcpy(dst, inst.data.bytes.data() + u.offset, std::min(u.size, b.size));
        }
        w.buffer = &block->buffer;
        w.offset = base + kind.uniform_offsets[i];
        w.range = size;
      } else {
        const std::optional<ImageSampler>* sampler = nullptr;
        // Not null here: the stamp loop above looked up the same bindings and returned if any
        // image was missing.
        const GpuImage* image = texture_for(rw, inst, b.binding, &sampler);
        const std::optional<ImageSampler>& own = *sampler;
        w.image = &image->image;
        // A sampler given with the texture entry wins over the image's own.
        w.sampler = own ? gpu::sampler(*rw.ctx, to_gpu(*own)) : image->sampler;
      }
      writes.push_back(w);
    }
    gpu::write_set(*rw.ctx, set, writes);
    inst.written_version[slot] = inst.version;
    // Other slots still hold sets naming the old images: they are rewritten when their turn comes.
    if (inst.images_stamp != stamp) {
      // images_stamp is shared by all slots. Once it is updated below, the other slots would see a
      // matching stamp and keep their old sets, so their versions are reset to force a rewrite.
      for (std::uint32_t s = 0; s < kMaxFramesInFlight; ++s) {
        if (s != slot) inst.written_version[s] = 0;
      }
      inst.images_stamp = stamp;
    }
  }
  inst.ready_this_frame = true;
  return true;
}

// Words built into the reference win over an asset. An empty result means there is nothing to use
// yet; a span from an asset only views its words, so it must be used before the asset changes.
std::span<const std::uint32_t> shader_words(World& world, const ShaderRef& ref, bool vertex) {
  if (!ref.words.empty()) return ref.words;
  if (!ref.asset) return {};
  const Assets<Shader>* shaders = world.get_resource<Assets<Shader>>();
  const Shader* shader = shaders ? shaders->get(*ref.asset) : nullptr;
  if (!shader) return {};
  return vertex ? std::span<const std::uint32_t>(shader->vertex) : std::span<const std::uint32_t>(shader->fragment);
}

// Looks in two caches before building: the instance's last answer for this vertex layout, then the
// index shared by all values with an equal PipelineKey. kNoIndex means there is nothing to draw
// with.
std::uint32_t material_pipeline(World& world, RenderWorld& rw, std::uint32_t kind_index, MaterialInstance& inst,
                                std::uint32_t samples, gpu::Format format, VertexLayout layout, std::uint32_t view) {
  // Packs what varies between calls for one value: 4 samples, format value 2 and view 0x80000011
  // give 0x80110204. The value's own fields are left out because prepare_instance resets this
  // cache when they may have changed.
  const std::uint32_t view_key =
      samples | static_cast<std::uint32_t>(format) << 8 | (view & 0xFFu) << 16 | (view & kViewKeyKnown);
  std::uint32_t& cached_key = inst.view_keys[static_cast<std::size_t>(layout)];
  std::uint32_t& cached = inst.pipelines[static_cast<std::size_t>(layout)];
  if (cached_key == view_key) return cached;
  MaterialKindState& kind = *rw.kinds[kind_index];
  PipelineKey key;
  key.kind = kind_index;
  key.bits = inst.data.key;
  key.depth_bias = inst.data.depth_bias;
  key.alpha = static_cast<std::uint8_t>(inst.data.alpha_mode);
  // 0 is no culling, 1 front and 2 back; the cull mode below is decoded from the same numbers.
  key.cull = !inst.data.cull_mode ? 0 : *inst.data.cull_mode == Face::Front ? 1 : 2;
  key.samples = static_cast<std::uint8_t>(samples);
  key.format = static_cast<std::uint8_t>(format);
  key.layout = layout;
  key.view = view;
  // The entry found may be kNoIndex from a failed build, so a failure is neither retried nor
  // logged again for this key.
  if (auto it = rw.pipeline_index.find(key); it != rw.pipeline_index.end()) {
    cached_key = view_key;
    cached = it->second;
    return cached;
  }
  // An empty reference selects the built-in shader, while a reference to a missing asset yields no
  // words and is caught below.
  std::span<const std::uint32_t> vs = kind.shaders.vertex.empty() ? mesh_vertex_spirv() : shader_words(world, kind.shaders.vertex, true);
  std::span<const std::uint32_t> fs =
      kind.shaders.fragment.empty() ? standard_fragment_spirv() : shader_words(world, kind.shaders.fragment, false);
  if (vs.empty() || fs.empty()) {
    // A Shader asset not inserted yet: try again next frame.
    if (!kind.shader_missing_logged) {
      ORV_LOG(info, kLog, "render: {} waits for its shader", kind.desc.name);
      kind.shader_missing_logged = true;
    }
    // Neither cache is written on this path, which is what lets a later call find the shader once
    // it has arrived.
    return kNoIndex;
  }
  gpu::Context& c = *rw.ctx;
  gpu::PipelineDesc desc;
  desc.vertex = gpu::shader_module(c, vs);
  desc.fragment = gpu::shader_module(c, fs);
  if (layout == VertexLayout::slim) {
    // uv1 from binding 1 with no stride: the same zeros for every vertex.
    desc.vertex_bindings = {{0, kSlimVertexStride, false}, {1, 0, false}};
    // The three layouts feed the same locations 0, 1, 2, 3 and 5, so one vertex shader can serve
    // them all. Here the packed fields follow each other: 8 bytes from 12, 8 from 20 and 8 from
    // 28, widened to floats when fetched.
    desc.vertex_attributes = {{0, 0, gpu::VertexFormat::float32x3, 0},
                              {1, 0, gpu::VertexFormat::snorm16x4, 12},
                              {2, 0, gpu::VertexFormat::float32x2, 20},
                              {3, 1, gpu::VertexFormat::float32x2, 0},
                              {5, 0, gpu::VertexFormat::float16x4, 28}};
  } else if (layout == VertexLayout::positions) {
    // Everything but the position from the mesh's record on binding 1, with no stride.
    desc.vertex_bindings = {{0, kPositionsVertexStride, false}, {1, 0, false}};
    desc.vertex_attributes = {{0, 0, gpu::VertexFormat::float32x3, 0},
                              {1, 1, gpu::VertexFormat::float32x3, 0},
                              {2, 1, gpu::VertexFormat::float32x2, 12},
                              {3, 1, gpu::VertexFormat::float32x2, 20},
                              {5, 1, gpu::VertexFormat::float32x4, 32}};
  } else {
    desc.vertex_bindings = {{0, kVertexStride, false}};
    desc.vertex_attributes = {{0, 0, gpu::VertexFormat::float32x3, 0},
                              {1, 0, gpu::VertexFormat::float32x3, 12},
                              {2, 0, gpu::VertexFormat::float32x2, 24},
                              {3, 0, gpu::VertexFormat::float32x2, 32},
                              {5, 0, gpu::VertexFormat::float32x4, 40}};
  }
  desc.cull_mode = key.cull == 0 ? gpu::CullMode::none : key.cull == 1 ? gpu::CullMode::front : gpu::CullMode::back;
  gpu::ColorTarget target;
  target.format = format;
  const AlphaMode alpha = inst.data.alpha_mode;
  using BF = gpu::BlendFactor;
  switch (alpha) {
    case AlphaMode::Opaque:
    case AlphaMode::Mask: break;
    case AlphaMode::AlphaToCoverage:
      // The shader's alpha becomes the samples' coverage; the target keeps its own alpha.
      target.blend = true;
      // One and zero overwrite the colour; blending is switched on only so that the alpha factors
      // below can keep the target's alpha.
      target.color = {BF::one, BF::zero, gpu::BlendOp::add};
      target.alpha = {BF::zero, BF::one, gpu::BlendOp::add};
      // With a single sample there is no coverage to spread, so it is left off.
      desc.alpha_to_coverage = samples > 1;
      break;
    case AlphaMode::Blend:
      target.blend = true;
      target.color = {BF::src_alpha, BF::one_minus_src_alpha, gpu::BlendOp::add};
      // Over an opaque target the alpha stays 1: a source alpha of 0.5 gives 0.5 + 1 x 0.5.
      target.alpha = {BF::one, BF::one_minus_src_alpha, gpu::BlendOp::add};
      break;
    case AlphaMode::Premultiplied:
    // Add can share the premultiplied factors because its alpha of 0 makes the target's factor 1:
    // the colour is added in full and the target's alpha is unchanged.
    case AlphaMode::Add:  // the shader gives (rgb x a, 0)
      target.blend = true;
      target.color = {BF::one, BF::one_minus_src_alpha, gpu::BlendOp::add};
      target.alpha = {BF::one, BF::one_minus_src_alpha, gpu::BlendOp::add};
      break;
    case AlphaMode::Multiply:  // the shader gives (rgb x a, a)
      target.blend = true;
      // Gives target x (rgb x a + 1 - a). A colour of 0.5 at alpha 0.5 arrives as 0.25, so the
      // target is scaled by 0.25 + 0.5 = 0.75.
      target.color = {BF::dst_color, BF::one_minus_src_alpha, gpu::BlendOp::add};
      target.alpha = {BF::one, BF::one_minus_src_alpha, gpu::BlendOp::add};
      break;
  }
  desc.color_targets = {target};
  gpu::DepthState depth;
  depth.format = gpu::Format::d32_float;
  depth.test = true;
  // Transparent surfaces are tested against depth but do not write it, so they cannot hide one
  // another.
  depth.write = !is_transparent(alpha);
  // The larger depth value wins, so nearer surfaces must have larger depths; equal depth passes
  // too.
  depth.compare = gpu::CompareOp::greater_or_equal;
  depth.bias_constant = inst.data.depth_bias;
  desc.depth = depth;
  desc.samples = samples;
  // The order sets the numbers shaders use: the view is set 0 and the material set 1.
  desc.set_layouts = {rw.view_layout, kind.set_layout};
  MaterialKey mkey;
  mkey.alpha_mode = alpha;
  mkey.cull_mode = inst.data.cull_mode;
  mkey.depth_bias = inst.data.depth_bias;
  mkey.bits = inst.data.key;
  mkey.samples = samples;
  mkey.color_format = format;
  mkey.view = view;
  // Runs last, so the type can override anything set above. The result is shared by every value
  // with the same key, so whatever an edit depends on must be in that key, for instance in the
  // type's own bits.
  kind.desc.specialize(desc, mkey);
  const gpu::Pipeline p = gpu::pipeline(c, desc);
  std::uint32_t index = kNoIndex;
  if (p) {
    rw.pipelines.push_back(p);
    index = static_cast<std::uint32_t>(rw.pipelines.size() - 1);
  } else {
    ORV_LOG(warn, kLog, "render: no pipeline for {} (alpha mode {}); its meshes are not drawn", kind.desc.name,
            static_cast<int>(alpha));
  }
  // Stored even when the build failed, so a broken pipeline is attempted once per key instead of
  // on every draw.
  rw.pipeline_index.emplace(key, index);
  cached_key = view_key;
  cached = index;
  return index;
}

// Instances go first because releasing one hands its range back to a uniform block, which must
// still exist; the buffers are destroyed after that.
void destroy_materials(RenderWorld& rw) {
  for (auto& kind : rw.kinds) {
    for (MaterialInstance& inst : kind->instances) release_instance(rw, inst);
  }
  rw.kinds.clear();
  for (UniformBlock& b : rw.uniform_blocks) gpu::destroy(*rw.ctx, b.buffer);
  rw.uniform_blocks.clear();
}

}  // namespace engine::detail
