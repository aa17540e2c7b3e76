#pragma once
#include "codecs/byte_sink.h"
#include "codecs/save_options.h"
#include "core/image.h"

namespace qm::codecs {

// Writes a PNG file (8-bit RGB, or RGBA with the alpha plane). Each row gets
// the filter that leaves the smallest differences, and the rows are
// deflated in bands side by side on the worker threads: each band is a
// run of deflate blocks ending on a byte boundary, so the bands join into
// the one compressed stream PNG requires. options.pngCompression is the
// deflate level (0 stores).
void writePng(const Image& image, const SaveOptions& options, ByteSink& sink);

}  // namespace qm::codecs
