#pragma once
#include <cstdint>
#include <vector>

#include "core/image.h"

namespace qm::datagen {

struct Colour {
    float r = 0, g = 0, b = 0;
};

// What the surface of a moulding is made of. Grain, leaf and streaks are
// measured in shares of the thickness, so a design looks the same at any
// size it is drawn at.
struct Material {
    enum class Kind { Paint, Wood, Gilt, BrushedMetal, Board, Stripes, Checks, Dots };
    Kind kind = Kind::Paint;
    Colour base;            // paint, the late wood, the gold, the board
    Colour second;          // the early wood, the bole under gilding, a pattern's second colour
    float gloss = 0.2f;     // strength of the highlight
    float shininess = 40;   // tightness of the highlight
    int repeats = 4;        // stripes, checks or dots per repeat length
    float texture = 0;      // wood: open pores; gilding: wear showing the bole
};

// Relief added on top of a band of the profile; every one repeats a whole
// number of times along the length, so the strip tiles without a seam.
struct Ornament {
    enum class Kind { None, Beads, Rope, EggAndDart, Flutes, Dentils, Leaves, Perforation };
    Kind kind = Kind::None;
    int count = 0;          // repeats per length
    float depth = 0.3f;     // relief, as a share of the band's width
    int ground = -1;        // material between the ornaments; -1: the band's own
};

// One band across the moulding, from the previous band's end to `end`
// (a share of the thickness, 0 = outer edge). Heights are shares of the
// thickness; `shape` says how the height goes from `from` to `to`.
struct Band {
    enum class Shape { Flat, Slope, Round, Cove, Bead };
    float end = 1;
    Shape shape = Shape::Flat;
    float from = 0, to = 0;
    int material = 0;
    Ornament ornament{};
};

struct MouldingDesign {
    int thickness = 200;  // rows: the outer edge first
    int length = 400;     // the repeat, in columns
    std::vector<Material> materials;
    std::vector<Band> bands;
    std::uint32_t seed = 1;
};

// Renders the moulding as a seamless strip. The light falls from the
// viewer's side, tipped a little towards the outer edge and not at all along
// the length, so the strip looks right turned to any edge of the frame:
// faces towards the outside catch the light, faces towards the picture fall
// into soft shade, and a flat face shows its colour as named.
Image renderMoulding(const MouldingDesign& design);

}  // namespace qm::datagen
