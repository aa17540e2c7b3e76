// Draws the background textures of data/textures. Each one repeats exactly
// at its own size, so tiling it from the top-left shows no seam, and is
// large enough (512 or 1024 pixels) that a camera-size picture shows no
// obvious repetition. Stored as JPEG: they are photographic and small that way.
// Usage: textures DATA_FOLDER
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <numbers>
#include <vector>

#include "codecs/registry.h"
#include "datagen/noise.h"

namespace qm::datagen {
namespace {

namespace fs = std::filesystem;
constexpr double kTau = 2 * std::numbers::pi;

struct Colour {
    double r, g, b;
};

Colour mix(Colour a, Colour b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Colour scale(Colour c, double f) { return {c.r * f, c.g * f, c.b * f}; }

struct Texture {
    const char* file;
    int width, height;
    std::function<Colour(int x, int y, int w, int h)> colour;
};

Image render(const Texture& t) {
    Image image(t.width, t.height);
    auto channel = [](double v) { return std::uint8_t(std::clamp(std::lround(v), 0L, 255L)); };
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) {
            const Colour c = t.colour(x, y, t.width, t.height);
            image.at(x, y) = {channel(c.r), channel(c.g), channel(c.b)};
        }
    return image;
}

// Per-pixel grain, -0.5 .. 0.5, repeating with the texture.
double grain(int x, int y, int w, int h, std::uint32_t seed) { return lattice(wrap(x, w), wrap(y, h), seed) - 0.5; }

// Fractal noise with cells of `cell` pixels that repeats at w x h (both
// multiples of the cell).
double clouds(double x, double y, int w, int h, int cell, int octaves, std::uint32_t seed) {
    return fractalNoise(x / cell, y / cell, w / cell, h / cell, octaves, seed);
}

// A woven cloth. Threads `pitch` pixels apart are pushed about by a slow
// distortion so that the rows are never ruled straight, vary in thickness
// from thread to thread and along each thread, and pass over and under one
// another: in a plain weave every other crossing, in a twill three of four.
struct Cloth {
    int pitch;
    double fill;       // share of the pitch a thread covers, on average
    double unevenness; // variation of the thickness
    double wander;     // distortion, in pitches
    bool twill;
    std::uint32_t seed;
};
struct ClothSample {
    double shade;      // 0 in a gap .. about 1 on the crown of a thread
    bool warpOnTop;    // the vertical thread is the one seen
    bool gap;
};
ClothSample weave(const Cloth& c, int x, int y, int w, int h) {
    const int cell = c.pitch * 8;
    const double dx = (clouds(x, y, w, h, cell, 3, c.seed) - 0.5) * c.wander * c.pitch;
    const double dy = (clouds(x, y, w, h, cell, 3, c.seed + 1) - 0.5) * c.wander * c.pitch;
    const double xx = x + dx, yy = y + dy;
    const int columns = w / c.pitch, rows = h / c.pitch;
    const int i = int(std::floor(xx / c.pitch)), j = int(std::floor(yy / c.pitch));
    const double fx = xx / c.pitch - i, fy = yy / c.pitch - j;
    const int wi = wrap(i, columns), wj = wrap(j, rows);
    // Thickness of each thread, and slubs along it.
    const double warpWidth = c.fill * (1 + c.unevenness * (lattice(wi, 0, c.seed + 2) - 0.5) +
                                       c.unevenness * (valueNoise(wi, y / (c.pitch * 4.0), columns, h / (c.pitch * 4), c.seed + 3) - 0.5));
    const double weftWidth = c.fill * (1 + c.unevenness * (lattice(0, wj, c.seed + 4) - 0.5) +
                                       c.unevenness * (valueNoise(x / (c.pitch * 4.0), wj, w / (c.pitch * 4), rows, c.seed + 5) - 0.5));
    const double acrossWarp = std::abs(fx - 0.5) * 2 / warpWidth, acrossWeft = std::abs(fy - 0.5) * 2 / weftWidth;
    const bool warpOnTop = c.twill ? wrap(wi + wj, 4) != 0 : wrap(wi + wj, 2) == 0;
    const auto crown = [](double across, double along) {
        return std::sqrt(std::max(0.0, 1 - across * across)) * (0.72 + 0.28 * std::sin(std::numbers::pi * along));
    };
    if (warpOnTop && acrossWarp < 1) return {crown(acrossWarp, fy), true, false};
    if (!warpOnTop && acrossWeft < 1) return {crown(acrossWeft, fx), false, false};
    if (acrossWarp < 1) return {0.65 * crown(acrossWarp, 0.5), true, false};
    if (acrossWeft < 1) return {0.65 * crown(acrossWeft, 0.5), false, false};
    return {0, false, true};
}

std::vector<Texture> textures() {
    return {
        {"01-paper.jpg", 512, 512, [](int x, int y, int w, int h) {
             const double mottle = clouds(x, y, w, h, 64, 4, 1) - 0.5;
             const double fibresAlong = valueNoise(x / 32.0, y / 2.0, w / 32, h / 2, 2) - 0.5;
             const double fibresDown = valueNoise(x / 2.0, y / 32.0, w / 2, h / 32, 3) - 0.5;
             const double f = 1 + 0.035 * mottle + 0.018 * (fibresAlong + fibresDown) + 0.012 * grain(x, y, w, h, 4);
             return scale({246, 242, 231}, f); }},
        {"02-canvas.jpg", 512, 512, [](int x, int y, int w, int h) {
             static const Cloth cloth{8, 0.92, 0.25, 0.5, false, 10};
             const ClothSample s = weave(cloth, x, y, w, h);
             const double slub = clouds(x, y, w, h, 32, 3, 11) - 0.5;
             const double f = 0.62 + 0.38 * s.shade + 0.06 * slub + 0.03 * grain(x, y, w, h, 12);
             return scale({226, 212, 180}, f); }},
        {"03-linen.jpg", 512, 512, [](int x, int y, int w, int h) {
             static const Cloth cloth{4, 0.9, 0.6, 0.8, false, 20};
             const ClothSample s = weave(cloth, x, y, w, h);
             const double slub = clouds(x, y, w, h, 16, 3, 21) - 0.5;
             const double f = 0.8 + 0.2 * s.shade + 0.07 * slub + 0.025 * grain(x, y, w, h, 22);
             return scale(s.warpOnTop ? Colour{214, 206, 186} : Colour{222, 214, 194}, f); }},
        {"04-marble.jpg", 1024, 1024, [](int x, int y, int w, int h) {
             // Veins where a warped stripe field crosses zero: a few bold
             // ones with a soft halo, and fine ones branching off, over
             // soft grey clouds.
             const double warp = clouds(x, y, w, h, 256, 3, 30) + 0.25 * clouds(x, y, w, h, 64, 3, 36);
             const double bold = std::sin(kTau * (1.0 * x / w + 1.0 * y / h) + 4 * warp);
             const double fineWarp = clouds(x, y, w, h, 128, 4, 31);
             const double fine = std::sin(kTau * (3.0 * x / w - 1.0 * y / h) + 6 * fineWarp);
             const double boldWidth = 0.04 + 0.12 * clouds(x, y, w, h, 256, 3, 32);
             const double boldVein = 1 - smoothstep(0, boldWidth, std::abs(bold));
             const double halo = 1 - smoothstep(0, 0.45, std::abs(bold));
             const double fineVein = 1 - smoothstep(0, 0.05, std::abs(fine));
             const double cloud = clouds(x, y, w, h, 256, 5, 33);
             Colour c = mix({244, 243, 240}, {214, 214, 216}, smoothstep(0.35, 0.8, cloud));
             c = mix(c, {188, 190, 196}, 0.5 * halo);
             c = mix(c, {140, 142, 150}, 0.55 * fineVein * smoothstep(0.45, 0.65, clouds(x, y, w, h, 256, 2, 34)));
             const double strength = smoothstep(0.3, 0.6, clouds(x, y, w, h, 256, 3, 37));
             c = mix(c, {92, 94, 104}, (0.35 + 0.5 * strength) * boldVein);
             return scale(c, 1 + 0.012 * grain(x, y, w, h, 35)); }},
        {"05-cork.jpg", 512, 512, [](int x, int y, int w, int h) {
             const auto cells = cellNoise(x * 57.0 / w, y * 57.0 / h, 57, 57, 40);
             const double tone = lattice(cells.cellX, cells.cellY, 41);
             const double rim = smoothstep(0.0, 0.2, cells.second - cells.nearest);
             const double pit = clouds(x, y, w, h, 8, 2, 42) < 0.28 ? 0.55 : 1.0;
             const double speck = 1 + 0.08 * grain(x, y, w, h, 43);
             return scale(mix({150, 100, 58}, {212, 164, 110}, tone), (0.78 + 0.22 * rim) * pit * speck); }},
        {"06-wood.jpg", 1024, 1024, [](int x, int y, int w, int h) {
             // Grain running down the board: rings that wander, fine
             // streaks, and pores drawn out along the grain.
             const double wander = clouds(x, y, w, h, 512, 3, 50);
             const double ring = 40.0 * x / w + 2.5 * wander;
             const double phase = ring - std::floor(ring);
             const double late = smoothstep(0.62, 0.88, phase) * (1 - smoothstep(0.9, 1.0, phase));
             const double streak = valueNoise(x / 2.0, y / 64.0, w / 2, h / 64, 51) - 0.5;
             const double pore = valueNoise(x, y / 8.0, w, h / 8, 52);
             const double tone = clouds(x, y, w, h, 512, 2, 53) - 0.5;
             Colour c = mix({212, 160, 104}, {142, 90, 50}, std::clamp(0.15 + 0.6 * late + 0.35 * streak, 0.0, 1.0));
             c = scale(c, (1 - 0.35 * smoothstep(0.8, 0.93, pore)) * (1 + 0.12 * tone));
             return c; }},
        {"07-leather.jpg", 512, 512, [](int x, int y, int w, int h) {
             const auto cells = cellNoise(x * 64.0 / w, y * 64.0 / h, 64, 64, 60);
             const double crease = 0.5 + 0.5 * smoothstep(0.0, 0.3, cells.second - cells.nearest);
             const double pebble = 1 - 0.5 * cells.nearest * cells.nearest;
             const double sheen = clouds(x, y, w, h, 128, 3, 61);
             const Colour c = mix({84, 46, 26}, {136, 82, 48}, sheen);
             return scale(c, (0.72 + 0.2 * crease + 0.1 * pebble) * (1 + 0.04 * grain(x, y, w, h, 62))); }},
        {"08-denim.jpg", 512, 512, [](int x, int y, int w, int h) {
             static const Cloth cloth{4, 0.95, 0.3, 0.35, true, 70};
             const ClothSample s = weave(cloth, x, y, w, h);
             // Indigo warp, faded in streaks along its length; white weft.
             const double fade = valueNoise(x / 4.0, y / 64.0, w / 4, h / 64, 71);
             const Colour indigo = mix({34, 56, 104}, {78, 108, 156}, 0.7 * fade * fade);
             const Colour c = s.warpOnTop ? indigo : mix(Colour{206, 210, 218}, indigo, 0.25);
             return scale(c, 0.55 + 0.45 * s.shade + 0.04 * grain(x, y, w, h, 72)); }},
        {"09-granite.jpg", 512, 512, [](int x, int y, int w, int h) {
             // Interlocking crystals of quartz, feldspar and mica.
             const auto big = cellNoise(x * 73.0 / w, y * 73.0 / h, 73, 73, 80);
             const auto small = cellNoise(x * 205.0 / w, y * 205.0 / h, 205, 205, 81);
             const double kind = lattice(big.cellX, big.cellY, 82);
             Colour c = kind < 0.45 ? Colour{176, 172, 168} : kind < 0.7 ? Colour{196, 164, 150}
                      : kind < 0.9 ? Colour{226, 224, 220} : Colour{46, 44, 46};
             const double flake = lattice(small.cellX, small.cellY, 83);
             if (flake > 0.93) c = mix(c, {30, 30, 32}, 0.85);
             else if (flake < 0.05) c = mix(c, {244, 242, 238}, 0.6);
             const double edge = smoothstep(0.0, 0.12, big.second - big.nearest);
             return scale(c, (0.9 + 0.1 * edge) * (1 + 0.06 * (flake - 0.5))); }},
        {"10-burlap.jpg", 512, 512, [](int x, int y, int w, int h) {
             static const Cloth cloth{16, 0.78, 0.45, 0.9, false, 90};
             const ClothSample s = weave(cloth, x, y, w, h);
             // Hairy jute: fine fibres along each thread, dark gaps between.
             const double fibre = s.warpOnTop ? valueNoise(x, y / 8.0, w, h / 8, 91)
                                              : valueNoise(x / 8.0, y, w / 8, h, 92);
             const double tone = clouds(x, y, w, h, 64, 3, 93) - 0.5;
             if (s.gap) return scale(Colour{70, 52, 30}, 0.8 + 0.3 * fibre);
             return scale({186, 152, 100}, (0.5 + 0.5 * s.shade) * (0.86 + 0.22 * fibre) * (1 + 0.12 * tone)); }},
    };
}

}  // namespace
}  // namespace qm::datagen

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: textures DATA_FOLDER\n");
        return 2;
    }
    try {
        const std::filesystem::path folder = std::filesystem::path(argv[1]) / "textures";
        std::filesystem::create_directories(folder);
        // Start afresh so a renamed texture leaves no copy behind.
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".png" || entry.path().extension() == ".jpg")
                std::filesystem::remove(entry.path());
        for (const auto& texture : qm::datagen::textures()) {
            qm::codecs::SaveOptions options;
            options.jpegQuality = 92;
            qm::codecs::writeImage(qm::datagen::render(texture), folder / texture.file, options);
            std::printf("%s\n", (folder / texture.file).c_str());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "textures: %s\n", e.what());
        return 1;
    }
    return 0;
}
