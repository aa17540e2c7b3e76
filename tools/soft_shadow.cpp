#include "tools/soft_shadow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/compose.h"
#include "core/draw.h"
#include "core/error.h"
#include "core/parallel.h"

namespace qm {

int shadowGrowth(const Image& picture, const ShadowParams& params) {
    if (!std::isfinite(params.radius)) throw Error("the shadow radius must be a finite number");
    const double reach = std::max(std::abs(double(params.offsetX)), std::abs(double(params.offsetY)));
    const double growth = std::max(2 * reach + std::trunc(params.radius * 5), 1.0);
    // Checked in floating point first: a huge radius must not overflow the
    // integer size before the limit refuses it.
    const double width = picture.width() + growth, height = picture.height() + growth;
    if (growth > kMaxSide || !sizeAllowed(std::int64_t(width), std::int64_t(height)))
        throw Error("shadow radius or offsets too large: the picture would become " + std::to_string(std::llround(width)) +
                    " x " + std::to_string(std::llround(height)) + " pixels, more than can be made");
    return int(growth);
}

namespace {

// The grown canvas: black and transparent, the picture (opaque where it had
// no alpha) moved right and down by half the growth.
Image growCanvas(const Image& picture, int grow) {
    Image grown(picture.width() + grow, picture.height() + grow, Rgb{0, 0, 0});
    grown.ensureAlpha(0);
    const int shift = grow / 2;
    drawImage(grown, picture, shift, shift);
    for (int y = 0; y < picture.height(); ++y) {
        std::uint8_t* target = grown.alphaRow(y + shift) + shift;
        if (picture.hasAlpha()) std::memcpy(target, picture.alphaRow(y), std::size_t(picture.width()));
        else std::memset(target, 255, std::size_t(picture.width()));
    }
    return grown;
}

// Moves the plane's content by (dx, dy); what leaves it is lost, what comes
// in is 0.
void shiftPlane(std::uint8_t* plane, int width, int height, int dx, int dy) {
    const int columns = std::max(0, width - std::abs(dx));
    const int from = std::max(0, -dx), to = std::max(0, dx);
    const auto moveRow = [&](int y) {
        std::uint8_t* row = plane + std::ptrdiff_t(y) * width;
        const int source = y - dy;
        if (source < 0 || source >= height || columns == 0) {
            std::memset(row, 0, std::size_t(width));
            return;
        }
        const std::uint8_t* sourceRow = plane + std::ptrdiff_t(source) * width;
        std::memmove(row + to, sourceRow + from, std::size_t(columns));
        std::memset(row, 0, std::size_t(to));
        std::memset(row + to + columns, 0, std::size_t(width - to - columns));
    };
    // Rows are read before they are overwritten: downwards moves go from the
    // bottom up.
    if (dy > 0)
        for (int y = height - 1; y >= 0; --y) moveRow(y);
    else
        for (int y = 0; y < height; ++y) moveRow(y);
}

std::uint8_t blendEdge(std::uint8_t shadowChannel, std::uint8_t pixel, double a, double s) {
    const double under = std::trunc(shadowChannel * s + (1 - s) * pixel);
    return std::uint8_t(std::trunc(pixel * a + (1 - a) * under));
}

// Where the unblurred alpha is 0: the shadow shows in its colour, its alpha
// stays as blurred.
void paintShadow(Rgb* pixels, const std::uint8_t* alpha, int count, Rgb colour) {
    for (int x = 0; x < count; ++x)
        if (alpha[x] != 0) pixels[x] = colour;
}

// One row of the picture's own pixels: opaque ones cover the shadow, partly
// transparent ones blend over it, transparent ones let it show.
void compositePictureRow(Rgb* pixels, std::uint8_t* alpha, const std::uint8_t* original, int count, Rgb colour) {
    for (int x = 0; x < count; ++x) {
        const std::uint8_t a0 = original[x], s = alpha[x];
        if (a0 == 0) {
            if (s != 0) pixels[x] = colour;
        } else if (a0 == 255) {
            alpha[x] = 255;
        } else {
            const double a = a0 / 255.0, sf = s / 255.0;
            Rgb& p = pixels[x];
            p = {blendEdge(colour.r, p.r, a, sf), blendEdge(colour.g, p.g, a, sf), blendEdge(colour.b, p.b, a, sf)};
            const double coverage = (1 - a) * sf + a;
            alpha[x] = std::uint8_t(std::trunc(coverage * 255));
        }
    }
}

// The unblurred alpha is the picture's own (255 where it has none) inside
// its place on the canvas and 0 round it, so it is read from the picture
// rather than kept as a copy.
void composite(Image& canvas, const Image& picture, int shift, Rgb colour) {
    const int w = canvas.width(), pw = picture.width();
    for (int y = 0; y < canvas.height(); ++y) {
        Rgb* pixels = canvas.row(y);
        std::uint8_t* alpha = canvas.alphaRow(y);
        const int pictureY = y - shift;
        if (pictureY < 0 || pictureY >= picture.height()) {
            paintShadow(pixels, alpha, w, colour);
            continue;
        }
        paintShadow(pixels, alpha, shift, colour);
        if (picture.hasAlpha())
            compositePictureRow(pixels + shift, alpha + shift, picture.alphaRow(pictureY), pw, colour);
        else
            std::memset(alpha + shift, 255, std::size_t(pw));
        paintShadow(pixels + shift + pw, alpha + shift + pw, w - shift - pw, colour);
    }
}

}  // namespace

void addSoftShadow(Image& picture, const ShadowParams& params) {
    if (picture.empty()) return;
    const int grow = shadowGrowth(picture, params);
    Image canvas = growCanvas(picture, grow);
    const int w = canvas.width(), h = canvas.height();
    blurPlane(canvas.alphaData(), w, h, params.radius);
    if (params.offsetX != 0 || params.offsetY != 0)
        shiftPlane(canvas.alphaData(), w, h, params.offsetX, params.offsetY);
    composite(canvas, picture, grow / 2, params.colour);
    picture = std::move(canvas);
}

namespace {

// The blurred silhouette of an opaque picture placed at (shift, shift) on a
// width x height canvas. The row pass turns every row inside the picture
// into the same line `across` and every other row into zeros; the column
// pass then sums, for row y, `across` times the taps that fall on picture
// rows (`down`, clamped at the ends as the pass clamps). The integer sums
// are those of blurPlane, so the bytes are too.
struct RectangleBlur {
    std::vector<std::int32_t> across;  // blurred row, 0 ... 255
    std::vector<std::int32_t> down;    // sum of the column taps on picture rows
    std::uint8_t at(int x, int y) const {
        return std::uint8_t((0x8000 + across[std::size_t(x)] * down[std::size_t(y)]) >> 16);
    }
};

RectangleBlur blurRectangle(int width, int height, int shift, int pictureWidth, int pictureHeight, double radius) {
    RectangleBlur blur;
    const auto insideRow = [&](int y) { return y >= shift && y < shift + pictureHeight; };
    std::vector<std::uint8_t> row(std::size_t(width), 0);
    std::vector<std::uint8_t> blurred(static_cast<std::size_t>(width));
    std::fill_n(row.begin() + shift, pictureWidth, std::uint8_t(255));
    blur.down.resize(std::size_t(height));
    if (!(radius > 0)) {
        // No blur: 255 * 65536 + 0x8000 >> 16 gives back 255.
        blur.across.assign(row.begin(), row.end());
        for (int y = 0; y < height; ++y) blur.down[std::size_t(y)] = insideRow(y) ? 65536 : 0;
        return blur;
    }
    const GaussianKernel kernel = buildGaussianKernel(radius);
    convolveLine(kernel, row.data(), blurred.data(), width);
    blur.across.assign(blurred.begin(), blurred.end());
    for (int y = 0; y < height; ++y) {
        std::int32_t sum = 0;
        for (int j = -kernel.halfWidth; j <= kernel.halfWidth; ++j)
            if (insideRow(std::clamp(y + j, 0, height - 1))) sum += kernel.tap(j);
        blur.down[std::size_t(y)] = sum;
    }
    return blur;
}

std::uint8_t flattenChannel(int pixel, int background, int alpha) {
    return std::uint8_t(background + (((pixel - background) * alpha) >> 8));
}

Rgb flattenPixel(Rgb pixel, Rgb background, int alpha) {
    return {flattenChannel(pixel.r, background.r, alpha), flattenChannel(pixel.g, background.g, alpha),
            flattenChannel(pixel.b, background.b, alpha)};
}

}  // namespace

Image softShadowFlattened(const Image& picture, const ShadowParams& params, Rgb background) {
    if (picture.empty()) return picture;
    if (picture.hasAlpha()) {
        Image shadowed = picture;
        addSoftShadow(shadowed, params);
        removeAlpha(shadowed, background);
        return shadowed;
    }
    const int grow = shadowGrowth(picture, params);
    const int pw = picture.width(), ph = picture.height();
    const int w = pw + grow, h = ph + grow, shift = grow / 2;
    const RectangleBlur blur = blurRectangle(w, h, shift, pw, ph, params.radius);
    const int dx = params.offsetX, dy = params.offsetY;
    // Colours of the shadow by its alpha, and of the picture (alpha 255).
    Rgb shadowByAlpha[256];
    shadowByAlpha[0] = background;
    for (int a = 1; a < 256; ++a) shadowByAlpha[a] = flattenPixel(params.colour, background, a);
    std::uint8_t opaque[3][256];
    for (int v = 0; v < 256; ++v) {
        opaque[0][v] = flattenChannel(v, background.r, 255);
        opaque[1][v] = flattenChannel(v, background.g, 255);
        opaque[2][v] = flattenChannel(v, background.b, 255);
    }
    Image out(w, h);
    parallelBands(h, 32, [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            Rgb* o = out.row(y);
            // The shadow moved by the offsets: canvas (x, y) shows the blur
            // at (x - dx, y - dy), nothing where that lies off the canvas.
            const int sourceY = y - dy;
            const bool shadowRow = sourceY >= 0 && sourceY < h && blur.down[std::size_t(sourceY)] != 0;
            const bool pictureRow = y >= shift && y < shift + ph;
            const auto shadowSpan = [&](int x0, int x1) {
                if (!shadowRow) {
                    std::fill(o + x0, o + x1, background);
                    return;
                }
                for (int x = x0; x < x1; ++x) {
                    const int sourceX = x - dx;
                    o[x] = sourceX >= 0 && sourceX < w ? shadowByAlpha[blur.at(sourceX, sourceY)] : background;
                }
            };
            if (!pictureRow) {
                shadowSpan(0, w);
                continue;
            }
            shadowSpan(0, shift);
            const Rgb* p = picture.row(y - shift);
            Rgb* target = o + shift;
            for (int x = 0; x < pw; ++x) target[x] = {opaque[0][p[x].r], opaque[1][p[x].g], opaque[2][p[x].b]};
            shadowSpan(shift + pw, w);
        }
    });
    return out;
}

}  // namespace qm
