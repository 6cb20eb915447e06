/*
 * Maps a class number to its drawing settings through one large switch over constant tables.
 * monster_look starts from a default ModelLook, and the matching case sets just the fields in
 * which the class differs. Lists such as layers, texture swaps and mesh lights are stored as views
 * of the arrays at the top, so those arrays must outlive any look handed out. Several tables and
 * colours are shared between classes, so a change to one of them reaches each case that names it.
 */
#include "monsters/monster_look.hpp"

#include <optional>

namespace orv::monsters {
namespace {

using K = PassKind;

constexpr Rgb kWhite{1.0f, 1.0f, 1.0f};

// Leaves the mesh number empty, so the pass is not tied to a single mesh. The 0.0 is the field
// that only the Shell passes of kPasses77 set to something else.
constexpr LookPass all(K kind, Rgb colour) { return LookPass{kind, 0.0f, std::nullopt, colour, std::nullopt}; }
// A pass names at most one mesh, so an effect on two meshes takes two entries.
constexpr LookPass on(K kind, Rgb colour, std::uint8_t mesh) {
  return LookPass{kind, 0.0f, std::nullopt, colour, mesh};
}
// Takes the mesh as an optional because both forms occur: mesh 0 in kPasses49, none in kPasses72.
constexpr LookPass textured(K kind, std::string_view texture, Rgb colour, std::optional<std::uint8_t> mesh) {
  return LookPass{kind, 0.0f, texture, colour, mesh};
}

constexpr LookPass kPasses38[] = {all(K::Chrome, {1.0f, 0.2f, 0.0f})};
constexpr LookPass kPasses52[] = {all(K::Chrome, kWhite)};
constexpr LookPass kPasses67[] = {all(K::Chrome, {0.8f, 0.8f, 1.0f})};
// Shared by nine classes: 43, 78 to 83, 700 and 701. Give a class its own table before changing
// colours for it alone.
constexpr LookPass kPassesMetalChrome[] = {all(K::Metal, {1.0f, 0.5f, 0.0f}), all(K::Chrome, {1.0f, 0.5f, 0.0f})};
constexpr LookPass kPasses49[] = {textured(K::Breathe, "Monster/bbbb.OZJ", kWhite, 0), on(K::LitChrome, kWhite, 3)};
// Used by classes 53 and 54, which differ only in the only_mesh value of 53.
constexpr LookPass kPassesShinyGild[] = {all(K::Shiny02, {1.0f, 0.5f, 0.0f}), all(K::Gild, {1.0f, 0.8f, 0.35f})};
constexpr LookPass kPasses59[] = {all(K::Chrome, {0.5f, 0.25f, 0.0f})};
// The file numbers run against the mesh numbers: mesh 0 takes bv02_2 and mesh 1 takes bv01_2.
constexpr TextureSwap kSwaps59[] = {{0, "Monster/bv02_2.OZJ"}, {1, "Monster/bv01_2.OZJ"}};
constexpr LookPass kPasses72[] = {textured(K::Chrome, "Effect/bab2.OZJ", {0.27f, 0.24f, 0.3f}, std::nullopt)};
// Two kinds of pass on the two meshes 1 and 2 make four entries; mesh 0 gets none.
constexpr LookPass kPasses73[] = {on(K::Chrome, {0.2f, 0.2f, 0.8f}, 1), on(K::Chrome, {0.2f, 0.2f, 0.8f}, 2),
                                  on(K::Chrome2, kWhite, 1), on(K::Chrome2, kWhite, 2)};
constexpr LookPass kPasses75[] = {on(K::Chrome, {1.0f, 0.1f, 0.1f}, 1), on(K::Chrome, {1.0f, 0.1f, 0.1f}, 2)};
// Repeats the red of the chrome passes above for mesh 1, while case 75 sets the general light to a
// dark 0.1.
constexpr MeshLight kLight75[] = {{1, {1.0f, 0.1f, 0.1f}}};
// The two Shell passes are written out in full because the helpers fix the second field at 0.0;
// here it is 1.2 and then 1.4.
constexpr LookPass kPasses77[] = {all(K::Pulse, {1.0f, 0.5f, 0.0f}), LookPass{K::Shell, 1.2f, std::nullopt, kWhite, std::nullopt},
                                  LookPass{K::Shell, 1.4f, std::nullopt, kWhite, std::nullopt}};
constexpr LookPass kPasses132[] = {all(K::Chrome, kWhite),
                                   textured(K::Metal, "Effect/Chrome01.OZJ", {0.3f, 0.3f, 1.0f}, std::nullopt)};
// One entry with kEveryMesh stands in place of a numbered entry for each mesh.
constexpr TextureSwap kSwaps135[] = {{kEveryMesh, "Monster/King11.OZJ"}};
// The swaps here and in the next table leave out the mesh that the class has as mesh_filter: 136
// swaps 0 and 1 and filters 2, while 137 swaps 0 and 2 and filters 1. Keep the pairs in step when
// changing either side.
constexpr TextureSwap kSwaps136[] = {{0, "Monster/Kni011.OZJ"}, {1, "Monster/Kni000.OZJ"}};
constexpr TextureSwap kSwaps137[] = {{0, "Monster/Kni000.OZJ"}, {2, "Monster/Kni022.OZJ"}};
constexpr LookPass kPasses204[] = {all(K::Chrome, kWhite), all(K::Chrome2, kWhite)};
// Meshes 1 to 6 get the same colour one by one. An entry made with all() would not be the same
// thing, as mesh 0 is left out here.
constexpr LookPass kPasses275[] = {on(K::Chrome, {0.4f, 0.4f, 0.3f}, 1), on(K::Chrome, {0.4f, 0.4f, 0.3f}, 2),
                                   on(K::Chrome, {0.4f, 0.4f, 0.3f}, 3), on(K::Chrome, {0.4f, 0.4f, 0.3f}, 4),
                                   on(K::Chrome, {0.4f, 0.4f, 0.3f}, 5), on(K::Chrome, {0.4f, 0.4f, 0.3f}, 6)};
constexpr MeshLight kLight290[] = {{1, {0.6f, 0.4f, 0.4f}}};
constexpr LookPass kPasses291[] = {on(K::Added, kWhite, 0)};
constexpr LookPass kPasses292[] = {on(K::Chrome, {0.8f, 0.6f, 1.0f}, 0)};
constexpr MeshLight kLight292[] = {{0, kWhite}};
constexpr LookPass kPasses293[] = {on(K::Added, {0.1f, 1.0f, 0.1f}, 1)};
constexpr MeshLight kLight294[] = {{1, {0.5f, 0.8f, 0.6f}}};
// Mesh 4 has its own orange, while meshes 0, 1 and 3 share a paler tone; mesh 2 has no pass.
constexpr LookPass kPasses295[] = {on(K::Chrome, {1.0f, 0.5f, 0.0f}, 4), on(K::Chrome, {0.75f, 0.65f, 0.5f}, 0),
                                   on(K::Chrome, {0.75f, 0.65f, 0.5f}, 1), on(K::Chrome, {0.75f, 0.65f, 0.5f}, 3)};
constexpr LookPass kPasses305[] = {on(K::Chrome, {0.9f, 0.9f, 0.9f}, 0)};
constexpr LookPass kPasses306[] = {on(K::Chrome, {0.9f, 0.9f, 0.9f}, 3)};
constexpr LookPass kPasses309[] = {on(K::Chrome, {1.0f, 0.0f, 0.0f}, 0), on(K::Chrome, {0.5f, 0.0f, 0.0f}, 2)};
constexpr LookPass kPasses314[] = {all(K::Chrome, {0.5f, 0.5f, 0.6f})};
constexpr LookPass kPasses315[] = {all(K::Chrome, {0.5f, 0.5f, 0.8f})};
constexpr LookPass kPasses350[] = {textured(K::Added, "Monster/buserbody_r.OZJ", kWhite, 0),
                                   textured(K::Added, "Monster/busersword_r.OZJ", kWhite, 1)};
constexpr LookPass kPasses354[] = {textured(K::Added, "Monster/bladeeff2_r.OZJ", kWhite, 0)};
// Puts two passes on the same mesh; kPasses356 below is the first of them alone.
constexpr LookPass kPasses355[] = {on(K::Added, kWhite, 1), on(K::Chrome2, kWhite, 1)};
constexpr LookPass kPasses356[] = {on(K::Added, kWhite, 1)};
constexpr LookPass kPasses702[] = {all(K::Chrome, {1.0f, 0.35f, 0.8f}), all(K::Metal, {0.25f, 0.6f, 1.0f})};
constexpr LookPass kPasses703[] = {all(K::Chrome, {0.25f, 0.55f, 1.0f}), all(K::Metal, {0.2f, 0.45f, 1.0f}),
                                   all(K::Flat, {0.15f, 0.3f, 0.6f})};
constexpr LookPass kPasses704[] = {all(K::Chrome, {0.1f, 0.18f, 0.32f})};
// The three passes are all limited to mesh 1, unlike those of 732, 760 and 761, which name no
// mesh.
constexpr LookPass kPasses706[] = {on(K::Chrome, {0.13f, 0.25f, 0.45f}, 1), on(K::Breathe, {0.17f, 0.27f, 0.4f}, 1),
                                   on(K::Metal, {0.07f, 0.1f, 0.15f}, 1)};
constexpr LookPass kPasses732[] = {all(K::Chrome, {0.22f, 0.48f, 0.85f}), all(K::Added, {0.24f, 0.38f, 0.52f})};
constexpr LookPass kPasses760[] = {all(K::Breathe, {0.75f, 0.12f, 0.06f}), all(K::Chrome, {0.32f, 0.04f, 0.03f})};
constexpr LookPass kPasses761[] = {all(K::Breathe, {0.42f, 0.16f, 0.75f}), all(K::Chrome, {0.22f, 0.08f, 0.4f})};

// Both reds are used as the general light of whole class groups: this one for 92 to 95 and 115 to
// 118, kRed for groups between 121 and 143.
constexpr Rgb kDarkRed{0.5f, 0.1f, 0.1f};
constexpr Rgb kRed{1.0f, 0.1f, 0.1f};
// The two numbers of a pulse add up to 1.0 in both constants.
constexpr LookPulse kSlowPulse{0.7f, 0.3f};
constexpr LookPulse kHalfPulse{0.5f, 0.5f};

// Class 236 carries a fixed item rule: two colours and the glow byte set.
constexpr LookItemRule kRule236{{1.0f, 0.5f, 0.0f, 1.0f}, {1.0f, 1.0f, 0.1f, 0.6f}, 1};

}  // namespace

// A class can stand in one case only, since the compiler refuses a repeated label. To change one
// member of a group, take its label out and give it a case of its own that repeats the group's
// settings. Fields a case does not set keep the defaults of ModelLook.
ModelLook monster_look(std::uint16_t c) {
  ModelLook look;
  switch (c) {
    case 0: case 1: look.mesh_filter = 0; break;
    case 5: case 64: look.mesh_filter = 1; break;
    case 65: case 750: look.mesh_filter = 2; break;
    // The special value kEveryMesh is used here instead of a mesh number; only_mesh accepts it as
    // well, as in cases 63 and 70.
    case 106: case 205: case 206: case 207: case 208: case 209: case 364: look.mesh_filter = kEveryMesh; break;
    case 18: case 28: case 35: case 147: case 177: case 185: case 193: case 238: case 242: case 263: case 271:
    case 301: case 331: case 496:
      look.only_mesh = 1;
      break;
    case 22: case 47: case 69: case 145: case 148: case 175: case 178: case 183: case 186: case 191: case 194:
    case 261: case 264: case 269: case 272: case 332: case 336:
      look.only_mesh = 0;
      break;
    case 58: case 89: case 112: case 200: look.only_mesh = 2; break;
    case 278: look.only_mesh = 3; break;
    case 63: case 70: look.only_mesh = kEveryMesh; break;
    // Has the same only_mesh as the group of 58, but stands apart because it also sets a figure
    // flag.
    case 25:
      look.only_mesh = 2;
      look.figure.extra_flag = true;
      break;
    case 251:
      look.only_mesh = 4;
      look.flicker = true;
      break;
    // The scroll names mesh 3, the same as only_mesh, so the two numbers belong together.
    case 40:
      look.only_mesh = 3;
      look.scroll = TextureScroll{3, 0.0f, 0.001f};
      break;
    case 38: look.layers = kPasses38; break;
    case 52: look.layers = kPasses52; break;
    case 67: look.layers = kPasses67; break;
    case 43: case 78: case 79: case 80: case 81: case 83: case 701: look.layers = kPassesMetalChrome; break;
    // Classes 82 and 700 use the shared metal and chrome passes, but each adds one mesh setting,
    // which keeps them out of the group above.
    case 82:
      look.only_mesh = 2;
      look.layers = kPassesMetalChrome;
      break;
    case 700:
      look.layers = kPassesMetalChrome;
      look.mesh_filter = 0;
      break;
    // Strength goes to 0.0 here, while the passes still name meshes 0 and 3 with colours of their
    // own.
    case 49:
      look.only_mesh = 5;
      look.strength = 0.0f;
      look.figure.rising = true;
      look.layers = kPasses49;
      break;
    case 53:
      look.only_mesh = 2;
      look.layers = kPassesShinyGild;
      break;
    case 54: look.layers = kPassesShinyGild; break;
    case 59:
      look.only_mesh = kEveryMesh;
      look.layers = kPasses59;
      look.texture_overrides = kSwaps59;
      break;
    case 71:
      look.only_mesh = 1;
      look.light = Rgb{0.5f, 0.5f, 0.5f};
      break;
    case 72:
      look.light = kWhite;
      look.layers = kPasses72;
      break;
    case 73: look.layers = kPasses73; break;
    case 74:
      look.only_mesh = 1;
      look.light = Rgb{0.1f, 1.0f, 0.8f};
      break;
    // Mesh 1 appears three times for this class: in a chrome pass, in the mesh light and as
    // mesh_filter.
    case 75:
      look.light = Rgb{0.1f, 0.1f, 0.1f};
      look.layers = kPasses75;
      look.mesh_entries = kLight75;
      look.mesh_filter = 1;
      break;
    case 77:
      look.light = Rgb{0.6f, 0.6f, 0.6f};
      look.scroll = TextureScroll{0, 0.0f, -0.0001f};
      look.layers = kPasses77;
      break;
    case 92: case 93: case 94: case 115: case 116: case 117: look.light = kDarkRed; break;
    // The same light as the group above, plus only_mesh 2. The next two groups repeat this split
    // with kRed.
    case 95: case 118:
      look.only_mesh = 2;
      look.light = kDarkRed;
      break;
    // Classes 119, 120, 125 and 126 have no case, so they keep the default look, even though
    // scale_adjustment in monster_info.cpp covers their range.
    case 121: case 122: case 123: case 127: case 128: case 129: case 138: case 139: case 140: case 141: case 142:
      look.light = kRed;
      break;
    case 124: case 130: case 143:
      look.only_mesh = 2;
      look.light = kRed;
      break;
    // Strength 0.5 equals the first number of kHalfPulse, as in the group of 152 to 158. This is
    // the only case that sets wave_speed.
    case 105:
      look.only_mesh = 2;
      look.strength = 0.5f;
      look.sine = kHalfPulse;
      look.wave_speed = 0.002f;
      break;
    case 132: case 133: case 134: look.layers = kPasses132; break;
    case 135:
      look.light = kWhite;
      look.mesh_filter = 1;
      look.texture_overrides = kSwaps135;
      break;
    case 136:
      look.light = kWhite;
      look.mesh_filter = 2;
      look.texture_overrides = kSwaps136;
      break;
    case 137:
      look.light = kWhite;
      look.mesh_filter = 1;
      look.texture_overrides = kSwaps137;
      break;
    // Differs from the next group only in the mesh, 1 here and 3 there; both pulse with kSlowPulse
    // and leave strength at its default.
    case 144: case 174: case 182: case 190: case 260: case 268: case 334:
      look.only_mesh = 1;
      look.sine = kSlowPulse;
      break;
    case 149: case 179: case 187: case 195: case 265: case 273: case 335:
      look.only_mesh = 3;
      look.sine = kSlowPulse;
      break;
    // The seven classes that hellgate_display_name numbers 1 to 7; they share one look, so only
    // the name tells them apart.
    case 152: case 153: case 154: case 155: case 156: case 157: case 158:
      look.only_mesh = 1;
      look.strength = 0.5f;
      look.light = kWhite;
      look.sine = kHalfPulse;
      break;
    case 204:
      look.layers = kPasses204;
      look.figure.extra_flag = true;
      break;
    // The only class with an item rule; glow_level is set beside it and is not part of the rule.
    case 236:
      look.figure.item_rule = kRule236;
      look.glow_level = 8;
      break;
    case 259: look.light = kWhite; break;
    case 275: look.layers = kPasses275; break;
    case 290: look.mesh_entries = kLight290; break;
    // Scroll and pass both name mesh 0; class 293 does the same with mesh 1. Moving one to another
    // mesh means moving the other.
    case 291:
      look.scroll = TextureScroll{0, -0.0002f, -0.0002f};
      look.layers = kPasses291;
      break;
    case 292:
      look.layers = kPasses292;
      look.mesh_entries = kLight292;
      break;
    case 293:
      look.scroll = TextureScroll{1, -0.0002f, -0.0002f};
      look.layers = kPasses293;
      break;
    case 294: look.mesh_entries = kLight294; break;
    case 295: look.layers = kPasses295; break;
    // Cases 305 and 306 have the same light and pass colour. They differ in the mesh, 0 against 3,
    // and in the scroll values, which are doubled for 306.
    case 305: case 551:
      look.light = Rgb{0.9f, 0.9f, 0.9f};
      look.scroll = TextureScroll{0, 0.0003f, 0.0003f};
      look.layers = kPasses305;
      break;
    case 306: case 550:
      look.light = Rgb{0.9f, 0.9f, 0.9f};
      look.scroll = TextureScroll{3, 0.0006f, 0.0006f};
      look.layers = kPasses306;
      break;
    // Both scroll values are zero here, so mesh 0 is named but given no movement.
    case 309:
      look.light = kWhite;
      look.scroll = TextureScroll{0, 0.0f, 0.0f};
      look.layers = kPasses309;
      break;
    // The light repeats the colour of the pass, and so it does for 315 and 407. The values are
    // stored separately, so change both to keep them equal.
    case 314:
      look.light = Rgb{0.5f, 0.5f, 0.6f};
      look.layers = kPasses314;
      break;
    case 315: case 407:
      look.light = Rgb{0.5f, 0.5f, 0.8f};
      look.layers = kPasses315;
      break;
    case 350: case 435: case 553: look.layers = kPasses350; break;
    case 354: look.layers = kPasses354; break;
    case 355: case 554:
      look.light = kWhite;
      look.layers = kPasses355;
      break;
    case 356: case 434: case 555: look.layers = kPasses356; break;
    case 367: look.figure.special_effects = true; break;
    case 368:
      look.only_mesh = 3;
      look.light = kWhite;
      break;
    case 702:
      look.only_mesh = 2;
      look.layers = kPasses702;
      break;
    case 703: look.layers = kPasses703; break;
    case 704: look.layers = kPasses704; break;
    case 706:
      look.light = Rgb{0.82f, 0.88f, 0.98f};
      look.layers = kPasses706;
      break;
    case 732:
      look.light = Rgb{0.75f, 0.9f, 1.0f};
      look.layers = kPasses732;
      break;
    case 760:
      look.light = Rgb{0.95f, 0.78f, 0.78f};
      look.layers = kPasses760;
      break;
    case 761:
      look.light = Rgb{0.85f, 0.78f, 0.98f};
      look.layers = kPasses761;
      break;
    // Reached by a class without a case; it returns the untouched default look, not an error.
    default: break;
  }
  return look;
}

}  // namespace orv::monsters
