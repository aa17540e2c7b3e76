// Draws the frame patterns of data/frame: every style folder but "user".
// Usage: frame_patterns DATA_FOLDER
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "codecs/registry.h"
#include "datagen/moulding.h"

using namespace qm::datagen;
using Shape = Band::Shape;
using OK = Ornament::Kind;
namespace fs = std::filesystem;

namespace {

// Material is filled by position: kind, two colours, gloss, shininess, a count and a last amount.
// Paint puts its one colour in both colour places, a count of 1 and a last amount of 0; unless
// told otherwise gloss is 0.15 and shininess 40.
Material paint(Colour c, float gloss = 0.15f, float shininess = 40) {
    return {Material::Kind::Paint, c, c, gloss, shininess, 1, 0};
}
// Deep, glossy paint with a tight highlight.
Material lacquer(Colour c) { return paint(c, 0.55f, 70); }
// Late and early wood take the two colour places, which every caller here fills darker first, and
// pores goes in the last place; shininess is fixed at 30, so only the colours, pores and gloss
// vary between woods.
Material wood(Colour late, Colour early, float pores, float gloss = 0.12f) {
    return {Material::Kind::Wood, late, early, gloss, 30, 1, pores};
}
// The gold and its bole take the two colour places and wear the last; gloss 0.75 and shininess 22
// are the same for every gilt, so gilded patterns differ only in colours and wear.
Material gilt(Colour gold, float wear = 0, Colour bole = {150, 62, 38}) {
    return {Material::Kind::Gilt, gold, bole, 0.75f, 22, 1, wear};
}
// Metal uses one colour twice, as paint does, with shininess fixed at 30; only its gloss can be
// passed.
Material metal(Colour c, float gloss = 0.4f) { return {Material::Kind::BrushedMetal, c, c, gloss, 30, 1, 0}; }
// Board has a gloss of 0 and a shininess of 1, the lowest shininess of any material here.
Material board(Colour c) { return {Material::Kind::Board, c, c, 0, 1, 1, 0}; }
// The three patterned kinds put their repeat count where every other kind puts 1, so candy-stripes
// passes 6 there and blue-checks 12.
Material stripes(Colour a, Colour b, int repeats) { return {Material::Kind::Stripes, a, b, 0.35f, 50, repeats, 0}; }
Material checks(Colour a, Colour b, int repeats) { return {Material::Kind::Checks, a, b, 0.15f, 40, repeats, 0}; }
Material dots(Colour a, Colour b, int repeats) { return {Material::Kind::Dots, a, b, 0.3f, 50, repeats, 0}; }

// Fields in order: the band's end, its shape, the two values it runs from and to, an index into
// the pattern's materials, and an ornament, empty by default. In every list below the ends rise
// and the last one is 1, and each index is below the size of that pattern's material list.
Band band(float end, Shape shape, float from, float to, int material = 0, Ornament ornament = {}) {
    return {end, shape, from, to, material, ornament};
}

// How a pattern is stored: grained and gilded surfaces as JPEG, which keeps
// them a fraction of the size; flat colours and sharp graphics as PNG.
enum class Storage { Png, Jpeg };

// One output file: style is the subfolder of the frame folder, name the file stem, storage picks
// the extension, and design is handed to renderMoulding as it is.
struct Pattern {
    const char* style;
    const char* name;
    MouldingDesign design;
    Storage storage = Storage::Png;
};

// Darker late wood and lighter early wood, passed to wood() in that order.
const Colour kOakLate{120, 80, 42}, kOakEarly{198, 156, 102};
const Colour kWalnutLate{52, 33, 20}, kWalnutEarly{118, 82, 52};
// kGold is the common gilt; kOldGold, with heavy wear and a darker bole, makes antique-leaf and
// kPaleGold makes champagne.
const Colour kGold{212, 170, 74}, kOldGold{184, 140, 66}, kPaleGold{228, 202, 142};
const Colour kToned{150, 104, 50};  // gold toned down in the hollows of carving
const Colour kBlack{26, 26, 28}, kWhite{247, 246, 242}, kCream{240, 232, 210};
const Colour kCore{250, 249, 244};  // the white core a mat's bevel shows

// Builds every pattern in memory; main filters by style only afterwards, so all designs are
// constructed even when one style is asked for. Within a style, list order is the order files are
// written and printed.
std::vector<Pattern> catalogue() {
    std::vector<Pattern> p;
    // t and l become the first two values of the MouldingDesign and seed its last; the material
    // and band vectors are moved in, as each call builds fresh ones. No two patterns in the
    // catalogue share a seed.
    const auto add = [&p](const char* style, const char* name, int t, int l, std::vector<Material> materials,
                          std::vector<Band> bands, std::uint32_t seed, Storage storage = Storage::Png) {
        p.push_back({style, name, {t, l, std::move(materials), std::move(bands), seed}, storage});
    };
    const auto jpeg = Storage::Jpeg;

    // Plain mouldings of one colour: a rounded outer edge, a flat face and
    // a slope down to the picture.
    const auto plain = [&add](const char* name, Material m, int t, std::uint32_t seed) {
        // Every plain pattern passes 2 * t as l, so black is 180 by 360, and all four bands use
        // material 0, its only one.
        add("simple1", name, t, 2 * t, {m},
            {band(0.3f, Shape::Round, 0, 0.16f), band(0.8f, Shape::Slope, 0.16f, 0.13f),
             band(0.86f, Shape::Bead, 0.1f, 0.14f), band(1, Shape::Slope, 0.1f, 0.02f)}, seed);
    };
    plain("black", paint(kBlack, 0.25f, 50), 180, 1);
    plain("white", paint(kWhite, 0.1f), 200, 2);
    // Written out rather than through plain because its profile has two bands, a round to 0.6 and
    // a cove, instead of plain's four.
    add("simple1", "grey-round", 180, 360, {paint({132, 132, 136}, 0.3f, 40)},
        {band(0.6f, Shape::Round, 0, 0.3f), band(1, Shape::Cove, 0.3f, 0.03f)}, 3);
    plain("red-lacquer", lacquer({168, 20, 28}), 220, 4);
    plain("navy", paint({30, 44, 98}, 0.25f, 50), 190, 5);
    plain("green", paint({34, 92, 56}, 0.25f, 50), 170, 6);

    // Two tones: a lip, a step or an inlaid line.
    add("simple2", "black-gold-lip", 240, 640, {paint(kBlack, 0.25f, 50), gilt(kGold)},
        {band(0.15f, Shape::Round, 0, 0.2f), band(0.76f, Shape::Flat, 0.2f, 0.2f),
         band(1, Shape::Bead, 0.06f, 0.2f, 1)}, 11, jpeg);
    // The last band takes material 1, so the slope down to the picture is grey beside a white
    // face.
    add("simple2", "white-grey-step", 220, 440, {paint(kWhite, 0.1f), paint({150, 150, 152}, 0.15f)},
        {band(0.1f, Shape::Round, 0.05f, 0.2f), band(0.68f, Shape::Flat, 0.2f, 0.2f),
         band(1, Shape::Slope, 0.1f, 0.03f, 1)}, 12);
    // The black band from 0.45 to 0.53 is the inlaid line: flat and level at 0.17 between the
    // walnut round and the slope.
    add("simple2", "walnut-line", 220, 1100, {wood(kWalnutLate, kWalnutEarly, 0.3f, 0.15f), paint(kBlack, 0.4f, 60)},
        {band(0.45f, Shape::Round, 0, 0.2f), band(0.53f, Shape::Flat, 0.17f, 0.17f, 1),
         band(1, Shape::Slope, 0.2f, 0.05f)}, 13, jpeg);
    add("simple2", "silver-double", 200, 800, {metal({200, 202, 208})},
        {band(0.5f, Shape::Bead, 0, 0.25f), band(1, Shape::Bead, 0, 0.2f)}, 14, jpeg);
    add("simple2", "cream-red", 240, 480, {paint(kCream, 0.15f), lacquer({164, 28, 34})},
        {band(0.7f, Shape::Cove, 0.3f, 0.05f), band(0.82f, Shape::Bead, 0.05f, 0.14f, 1),
         band(1, Shape::Flat, 0.05f, 0.05f)}, 15);

    // Wood: grain along the length, pores, and a carved profile.
    add("wood", "oak-cove", 280, 1400, {wood(kOakLate, kOakEarly, 0.35f)},
        {band(0.22f, Shape::Round, 0, 0.3f), band(0.58f, Shape::Cove, 0.3f, 0.06f),
         band(0.72f, Shape::Bead, 0.06f, 0.2f), band(0.9f, Shape::Flat, 0.08f, 0.08f),
         band(1, Shape::Slope, 0.08f, 0)}, 21, jpeg);
    // The beads lie on a flat band level at 0.22, between the outer round and the cove.
    add("wood", "walnut-bead", 300, 1500, {wood(kWalnutLate, kWalnutEarly, 0.3f, 0.2f)},
        {band(0.3f, Shape::Round, 0, 0.34f), band(0.5f, Shape::Flat, 0.22f, 0.22f, 0, {OK::Beads, 24, 0.35f}),
         band(0.85f, Shape::Cove, 0.22f, 0.04f), band(1, Shape::Bead, 0.02f, 0.12f)}, 22, jpeg);
    // Leaf carving on a flat band at 0.2, followed by a cove, a bead and a slope down to 0.
    add("wood", "mahogany-carved", 320, 1280, {wood({86, 32, 20}, {156, 70, 42}, 0.2f, 0.25f)},
        {band(0.18f, Shape::Round, 0, 0.25f), band(0.55f, Shape::Flat, 0.2f, 0.2f, 0, {OK::Leaves, 8, 0.3f}),
         band(0.7f, Shape::Cove, 0.2f, 0.05f), band(0.85f, Shape::Bead, 0.05f, 0.16f),
         band(1, Shape::Slope, 0.08f, 0)}, 23, jpeg);
    // Pine passes 0 for pores, where oak passes 0.35 and walnut 0.3.
    add("wood", "pine-rope", 260, 1300, {wood({176, 124, 66}, {230, 194, 134}, 0)},
        {band(0.4f, Shape::Round, 0, 0.25f), band(0.68f, Shape::Flat, 0.12f, 0.12f, 0, {OK::Rope, 26, 0.4f}),
         band(1, Shape::Slope, 0.14f, 0.02f)}, 24, jpeg);
    add("wood", "cherry-ogee", 280, 1400, {wood({80, 36, 22}, {134, 66, 42}, 0.15f, 0.2f)},
        {band(0.35f, Shape::Round, 0, 0.3f), band(0.7f, Shape::Cove, 0.3f, 0.05f),
         band(1, Shape::Round, 0.05f, 0.15f)}, 25, jpeg);
    add("wood", "ebony-slim", 180, 900, {wood({30, 22, 18}, {72, 54, 40}, 0.1f, 0.35f)},
        {band(0.3f, Shape::Round, 0, 0.2f), band(1, Shape::Slope, 0.2f, 0.04f)}, 26, jpeg);
    // The lowest wood gloss here, 0.03, with grey colours in place of brown.
    add("wood", "driftwood", 260, 1560, {wood({116, 110, 100}, {184, 178, 164}, 0.25f, 0.03f)},
        {band(0.15f, Shape::Round, 0, 0.1f), band(0.85f, Shape::Flat, 0.1f, 0.1f),
         band(1, Shape::Round, 0.1f, 0)}, 27, jpeg);

    // Gilded mouldings: burnished rounds, beads and carved ornament.
    add("gold", "ornate", 360, 1200, {gilt(kGold, 0.3f), gilt(kToned)},
        {band(0.14f, Shape::Round, 0, 0.22f), band(0.3f, Shape::Bead, 0.16f, 0.3f, 0, {OK::Beads, 16, 0.3f}),
         band(0.48f, Shape::Cove, 0.3f, 0.1f), band(0.72f, Shape::Flat, 0.12f, 0.12f, 0, {OK::EggAndDart, 8, 0.35f, 1}),
         band(0.88f, Shape::Slope, 0.16f, 0.04f), band(1, Shape::Bead, 0.02f, 0.1f)}, 31, jpeg);
    add("gold", "bead", 240, 800, {gilt(kGold)},
        {band(0.4f, Shape::Round, 0, 0.3f), band(0.75f, Shape::Flat, 0.15f, 0.15f, 0, {OK::Beads, 10, 0.4f}),
         band(1, Shape::Slope, 0.15f, 0.02f)}, 32, jpeg);
    // The only gilt with both heavy wear, 0.7, and a bole other than the default; it also carries
    // two ornaments, leaves on the flat and rope on the bead.
    add("gold", "antique-leaf", 320, 1280, {gilt(kOldGold, 0.7f, {120, 52, 32})},
        {band(0.2f, Shape::Round, 0, 0.24f), band(0.6f, Shape::Flat, 0.18f, 0.18f, 0, {OK::Leaves, 6, 0.35f}),
         band(0.8f, Shape::Bead, 0.08f, 0.2f, 0, {OK::Rope, 20, 0.3f}), band(1, Shape::Slope, 0.1f, 0)}, 33, jpeg);
    add("gold", "rope", 200, 680, {gilt(kGold, 0.2f)},
        {band(0.25f, Shape::Round, 0, 0.14f), band(0.8f, Shape::Bead, 0.02f, 0.3f, 0, {OK::Rope, 8, 0.35f}),
         band(1, Shape::Flat, 0.04f, 0.04f)}, 34, jpeg);
    add("gold", "champagne", 260, 1040, {gilt(kPaleGold)},
        {band(0.3f, Shape::Round, 0, 0.3f), band(0.6f, Shape::Cove, 0.3f, 0.08f),
         band(0.78f, Shape::Bead, 0.08f, 0.2f), band(1, Shape::Slope, 0.1f, 0.02f)}, 35, jpeg);
    // The longest design, l 2000, with three ornaments over six bands; dentils and beads both
    // repeat 25 times.
    add("gold", "baroque", 400, 2000, {gilt(kGold, 0.35f), gilt(kToned)},
        {band(0.12f, Shape::Round, 0, 0.2f), band(0.24f, Shape::Flat, 0.2f, 0.2f, 0, {OK::Dentils, 25, 0.25f, 1}),
         band(0.56f, Shape::Bead, 0.12f, 0.36f, 0, {OK::Leaves, 8, 0.25f}),
         band(0.7f, Shape::Cove, 0.2f, 0.06f), band(0.84f, Shape::Flat, 0.08f, 0.08f, 0, {OK::Beads, 25, 0.4f}),
         band(1, Shape::Slope, 0.08f, 0)}, 36, jpeg);

    // Modern: flat faces and crisp steps.
    // A box section; metal ones have a faint crown across the face, which
    // is what shows them to be metal.
    const auto box = [&add](const char* name, Material m, int t, int l, float crown, std::uint32_t seed,
                            Storage storage) {
        // crown lifts the middle bead's second value above its first: 0.08 to 0.14 for the metal
        // boxes, which pass 0.06, and a level 0.08 for the painted ones, which pass 0. Slopes 0.06
        // wide sit on either side.
        add("modern1", name, t, l, {m}, {band(0.06f, Shape::Slope, 0, 0.08f), band(0.94f, Shape::Bead, 0.08f, 0.08f + crown),
                                        band(1, Shape::Slope, 0.08f, 0)}, seed, storage);
    };
    // box has no default storage, so every call names one: PNG for the flat paints, JPEG for the
    // metals.
    box("black-matte", paint(kBlack, 0.05f, 20), 180, 360, 0, 41, Storage::Png);
    box("brushed-aluminium", metal({192, 194, 200}), 160, 960, 0.06f, 42, jpeg);
    box("white-flat", paint(kWhite, 0.05f, 20), 200, 400, 0, 43, Storage::Png);
    box("bronze-box", metal({150, 106, 62}, 0.5f), 220, 1100, 0.06f, 44, jpeg);
    // A raised flat at 0.3 drops through a short slope, from 0.45 to 0.5, to a lower flat at 0.12.
    add("modern1", "titanium-step", 240, 1200, {metal({124, 126, 132})},
        {band(0.45f, Shape::Flat, 0.3f, 0.3f), band(0.5f, Shape::Slope, 0.3f, 0.12f),
         band(1, Shape::Flat, 0.12f, 0.12f)}, 45, jpeg);

    // None of the modern2 patterns passes jpeg, so all five are written as PNG.
    add("modern2", "orange-gloss", 200, 400, {lacquer({236, 112, 18})},
        {band(0.7f, Shape::Round, 0, 0.3f), band(1, Shape::Round, 0.3f, 0.02f)}, 51);
    add("modern2", "teal-step", 220, 440, {paint({18, 124, 132}, 0.3f, 50), paint(kWhite, 0.1f)},
        {band(0.6f, Shape::Flat, 0.25f, 0.25f), band(1, Shape::Flat, 0.08f, 0.08f, 1)}, 52);
    add("modern2", "magenta-bevel", 180, 360, {lacquer({214, 24, 168})},
        {band(0.12f, Shape::Round, 0, 0.1f), band(0.88f, Shape::Slope, 0.1f, 0.1f), band(1, Shape::Slope, 0.1f, 0)}, 53);
    add("modern2", "yellow-round", 160, 320, {lacquer({240, 200, 36})},
        {band(1, Shape::Bead, 0, 0.4f)}, 54);
    // Material 0 covers the outer half and material 1 everything from 0.5 to the picture.
    add("modern2", "black-white-split", 240, 480, {paint(kBlack, 0.3f, 60), paint(kWhite, 0.1f)},
        {band(0.06f, Shape::Round, 0, 0.1f), band(0.5f, Shape::Flat, 0.1f, 0.1f),
         band(0.94f, Shape::Flat, 0.06f, 0.06f, 1), band(1, Shape::Slope, 0.06f, 0, 1)}, 55);

    // Gallery frames with a liner or a fillet next to the picture, and
    // mats (passe-partout) with the white core showing in the bevel.
    add("prof", "museum-oak-liner", 340, 1360, {wood(kOakLate, kOakEarly, 0.35f), board({232, 226, 208}), gilt(kGold)},
        {band(0.14f, Shape::Round, 0, 0.3f), band(0.45f, Shape::Cove, 0.3f, 0.12f),
         band(0.5f, Shape::Slope, 0.12f, 0.08f), band(0.93f, Shape::Slope, 0.08f, 0.03f, 1),
         band(1, Shape::Bead, 0, 0.05f, 2)}, 61, jpeg);
    // A gold bead, material 1, lies next to the picture after the black face and slope.
    add("prof", "black-gold-fillet", 300, 900, {paint(kBlack, 0.2f, 50), gilt(kGold)},
        {band(0.1f, Shape::Round, 0, 0.3f), band(0.82f, Shape::Flat, 0.3f, 0.3f),
         band(0.87f, Shape::Slope, 0.3f, 0.1f), band(1, Shape::Bead, 0.04f, 0.14f, 1)}, 62, jpeg);
    // The last band is flat at 0 in the near-black paint with no gloss, taking the width from 0.78
    // to 1.
    add("prof", "walnut-floater", 280, 1400, {wood(kWalnutLate, kWalnutEarly, 0.3f, 0.2f), paint({18, 16, 14}, 0)},
        {band(0.2f, Shape::Round, 0, 0.3f), band(0.78f, Shape::Flat, 0.3f, 0.3f),
         band(1, Shape::Flat, 0, 0, 1)}, 63, jpeg);
    add("prof", "silver-gallery", 260, 1040, {metal({204, 206, 210}), paint(kBlack, 0.2f, 50)},
        {band(0.55f, Shape::Round, 0, 0.28f), band(0.85f, Shape::Cove, 0.28f, 0.08f),
         band(1, Shape::Flat, 0.04f, 0.04f, 1)}, 65, jpeg);
    // Every mat is 400 by 800: the face board reaches 0.965 and the core board takes the last
    // 0.035 as a slope from 0.04 down to 0.02.
    const auto mat = [&add](const char* name, Colour face, Colour core, std::uint32_t seed) {
        add("prof", name, 400, 800, {board(face), board(core)},
            {band(0.965f, Shape::Flat, 0.04f, 0.04f), band(1, Shape::Slope, 0.04f, 0.02f, 1)}, seed, Storage::Jpeg);
    };
    mat("white-mat", kWhite, kCore, 66);
    mat("cream-mat", kCream, kCore, 67);
    mat("black-mat", {30, 30, 32}, kCore, 68);
    // Two faces, cream and navy, each followed by a slope in the core board, which both bevels
    // share as material 1.
    add("prof", "double-mat", 400, 800, {board(kCream), board(kCore), board({34, 46, 74})},
        {band(0.8f, Shape::Flat, 0.05f, 0.05f), band(0.83f, Shape::Slope, 0.05f, 0.035f, 1),
         band(0.965f, Shape::Flat, 0.035f, 0.035f, 2), band(1, Shape::Slope, 0.035f, 0.015f, 1)}, 69, jpeg);

    // Fun.
    const auto rounded = [&add](const char* name, Material m, int t, int l, std::uint32_t seed) {
        add("other1", name, t, l, {m}, {band(1, Shape::Bead, 0, 0.3f)}, seed);
    };
    rounded("candy-stripes", stripes({204, 30, 42}, {250, 248, 244}, 6), 200, 800, 71);
    add("other1", "checkerboard", 160, 640, {checks(kBlack, kWhite, 8)}, {band(1, Shape::Flat, 0, 0)}, 72);
    rounded("polka-dots", dots({40, 110, 200}, {250, 250, 250}, 8), 200, 800, 73);
    rounded("lime-stripes", stripes({120, 190, 40}, {250, 230, 60}, 5), 180, 700, 74);
    add("other1", "blue-checks", 240, 960, {checks({40, 80, 170}, {224, 234, 250}, 12)},
        {band(0.5f, Shape::Slope, 0, 0.06f), band(1, Shape::Slope, 0.06f, 0)}, 75);

    // Perforations, 4 to a band, on the two outer flat bands, either side of a plain middle band.
    add("other2", "film-strip", 240, 480, {paint({22, 22, 24}, 0.3f, 50)},
        {band(0.22f, Shape::Flat, 0.1f, 0.1f, 0, {OK::Perforation, 4, 0.5f}),
         band(0.78f, Shape::Flat, 0.06f, 0.06f),
         band(1, Shape::Flat, 0.1f, 0.1f, 0, {OK::Perforation, 4, 0.5f})}, 81);
    add("other2", "natural-rope", 220, 780, {wood({170, 136, 88}, {214, 184, 134}, 0, 0.05f)},
        {band(1, Shape::Bead, 0, 0.3f, 0, {OK::Rope, 6, 0.45f})}, 82, jpeg);
    add("other2", "stone-dentils", 260, 960, {board({188, 182, 170})},
        {band(0.2f, Shape::Round, 0, 0.2f), band(0.6f, Shape::Flat, 0.1f, 0.1f, 0, {OK::Dentils, 8, 0.3f}),
         band(1, Shape::Cove, 0.16f, 0)}, 83, jpeg);
    add("other2", "green-leaves", 240, 960,
        {paint({70, 146, 56}, 0.3f, 40), wood({90, 58, 32}, {132, 94, 58}, 0), paint({22, 48, 26}, 0.05f)},
        {band(0.8f, Shape::Flat, 0.05f, 0.05f, 0, {OK::Leaves, 5, 0.5f, 2}),
         band(1, Shape::Round, 0.1f, 0, 1)}, 84, jpeg);
    // Pearls on dark velvet.
    add("other2", "pearl-string", 160, 480, {paint({240, 234, 232}, 0.8f, 40), board({34, 30, 52})},
        {band(0.08f, Shape::Flat, 0, 0, 1), band(0.92f, Shape::Flat, 0, 0, 0, {OK::Beads, 4, 0.45f, 1}),
         band(1, Shape::Flat, 0, 0, 1)}, 85, jpeg);
    return p;
}

}  // namespace

// Exits 2 without a data folder, 1 on any exception and 0 otherwise; each written file's path goes
// to standard output.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: frame_patterns DATA_FOLDER [STYLE...]\n");
        return 2;
    }
    const fs::path frameFolder = fs::path(argv[1]) / "frame";
    // Naming styles redraws only those; by default every style is drawn.
    const std::vector<std::string> only(argv + 2, argv + argc);
    // std::find compares each std::string with the style's C string; a style name that matches no
    // pattern draws nothing and still exits 0.
    const auto chosen = [&only](const Pattern& pattern) {
        return only.empty() || std::find(only.begin(), only.end(), pattern.style) != only.end();
    };
    try {
        auto patterns = catalogue();
        std::erase_if(patterns, [&](const Pattern& pattern) { return !chosen(pattern); });
        // Start each style folder afresh so a renamed pattern leaves no copy
        // behind; the user folder is never touched.
        for (const auto& pattern : patterns) {
            // Every folder is emptied in a loop of its own before the first file is written;
            // clearing inside the writing loop would delete the earlier patterns of a style that
            // has several. A folder is visited once per pattern, and later visits find nothing to
            // remove.
            const fs::path folder = frameFolder / pattern.style;
            // A style drawn for the first time has no folder yet; create_directories below makes
            // it.
            if (!fs::exists(folder)) continue;
            for (const auto& entry : fs::directory_iterator(folder))
                if (entry.path().extension() == ".png" || entry.path().extension() == ".jpg") fs::remove(entry.path());
        }
        // One set of options serves every file; only the extension differs between the two
        // storages.
        qm::codecs::SaveOptions options;
        options.jpegQuality = 92;
        for (const auto& pattern : patterns) {
            const fs::path folder = frameFolder / pattern.style;
            fs::create_directories(folder);
            const bool jpeg = pattern.storage == Storage::Jpeg;
            const fs::path file = folder / (std::string(pattern.name) + (jpeg ? ".jpg" : ".png"));
            // Because all chosen folders were emptied first, an exception here leaves the rest of
            // the run's patterns absent until the tool is run again.
            qm::codecs::writeImage(renderMoulding(pattern.design), file, options);
            std::printf("%s\n", file.string().c_str());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "frame_patterns: %s\n", e.what());
        return 1;
    }
    return 0;
}
