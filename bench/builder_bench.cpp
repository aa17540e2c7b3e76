// The frame and mask builders on a 6000 x 4000 photograph: time, and the
// peak memory each adds over the picture it is given (counter
// peak_x_picture: everything held at the peak, the input picture included,
// in copies of the picture). Then the preview: one reduction of the picture
// to screen size, and each preview built from that reduced copy.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>

#include "bench/bench_picture.h"
#include "core/reduced_copy.h"
#include "core/resample.h"
#include "frame/frame_builder.h"
#include "mask/mask_builder.h"

namespace qm::bench {
namespace {

constexpr int kWidth = 6000, kHeight = 4000;
constexpr int kScreenWidth = 1200, kScreenHeight = 800;

const Image& photo() {
    static const Image picture = photoLike(kWidth, kHeight);
    return picture;
}

// Highest resident size of a child that runs `work` once. The child starts
// with the parent's pages, so the difference to a child that does nothing
// is what `work` adds; ru_maxrss only ever grows, hence one child each.
template <typename Work>
double childPeakBytes(Work work) {
    const pid_t pid = fork();
    if (pid == 0) {
        work();
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    return double(usage.ru_maxrss) * 1024.0;
}

template <typename Work>
void reportPeak(benchmark::State& state, Work work) {
    const double added = childPeakBytes(work) - childPeakBytes([] {});
    const double pictureBytes = double(kWidth) * kHeight * 3;
    state.counters["added_MB"] = added / 1e6;
    state.counters["peak_x_picture"] = 1.0 + added / pictureBytes;
}

Image moulding(int length, int thickness) {
    Image p(length, thickness);
    for (int y = 0; y < thickness; ++y)
        for (int x = 0; x < length; ++x)
            p.at(x, y) = {std::uint8_t(120 + 100 * y / thickness), std::uint8_t(60 + (x * 7) % 90), 40};
    return p;
}

Image ovalMask(int width, int height) {
    Image m(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double dx = (x - width / 2.0) / (width * 0.45), dy = (y - height / 2.0) / (height * 0.45);
            const double edge = std::clamp((1.0 - std::sqrt(dx * dx + dy * dy)) * 40.0, 0.0, 1.0);
            const auto v = std::uint8_t(255 * edge);
            m.at(x, y) = {v, v, v};
        }
    return m;
}

void frame(benchmark::State& state, const Image& pattern, FrameOptions options) {
    photo();
    for (auto _ : state) {
        Image framed = buildFrame(photo(), pattern, options);
        benchmark::DoNotOptimize(framed.data());
    }
    reportPeak(state, [&] { buildFrame(photo(), pattern, options); });
}

void BM_FrameInside(benchmark::State& state) { frame(state, moulding(240, 40), {}); }
void BM_FrameOutside(benchmark::State& state) {
    FrameOptions options;
    options.position = FramePosition::Outside;
    frame(state, moulding(240, 40), options);
}
void BM_FrameProportionalFitted(benchmark::State& state) {
    FrameOptions options;
    options.percentOfPicture = 4;
    options.fitWholeRepeats = true;
    frame(state, moulding(1200, 240), options);
}
BENCHMARK(BM_FrameInside)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameOutside)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameProportionalFitted)->Unit(benchmark::kMillisecond);

// A huge pattern for a small result: only the pattern itself is held.
void BM_FrameHugePattern(benchmark::State& state) {
    const Image pattern = moulding(7000, 7000);
    const Image small = photoLike(451, 300);
    FrameOptions options;
    options.rotate180 = true;
    for (auto _ : state) {
        Image framed = buildFrame(small, pattern, options);
        benchmark::DoNotOptimize(framed.data());
    }
    const double added = childPeakBytes([&] { buildFrame(small, pattern, options); }) - childPeakBytes([] {});
    state.counters["added_MB"] = added / 1e6;
}
BENCHMARK(BM_FrameHugePattern)->Unit(benchmark::kMillisecond);

void mask(benchmark::State& state, MaskBackground background) {
    const Image maskPicture = ovalMask(1600, 1200);
    const Image tile = photoLike(512, 512);
    MaskOptions options;
    options.background = background;
    photo();
    for (auto _ : state) {
        Image masked = composeMask(photo(), maskPicture, options, &tile);
        benchmark::DoNotOptimize(masked.data());
    }
    reportPeak(state, [&] { composeMask(photo(), maskPicture, options, &tile); });
}
void BM_MaskGradient(benchmark::State& state) { mask(state, MaskBackground::Gradient); }
void BM_MaskTexture(benchmark::State& state) { mask(state, MaskBackground::Texture); }
BENCHMARK(BM_MaskGradient)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaskTexture)->Unit(benchmark::kMillisecond);

// The preview: the picture reduced once to the view, then every choice
// rebuilt on that copy.
void BM_PreviewReduceOnce(benchmark::State& state) {
    photo();
    for (auto _ : state) {
        ReducedCopy reduced = reducedCopy(photo(), kScreenWidth, kScreenHeight);
        benchmark::DoNotOptimize(reduced.picture.data());
    }
}
BENCHMARK(BM_PreviewReduceOnce)->Unit(benchmark::kMillisecond);

void BM_PreviewFrame(benchmark::State& state) {
    const ReducedCopy copy = reducedCopy(photo(), kScreenWidth, kScreenHeight);
    const Image pattern = moulding(1200, 240);
    FrameOptions options;
    options.percentOfPicture = 4;
    options.fitWholeRepeats = state.range(0) != 0;
    for (auto _ : state) {
        Image preview = buildFramePreview(copy.picture, copy.scale, pattern, options);
        benchmark::DoNotOptimize(preview.data());
    }
}
BENCHMARK(BM_PreviewFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PreviewMaskTexture(benchmark::State& state) {
    const ReducedCopy copy = reducedCopy(photo(), kScreenWidth, kScreenHeight);
    const Image maskPicture = ovalMask(1600, 1200);
    const Image tile = photoLike(512, 512);
    MaskOptions options;
    options.background = MaskBackground::Texture;
    options.keepProportions = true;
    const double scale = copy.scale;
    for (auto _ : state) {
        const Image smallTile = resample(tile, std::max(1, int(tile.width() * scale)),
                                         std::max(1, int(tile.height() * scale)), ResampleFilter::Triangle);
        Image preview = composeMask(copy.picture, maskPicture, options, &smallTile);
        benchmark::DoNotOptimize(preview.data());
    }
}
BENCHMARK(BM_PreviewMaskTexture)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm::bench
