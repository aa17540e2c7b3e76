#include "datagen/moulding.h"

#include <algorithm>
#include <cmath>

namespace qm::datagen {

namespace {

constexpr float kPi = 3.14159265358979f;
// Each pixel is the mean of kSamples x kSamples samples, so steps, dentils
// and the edges of stripes come out smooth.
constexpr int kSamples = 3;

float hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xffffff) / float(0x1000000);
}

float smoothstep(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Noise over the strip whose lattice has `perThickness` cells per thickness
// down the strip and, along it, the whole number of cells nearest to
// `perThicknessAlong` per thickness, so that it wraps at the repeat length.
class StripNoise {
public:
    StripNoise(int length, int thickness) : length_(float(length)), thickness_(float(thickness)) {}

    float operator()(float x, float y, float alongPerT, float acrossPerT, std::uint32_t seed) const {
        const int period = std::max(1, int(std::lround(alongPerT * length_ / thickness_)));
        const float gx = x * float(period) / length_, gy = y / thickness_ * acrossPerT;
        const int ix = int(std::floor(gx)), iy = int(std::floor(gy));
        const float fx = gx - float(ix), fy = gy - float(iy);
        const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
        const auto wrap = [period](int i) { return ((i % period) + period) % period; };
        const float a = hash(wrap(ix), iy, seed), b = hash(wrap(ix + 1), iy, seed);
        const float c = hash(wrap(ix), iy + 1, seed), d = hash(wrap(ix + 1), iy + 1, seed);
        return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
    }
    // Octaves of the above, each twice as fine; roughly 0..1.
    float fractal(float x, float y, float alongPerT, float acrossPerT, std::uint32_t seed, int octaves = 4) const {
        float sum = 0, amplitude = 0.5f, total = 0;
        for (int o = 0; o < octaves; ++o) {
            sum += amplitude * (*this)(x, y, alongPerT * float(1 << o), acrossPerT * float(1 << o), seed + std::uint32_t(o));
            total += amplitude;
            amplitude *= 0.5f;
        }
        return sum / total;
    }
    float length() const { return length_; }
    float thickness() const { return thickness_; }

private:
    float length_, thickness_;
};

Colour mix(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Colour scale(Colour c, float f) { return {c.r * f, c.g * f, c.b * f}; }

// The colour of the surface itself, before light. `h` is the height of the
// surface in pixels: wood cut by a profile shows its rings where the cut
// goes through them.
Colour albedo(const Material& m, float x, float y, float h, const StripNoise& noise, std::uint32_t seed) {
    using K = Material::Kind;
    const float t = noise.thickness(), l = noise.length();
    switch (m.kind) {
    case K::Paint: return m.base;
    case K::Board: {
        // Mat board: a fine felt of fibres.
        const float fibres = noise.fractal(x, y, 40, 40, seed, 3) - 0.5f;
        return scale(m.base, 1 + 0.025f * fibres);
    }
    case K::Wood: {
        // Flat-sawn grain: fine growth rings that run along the length and
        // wander gently, cut open by the profile, with streaks and pores.
        const float wander = noise.fractal(x, y, 0.45f, 1.4f, seed, 3);
        const float ring = y / t * 15 + 2.2f * wander + h / t * 5;
        const float phase = ring - std::floor(ring);
        const float late = smoothstep(0.7f, 0.9f, phase) * (1 - smoothstep(0.93f, 1.0f, phase));
        const float fine = noise(x, y, 1.2f, 140, seed + 11) - 0.5f;
        const float streak = noise.fractal(x, y, 0.8f, 30, seed + 17, 2) - 0.5f;
        const float tone = noise.fractal(x, y, 0.3f, 0.8f, seed + 23, 2) - 0.5f;
        Colour c = mix(m.second, m.base, std::clamp(0.18f + 0.5f * late + 0.35f * fine + 0.4f * streak, 0.0f, 1.0f));
        if (m.texture > 0) {
            const float pore = noise(x, y, 10, 220, seed + 37);
            c = scale(c, 1 - m.texture * smoothstep(0.78f, 0.92f, pore) * (0.4f + late));
        }
        return scale(c, 1 + 0.1f * tone);
    }
    case K::Gilt: {
        // Gold leaf laid in squares, each a slightly different tone, over a
        // red bole that shows through where the leaf has worn.
        const int leaves = std::max(1, int(std::lround(l / (0.42f * t))));
        const float leafX = x * float(leaves) / l, leafY = y / (0.42f * t);
        const float leafTone = hash(int(std::floor(leafX)) % leaves, int(std::floor(leafY)), seed) - 0.5f;
        const float cloud = noise.fractal(x, y, 2, 2, seed + 5, 4) - 0.5f;
        return scale(m.base, 1 + 0.05f * leafTone + 0.12f * cloud);
    }
    case K::BrushedMetal: {
        const float fine = noise(x, y, 3, 300, seed) - 0.5f;
        const float coarse = noise(x, y, 1, 60, seed + 3) - 0.5f;
        return scale(m.base, 1 + 0.07f * fine + 0.04f * coarse);
    }
    case K::Stripes: {
        const float phase = x * float(m.repeats) / l + y / l * float(m.repeats);
        return (int(std::floor(phase * 2)) & 1) ? m.second : m.base;
    }
    case K::Checks: {
        const float cell = l / float(m.repeats);
        return ((int(std::floor(x / cell)) + int(std::floor(y / cell))) & 1) ? m.second : m.base;
    }
    case K::Dots: {
        const float cell = l / float(m.repeats);
        const int row = int(std::floor(y / cell));
        const float cx = std::fmod(x + float(row & 1) * cell / 2, cell) - cell / 2;
        const float cy = std::fmod(y, cell) - cell / 2;
        return std::hypot(cx, cy) < cell * 0.3f ? m.second : m.base;
    }
    }
    return m.base;
}

float profileHeight(const Band& band, float u) {
    using S = Band::Shape;
    const float span = band.to - band.from;
    switch (band.shape) {
    case S::Flat: return band.from;
    case S::Slope: return band.from + span * u;
    case S::Round: return band.from + span * std::sin(u * kPi / 2);
    case S::Cove: return band.from + span * (1 - std::cos(u * kPi / 2));
    case S::Bead: return band.from + span * std::sqrt(std::max(0.0f, 1 - (2 * u - 1) * (2 * u - 1)));
    }
    return band.from;
}

struct Relief {
    float height = 0;     // pixels
    float shade = 1;      // albedo factor
    bool ground = false;  // between the ornaments, not on one
};

Relief ornament(const Ornament& o, float x, float u, float bandWidth, float length) {
    using K = Ornament::Kind;
    if (o.kind == K::None || o.count <= 0) return {};
    const float period = length / float(o.count);
    const float px = std::fmod(x, period);
    const float cx = px - period / 2;
    const float cy = (u - 0.5f) * bandWidth;
    const float relief = o.depth * bandWidth;
    switch (o.kind) {
    case K::Beads: {
        const float r = std::min(period, bandWidth) * 0.46f;
        const float d = std::hypot(cx, cy) / r;
        return {d < 1 ? relief * std::sqrt(1 - d * d) : 0, d < 1 ? 1.0f : 0.8f, d >= 1};
    }
    case K::Rope: {
        // Strands twisted round the core, each a rounded ridge.
        const float phase = x / period + u * bandWidth / period * 0.9f;
        const float across = std::sqrt(std::max(0.0f, 1 - (2 * u - 1) * (2 * u - 1)));
        const float strand = std::sqrt(std::abs(std::sin(kPi * phase)));
        return {relief * across * strand, 0.8f + 0.2f * strand};
    }
    case K::EggAndDart: {
        const float ex = cx / (period * 0.36f), ey = cy / (bandWidth * 0.42f);
        const float d = ex * ex + ey * ey;
        if (d < 1) return {relief * std::sqrt(1 - d), 1};
        const float fromJoint = std::min(px, period - px);
        const float dart = period * 0.09f * (1 - u);
        if (fromJoint < dart) return {relief * 0.6f * (1 - fromJoint / dart), 1};
        return {0, 0.75f, true};  // the hollow around the eggs
    }
    case K::Flutes: return {relief * 0.5f * std::cos(2 * kPi * px / period), 1};
    case K::Dentils: {
        const bool block = std::abs(cx) < period * 0.31f;
        return {block ? relief : 0, block ? 1.0f : 0.7f, !block};
    }
    case K::Leaves: {
        // A garland of bay leaves, two to a repeat, tipped up and down in
        // turn, each pointed at both ends with a rib down its middle.
        float best = 0;
        for (int k = 0; k < 2; ++k) {
            const float angle = k == 0 ? 0.35f : -0.35f;
            const float ox = px - period * (k == 0 ? 0.27f : 0.73f);
            const float oy = cy - (k == 0 ? 0.12f : -0.12f) * bandWidth;
            for (const float shift : {-period, 0.0f, period}) {
                const float sx = ox + shift;
                const float along = (sx * std::cos(angle) + oy * std::sin(angle)) / (period * 0.36f);
                const float across = (-sx * std::sin(angle) + oy * std::cos(angle)) / (bandWidth * 0.27f);
                const float waist = 1 - along * along;
                if (waist <= 0) continue;
                const float half = std::pow(waist, 0.8f);
                if (std::abs(across) >= half) continue;
                const float a = across / half;
                const float rib = 0.25f * std::exp(-a * a * 80);
                best = std::max(best, std::sqrt(waist) * (std::sqrt(1 - a * a) * 0.85f + rib));
            }
        }
        // A round stem the leaves grow from.
        const float stem = std::max(0.0f, 1 - std::abs(cy) / (bandWidth * 0.06f)) * 0.35f;
        best = std::max(best, stem);
        return {relief * best, best > 0 ? 1.0f : 0.72f, best <= 0};
    }
    case K::Perforation: {
        const float hx = std::abs(cx) / (period * 0.22f), hy = std::abs(u - 0.5f) / 0.3f;
        const float corner = 0.35f;
        const float dx = std::max(0.0f, hx - (1 - corner)), dy = std::max(0.0f, hy - (1 - corner));
        const bool hole = hx < 1 && hy < 1 && dx * dx + dy * dy < corner * corner;
        return {hole ? -relief : 0, hole ? 9.0f : 1};  // the light behind shows through
    }
    case K::None: break;
    }
    return {};
}

// Mean of the heights over a window of (2r+1) pixels, wrapping along x and
// clamped across, applied along x then y.
std::vector<float> boxBlur(const std::vector<float>& v, int w, int h, int r) {
    std::vector<float> along(v.size()), out(v.size());
    const float n = float(2 * r + 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float sum = 0;
            for (int k = -r; k <= r; ++k) sum += v[std::size_t(y) * w + std::size_t(((x + k) % w + w) % w)];
            along[std::size_t(y) * w + x] = sum / n;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float sum = 0;
            for (int k = -r; k <= r; ++k) sum += along[std::size_t(std::clamp(y + k, 0, h - 1)) * w + x];
            out[std::size_t(y) * w + x] = sum / n;
        }
    return out;
}

}  // namespace

Image renderMoulding(const MouldingDesign& design) {
    const int t = design.thickness, l = design.length;
    const int ts = t * kSamples, ls = l * kSamples;
    const StripNoise noise(l, t);
    std::vector<float> height(std::size_t(ts) * ls);
    std::vector<float> shade(height.size());
    std::vector<std::uint8_t> ground(height.size());
    std::vector<int> bandOf(static_cast<std::size_t>(ts));
    for (int y = 0; y < ts; ++y) {
        const float py = (float(y) + 0.5f) / float(kSamples);
        const float v = py / float(t);
        float start = 0;
        std::size_t b = 0;
        while (b + 1 < design.bands.size() && v > design.bands[b].end) start = design.bands[b++].end;
        bandOf[std::size_t(y)] = int(b);
        const Band& band = design.bands[b];
        const float u = std::clamp((v - start) / std::max(1e-4f, band.end - start), 0.0f, 1.0f);
        const float bandWidth = (band.end - start) * float(t);
        for (int x = 0; x < ls; ++x) {
            const float px = (float(x) + 0.5f) / float(kSamples);
            const Relief r = ornament(band.ornament, px, u, bandWidth, float(l));
            height[std::size_t(y) * ls + x] = profileHeight(band, u) * float(t) + r.height;
            shade[std::size_t(y) * ls + x] = r.shade;
            ground[std::size_t(y) * ls + x] = r.ground;
        }
    }

    // Hollows darken: a point below the mean of its surroundings gets less
    // of the light that comes from all sides.
    const std::vector<float> surroundings = boxBlur(height, ls, ts, std::max(2, ts / 40));

    const float lx = 0, ly = -0.45f, lz = 1;  // towards the light
    const float ln = std::sqrt(lx * lx + ly * ly + lz * lz);
    const float Lx = lx / ln, Ly = ly / ln, Lz = lz / ln;
    constexpr float kAmbient = 0.4f;

    std::vector<float> sum(std::size_t(t) * l * 3, 0.0f);
    for (int y = 0; y < ts; ++y) {
        const Band& band = design.bands[std::size_t(bandOf[std::size_t(y)])];
        const int groundMaterial = band.ornament.ground >= 0 ? band.ornament.ground : band.material;
        const float py = (float(y) + 0.5f) / float(kSamples);
        for (int x = 0; x < ls; ++x) {
            const auto at = [&](int xx, int yy) {
                return height[std::size_t(std::clamp(yy, 0, ts - 1)) * ls + std::size_t((xx + ls) % ls)];
            };
            const std::size_t i = std::size_t(y) * ls + x;
            const int materialIndex = ground[i] ? groundMaterial : band.material;
            const Material& m = design.materials.at(std::size_t(materialIndex));
            const std::uint32_t seed = design.seed + std::uint32_t(materialIndex) * 31;
            // Slopes per pixel of the finished strip.
            const float dx = (at(x + 1, y) - at(x - 1, y)) * float(kSamples) / 2;
            const float dy = (at(x, y + 1) - at(x, y - 1)) * float(kSamples) / 2;
            const float nn = std::sqrt(dx * dx + dy * dy + 1);
            const float nx = -dx / nn, ny = -dy / nn, nz = 1 / nn;
            const float facing = nx * Lx + ny * Ly + nz * Lz;
            const float diffuse = std::max(0.0f, facing) / Lz;
            // The reflection of the light, compared with the view straight on.
            const float reflected = std::max(0.0f, 2 * facing * nz - Lz);
            const float sheen = m.kind == Material::Kind::Paint ? 0.35f * m.gloss * std::pow(reflected, 6.0f) *
                                                                        std::max(0.0f, 1 - nz) * 4
                                                                  : 0.0f;
            const float specular = m.gloss * std::pow(reflected, m.shininess) + std::min(sheen, 0.3f);
            const float hollow = std::max(0.0f, surroundings[i] - height[i]) / float(t);
            const float deep = m.kind == Material::Kind::Gilt ? 9.0f : 6.0f;
            const float occlusion = std::clamp(1 - deep * hollow, 0.55f, 1.0f);

            const float px = (float(x) + 0.5f) / float(kSamples);
            Colour surface = scale(albedo(m, px, py, height[i], noise, seed), shade[i]);
            if (m.kind == Material::Kind::Gilt && m.texture > 0) {
                // Handling wears the leaf off the raised edges first, baring the bole.
                const float raised = std::max(0.0f, height[i] - surroundings[i]) / float(t);
                const float wear = noise.fractal(px, py, 9, 9, seed + 9, 4);
                surface = mix(surface, m.second,
                              m.texture * smoothstep(0.6f, 0.7f, wear) * smoothstep(0.002f, 0.012f, raised));
            }
            const float light = (kAmbient + (1 - kAmbient) * diffuse) * occlusion;
            Colour lit = scale(surface, light);
            if (m.kind == Material::Kind::Gilt && light < 1) {
                // Gold in shade deepens towards brown rather than olive.
                lit = {surface.r * std::pow(light, 0.85f), surface.g * std::pow(light, 1.05f),
                       surface.b * std::pow(light, 1.4f)};
            }
            const Colour tint = m.kind == Material::Kind::Gilt ? Colour{255, 238, 180} : Colour{255, 255, 255};
            lit = {lit.r + specular * tint.r * occlusion, lit.g + specular * tint.g * occlusion,
                   lit.b + specular * tint.b * occlusion};
            const std::size_t o = (std::size_t(y / kSamples) * l + std::size_t(x / kSamples)) * 3;
            sum[o] += lit.r;
            sum[o + 1] += lit.g;
            sum[o + 2] += lit.b;
        }
    }

    // A thin line of shadow where the moulding meets the wall and where it
    // meets the picture.
    const int arris = std::max(1, int(std::lround(t * 0.006f)));
    Image out(l, t);
    for (int y = 0; y < t; ++y) {
        const float edge = (y < arris || y >= t - arris) ? 0.6f : 1.0f;
        for (int x = 0; x < l; ++x) {
            const std::size_t o = (std::size_t(y) * l + x) * 3;
            const auto channel = [&](float v) {
                return std::uint8_t(std::clamp(v * edge / float(kSamples * kSamples), 0.0f, 255.0f) + 0.5f);
            };
            out.at(x, y) = {channel(sum[o]), channel(sum[o + 1]), channel(sum[o + 2])};
        }
    }
    return out;
}

}  // namespace qm::datagen
