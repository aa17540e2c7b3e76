// The separable resampler behind the filters with a kernel: one pass along
// the rows and one along the columns, each from a table of fixed-point
// weights built once per axis. Between the passes the samples stay 16-bit
// (resample_passes.h), so the picture is rounded and clipped only once.
// Bands of output rows are worked on side by side.
#include <optional>
#include <vector>

#include "core/parallel.h"
#include "core/resample_contributors.h"
#include "core/resample_internal.h"
#include "core/resample_passes.h"

namespace qm {
namespace {

// Output rows per band at the least: below that a thread costs more than
// it saves.
constexpr int kMinimumBand = 16;

// Columns first: each output row is the weighted sum of source rows, then
// narrowed or widened along the row. Best when the height shrinks, since
// the row pass then runs only once per output row.
void columnsThenRows(const PlaneView& source, MutablePlane target, const Contributors* rows,
                     const Contributors& columns) {
    const int ch = source.channels;
    const int samples = source.width * ch;
    parallelBands(target.height, kMinimumBand, [&](int from, int to) {
        std::vector<Intermediate> mixed(rows ? std::size_t(samples) : 0);
        std::vector<const std::uint8_t*> taps(static_cast<std::size_t>(columns.taps));
        for (int y = from; y < to; ++y) {
            for (int k = 0; k < columns.taps; ++k) taps[std::size_t(k)] = source.row(columns.start[std::size_t(y)] + k);
            if (!rows) {
                verticalPass(taps.data(), columns.weightsOf(y), columns.taps, target.row(y, ch), samples);
                continue;
            }
            verticalPass(taps.data(), columns.weightsOf(y), columns.taps, mixed.data(), samples);
            horizontalPass(static_cast<const Intermediate*>(mixed.data()), source.width, target.row(y, ch), *rows, ch);
        }
    });
}

// Rows first, keeping the last `columns.taps` resampled rows in a ring so
// that each source row is resampled once (once per band). Best when the
// height grows.
void rowsThenColumns(const PlaneView& source, MutablePlane target, const Contributors& rows,
                     const Contributors* columns) {
    const int ch = source.channels;
    const std::size_t rowSamples = std::size_t(target.width) * std::size_t(ch);
    if (!columns) {
        parallelBands(target.height, kMinimumBand, [&](int from, int to) {
            for (int y = from; y < to; ++y) horizontalPass(source.row(y), source.width, target.row(y, ch), rows, ch);
        });
        return;
    }
    const int ringSize = columns->taps;
    parallelBands(target.height, kMinimumBand, [&](int from, int to) {
        std::vector<Intermediate> ring(rowSamples * std::size_t(ringSize));
        std::vector<int> held(std::size_t(ringSize), -1);  // source row in each slot
        std::vector<const Intermediate*> taps(static_cast<std::size_t>(ringSize));
        for (int y = from; y < to; ++y) {
            const int start = columns->start[std::size_t(y)];
            for (int k = 0; k < ringSize; ++k) {
                const int sourceRow = start + k;
                const std::size_t slot = std::size_t(sourceRow % ringSize);
                Intermediate* line = ring.data() + slot * rowSamples;
                if (held[slot] != sourceRow) {
                    horizontalPass(source.row(sourceRow), source.width, line, rows, ch);
                    held[slot] = sourceRow;
                }
                taps[std::size_t(k)] = line;
            }
            verticalPass(taps.data(), columns->weightsOf(y), ringSize, target.row(y, ch), int(rowSamples));
        }
    });
}

}  // namespace

void resampleConvolved(const PlaneView& source, MutablePlane target, const FilterKernel& kernel) {
    // An axis that keeps its length is left alone: the smoothing kernels
    // would blur it even at scale 1.
    std::optional<Contributors> rows, columns;
    if (target.width != source.width) rows = makeContributors(source.width, target.width, kernel);
    if (target.height != source.height) columns = makeContributors(source.height, target.height, kernel);
    if (columns && (target.height < source.height || !rows))
        columnsThenRows(source, target, rows ? &*rows : nullptr, *columns);
    else if (rows)
        rowsThenColumns(source, target, *rows, columns ? &*columns : nullptr);
}

}  // namespace qm
