// Draws the masks of data/mask/{rect,oval,other}: white where the picture
// shows, black where the background covers it, grey where they blend.
// Usage: masks DATA_FOLDER
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include <png.h>
#include <stdexcept>

#include "datagen/noise.h"

namespace qm::datagen {
namespace {

namespace fs = std::filesystem;

// The shapes are described on a 400 x 300 plan and drawn five times as
// large, so that their edges stay smooth on camera-size pictures.
constexpr int kPlanWidth = 400, kPlanHeight = 300, kScale = 5;
// 400 x 300 times 5 gives a 2000 x 1500 mask; kW and kH are the plan size as doubles, the unit
// every shape below is written in.
constexpr int kWidth = kPlanWidth * kScale, kHeight = kPlanHeight * kScale;
constexpr double kW = kPlanWidth, kH = kPlanHeight;

// Coverage 0 (background) .. 1 (picture) at a point in plan units.
using Shape = std::function<double(double x, double y)>;

// Grey levels, one byte a pixel.
std::vector<std::uint8_t> render(const Shape& shape) {
    // Each output pixel averages a 3 x 3 grid of samples at the centres of its ninths, so an edge
    // crossing a pixel gives a grey between 0 and 255.
    constexpr int kSamples = 3;
    std::vector<std::uint8_t> mask(std::size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            double sum = 0;
            // Sample i of pixel x lies at (x + (i + 0.5) / 3) / 5 in plan units, 1/30, 1/10 and
            // 1/6 for x = 0. Coverage is clamped per sample, so shapes may return values beyond 0
            // .. 1.
            for (int j = 0; j < kSamples; ++j)
                for (int i = 0; i < kSamples; ++i)
                    sum += std::clamp(shape((x + (i + 0.5) / kSamples) / kScale, (y + (j + 0.5) / kSamples) / kScale),
                                      0.0, 1.0);
            // Rounded to the nearest level: 4 of 9 samples covered gives 255 * 4 / 9 = 113.3,
            // stored as 113.
            mask[std::size_t(y) * kWidth + x] = std::uint8_t(std::lround(255 * sum / (kSamples * kSamples)));
        }
    return mask;
}

// Masks are grey by nature: an 8-bit grey PNG is a third of the RGB size.
void writeGreyPng(const std::vector<std::uint8_t>& grey, const fs::path& file) {
    // libpng's simplified API needs the struct zeroed with its version set; a row stride of kWidth
    // means packed rows, and no colormap is passed.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kWidth;
    image.height = kHeight;
    image.format = PNG_FORMAT_GRAY;
    // On failure libpng leaves its reason in image.message, which goes into the exception.
    if (!png_image_write_to_file(&image, file.c_str(), 0, grey.data(), kWidth, nullptr))
        throw std::runtime_error(file.string() + ": " + image.message);
}

// Signed distances, negative inside.
double boxDistance(double x, double y, double left, double top, double right, double bottom, double radius = 0) {
    // q is how far the point lies beyond the box shrunk by radius, per axis; outside, the distance
    // is the length of q's positive part, inside the larger, negative component, and radius is
    // then taken off. For a 0..10 box without radius, (5, 5) gives -5 and (12, 5) gives 2.
    const double cx = (left + right) / 2, cy = (top + bottom) / 2;
    const double qx = std::abs(x - cx) - ((right - left) / 2 - radius);
    const double qy = std::abs(y - cy) - ((bottom - top) / 2 - radius);
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - radius;
}

// Close to the true distance near the outline, which is all a feather needs.
double ellipseDistance(double x, double y, double cx, double cy, double a, double b) {
    // r is 1 on the outline, so the result is 0 there; away from it the error grows: with a = 180
    // and b = 132, a point 200 along x gives 14.7 where the true distance is 20.
    const double r = std::hypot((x - cx) / a, (y - cy) / b);
    return (r - 1) * std::min(a, b);
}

struct Point {
    double x, y;
};

// Needs at least one vertex. d is the squared distance to the nearest edge, found by projecting
// the point onto each edge clamped to its ends; one square root is taken at the end.
double polygonDistance(double x, double y, const std::vector<Point>& v) {
    double d = (x - v[0].x) * (x - v[0].x) + (y - v[0].y) * (y - v[0].y);
    double sign = 1;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const double ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        const double wx = x - v[i].x, wy = y - v[i].y;
        const double t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0, 1.0);
        const double bx = wx - ex * t, by = wy - ey * t;
        d = std::min(d, bx * bx + by * by);
        // The sign flips for each edge that straddles the point's row with the point on the
        // matching side of it, counting crossings of a ray from the point; an odd count, inside,
        // leaves it negative.
        const bool c1 = y >= v[i].y, c2 = y < v[j].y, c3 = ex * wy > ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
}

// A heart whose tip is at the origin and whose lobes reach y = 1 (y up).
double heartDistance(double px, double py) {
    // Folding x onto its absolute value mirrors one lobe to the other. Above x + y = 1 the nearest
    // outline is the lobe circle centred (0.25, 0.75) with radius √2 / 4; below, the nearer of the
    // point (0, 1) and the diagonal, negative where x < y.
    px = std::abs(px);
    if (py + px > 1) return std::hypot(px - 0.25, py - 0.75) - std::sqrt(2.0) / 4;
    const double m = std::max(px + py, 0.0) * 0.5;
    const double d = std::min(std::hypot(px, py - 1), std::hypot(px - m, py - m));
    return px - py < 0 ? -d : d;
}

// The outline itself counts as background.
double sharp(double distance) { return distance < 0 ? 1 : 0; }
// Picture inside, fading to background over `width` pixels up to the outline.
double feathered(double distance, double width) { return 1 - smoothstep(-width, 0, distance); }

// One-dimensional fractal noise centred on 0.
double wobble(double t, int octaves, std::uint32_t seed) { return fractalNoise(t, 0.5, 1 << 20, 1, octaves, seed) - 0.5; }

// Builds 2 * points vertices alternating outer and inner radius, pi / points apart, starting
// straight up because y grows downwards: five points give ten vertices 36 degrees apart, the first
// at (cx, cy - outer).
std::vector<Point> starPoints(double cx, double cy, double outer, double inner, int points) {
    std::vector<Point> v;
    for (int k = 0; k < 2 * points; ++k) {
        const double angle = -std::numbers::pi / 2 + k * std::numbers::pi / points;
        const double r = k % 2 == 0 ? outer : inner;
        v.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
    }
    return v;
}

struct Mask {
    const char* file;
    Shape shape;
};

// Margins are in plan units, so 24 and 18 are 120 and 90 output pixels, and feather widths scale
// alike: 26 spans 130 pixels.
std::vector<Mask> rectangles() {
    return {
        {"01-feathered-rectangle.png", [](double x, double y) {
             return feathered(boxDistance(x, y, 24, 18, kW - 24, kH - 18), 26); }},
        {"02-sharp-rectangle.png", [](double x, double y) {
             return sharp(boxDistance(x, y, 24, 18, kW - 24, kH - 18)); }},
        {"03-rounded-rectangle.png", [](double x, double y) {
             return sharp(boxDistance(x, y, 24, 18, kW - 24, kH - 18, 40)); }},
        {"04-soft-rounded-rectangle.png", [](double x, double y) {
             return feathered(boxDistance(x, y, 30, 24, kW - 30, kH - 24, 50), 20); }},
        {"05-wide-feather.png", [](double x, double y) {
             return feathered(boxDistance(x, y, 6, 5, kW - 6, kH - 5), 80); }},
        {"06-thin-margin.png", [](double x, double y) {
             return sharp(boxDistance(x, y, 10, 9, kW - 10, kH - 9)); }},
        {"07-passe-partout.png", [](double x, double y) {
             return sharp(boxDistance(x, y, 34, 30, kW - 34, kH - 48)); }},
        {"08-cut-corners.png", [](double x, double y) {
             // A plaque: a rectangle with its corners cut off square.
             static const std::vector<Point> plaque{{70, 22}, {kW - 70, 22}, {kW - 22, 70}, {kW - 22, kH - 70},
                                                    {kW - 70, kH - 22}, {70, kH - 22}, {22, kH - 70}, {22, 70}};
             // The vertex list is static, built on the first call and reused for every sample.
             return sharp(polygonDistance(x, y, plaque)); }},
    };
}

std::vector<Mask> ovals() {
    // The lambdas capture the centre by value, as they are called after this function returns.
    const double cx = kW / 2, cy = kH / 2;
    return {
        {"01-feathered-oval.png", [=](double x, double y) {
             return feathered(ellipseDistance(x, y, cx, cy, kW * 0.45, kH * 0.44), 34); }},
        {"02-sharp-oval.png", [=](double x, double y) {
             return sharp(ellipseDistance(x, y, cx, cy, kW * 0.46, kH * 0.45)); }},
        {"03-vignette.png", [=](double x, double y) {
             // The normalised radius is 1 at the edge midpoints and √2 ≈ 1.41 at the corners,
             // beyond 03's ramp end of 1.08 but inside 04's 1.5.
             return 1 - smoothstep(0.55, 1.08, std::hypot((x - cx) / cx, (y - cy) / cy)); }},
        {"04-soft-vignette.png", [=](double x, double y) {
             return 1 - smoothstep(0.75, 1.5, std::hypot((x - cx) / cx, (y - cy) / cy)); }},
        {"05-circle.png", [=](double x, double y) {
             return sharp(std::hypot(x - cx, y - cy) - kH * 0.44); }},
        {"06-feathered-circle.png", [=](double x, double y) {
             return feathered(std::hypot(x - cx, y - cy) - kH * 0.46, 40); }},
        {"07-small-inset-oval.png", [=](double x, double y) {
             return feathered(ellipseDistance(x, y, cx, cy, kW * 0.34, kH * 0.36), 48); }},
        {"08-panorama-oval.png", [=](double x, double y) {
             return feathered(ellipseDistance(x, y, cx, cy, kW * 0.47, kH * 0.30), 22); }},
    };
}

std::vector<Mask> others() {
    const double cx = kW / 2, cy = kH / 2;
    return {
        {"01-heart.png", [=](double x, double y) {
             // The tip at the bottom; heart units are about 1.2 wide and 1 high.
             const double scale = kH * 0.8;
             // scale is 240 plan units; y is flipped so the tip lands at plan y 279 and the lobes
             // reach 39. The distance is multiplied back by scale, so the 0.8 feather is in plan
             // units, 4 pixels.
             const double d = heartDistance((x - cx) / scale, (kH * 0.93 - y) / scale) * scale;
             return feathered(d, 0.8); }},
        {"02-star.png", [=](double x, double y) {
             // Centred 10 units low; with an outer radius of 150 the top point sits at plan y 10.
             static const auto star = starPoints(cx, cy + 10, kH * 0.5, kH * 0.21, 5);
             return feathered(polygonDistance(x, y, star), 0.8); }},
        {"03-clouds.png", [=](double x, double y) {
             // A soft core with puffs round its rim.
             double d = ellipseDistance(x, y, cx, cy, kW * 0.32, kH * 0.29);
             for (int k = 0; k < 18; ++k) {
                 const double angle = 2 * std::numbers::pi * (k + 0.3 * lattice(k, 5, 43)) / 18;
                 const double r = kH * (0.11 + 0.05 * lattice(k, 3, 41));
                 const double px = cx + kW * 0.33 * std::cos(angle), py = cy + kH * 0.30 * std::sin(angle);
                 // A smooth union, so neighbouring puffs merge without a crease.
                 const double puff = std::hypot(x - px, y - py) - r, blend = 7;
                 // When puff and d are more than blend = 7 apart, h is 0 or 1 and d becomes their
                 // plain minimum; in between, up to blend / 4 = 1.75 more is taken off, rounding
                 // the join.
                 const double h = std::clamp(0.5 + 0.5 * (puff - d) / blend, 0.0, 1.0);
                 d = puff + (d - puff) * h - blend * h * (1 - h);
             }
             // Adding 3 pulls the outline 3 units in before the 10-unit feather.
             return feathered(d + 3, 10); }},
        {"04-torn-paper.png", [](double x, double y) {
             // Each edge wobbles along the other axis with its own seed, 11 to 14, so no two edges
             // match.
             const double left = 26 + 9 * wobble(y / 40, 9, 11), right = kW - 26 + 9 * wobble(y / 40, 9, 12);
             const double top = 22 + 9 * wobble(x / 40, 9, 13), bottom = kH - 22 + 9 * wobble(x / 40, 9, 14);
             const double inside = std::min({x - left, right - x, y - top, bottom - y});
             if (inside >= 0) return 1.0;
             // Loose fibres along the tear show the picture faintly.
             // Thin strands, drawn out across the tear.
             const double fibres = fractalNoise(x / 0.3, y / 0.3, 1 << 14, 1 << 14, 3, 15);
             // Fibres appear only within 3 units outside the tear; the (1 + inside / 3) factor
             // fades them from full at the edge to nothing 3 units out, halved at 1.5.
             return inside > -3 ? 0.6 * smoothstep(0.55, 0.7, fibres) * (1 + inside / 3) : 0.0; }},
        {"05-brush-stroke.png", [=](double x, double y) {
             // A broad horizontal stroke: ragged bristle ends, wavy edges, dry streaks near the ends.
             const double bristle = wobble(y / 2.5, 4, 21);
             const double left = 30 + 70 * (bristle + 0.5) * (bristle + 0.5);
             const double right = kW - 30 - 60 * (wobble(y / 2.5, 4, 22) + 0.5);
             const double top = 26 + 14 * wobble(x / 60, 4, 23), bottom = kH - 26 + 14 * wobble(x / 60, 4, 24);
             const double inside = std::min({x - left, right - x, y - top, bottom - y});
             if (inside < 0) return 0.0;
             const double nearEnd = std::min(x - left, right - x);
             const double streaks = fractalNoise(x / 40, y / 1.8, 1 << 12, 1 << 12, 3, 25);
             // dryness is 1 at either end and 0 from 90 units in; where it is 0 the threshold is
             // 0, and a sample at or below the threshold gets 0.5 * (1 - dryness) instead of 1.
             const double dryness = 1 - smoothstep(0, 90, nearEnd);
             return streaks > 0.62 * std::pow(dryness, 1.5) ? 1.0 : 0.5 * (1 - dryness); }},
        {"06-arch-window.png", [=](double x, double y) {
             // radius is 104, so the body spans x 96 .. 304 and y 124 .. 280; the circle centred
             // on its top edge caps it, and the min unites them into an arch reaching y 20.
             const double radius = kW * 0.26;
             const double body = boxDistance(x, y, cx - radius, 20 + radius, cx + radius, kH - 20);
             return sharp(std::min(body, std::hypot(x - cx, y - (20 + radius)) - radius)); }},
        {"07-diamond.png", [=](double x, double y) {
             static const std::vector<Point> diamond{{cx, 8}, {kW - 20, cy}, {cx, kH - 8}, {20, cy}};
             return feathered(polygonDistance(x, y, diamond), 26); }},
        {"08-postage-stamp.png", [](double x, double y) {
             const double left = 30, top = 26, right = kW - 30, bottom = kH - 26, hole = 7, pitch = 19;
             if (boxDistance(x, y, left, top, right, bottom) >= 0) return 0.0;
             // Perforation holes centred on the outline.
             const double hx = left + std::round((x - left) / pitch) * pitch;
             const double hy = top + std::round((y - top) / pitch) * pitch;
             const double d = std::min({std::hypot(x - hx, y - top), std::hypot(x - hx, y - bottom),
                                        std::hypot(x - left, y - hy), std::hypot(x - right, y - hy)});
             // Holes are centred on the outline, so each cuts a half-disc out of the picture.
             return d < hole ? 0.0 : 1.0; }},
    };
}

void writeAll(const fs::path& folder, const std::vector<Mask>& masks) {
    fs::create_directories(folder);
    // Start afresh so a renamed mask leaves no copy behind.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".png") fs::remove(entry.path());
    for (const Mask& mask : masks) {
        // One mask is rendered and written at a time, each a 3,000,000-byte buffer freed before
        // the next.
        writeGreyPng(render(mask.shape), folder / mask.file);
        std::printf("%s\n", (folder / mask.file).c_str());
    }
}

}  // namespace
}  // namespace qm::datagen

// Exits 2 without a data folder, 1 on any exception and 0 otherwise.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: masks DATA_FOLDER [STYLE...]\n");
        return 2;
    }
    try {
        const std::filesystem::path data = argv[1];
        // Naming styles (rect, oval, other) redraws only those.
        const std::vector<std::string> only(argv + 2, argv + argc);
        using namespace qm::datagen;
        // Each style name is paired with the function building its masks; a list is built only for
        // a chosen style, and unknown names draw nothing.
        const std::pair<const char*, std::vector<Mask> (*)()> styles[] = {
            {"rect", rectangles}, {"oval", ovals}, {"other", others}};
        for (const auto& [style, masks] : styles)
            if (only.empty() || std::find(only.begin(), only.end(), style) != only.end())
                writeAll(data / "mask" / style, masks());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "masks: %s\n", e.what());
        return 1;
    }
    return 0;
}
