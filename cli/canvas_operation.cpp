// --canvas: a new canvas size with the picture at one of nine places.
#include <span>

#include "cli/operation.h"
#include "tools/canvas_size.h"

namespace qm::cli {
namespace {

// Sides are range-checked while the arguments are parsed, so a bad size stops the run before any
// picture is read.
Step parseCanvas(OptionValue& value, const OperationContext&) {
    const auto side = [&](int index, const char* what) {
        return value.parseInt(value.positional(index, what), kMinCanvasSide, kMaxCanvasSide);
    };
    const int width = side(0, "W"), height = side(1, "H");
    // Without anchor= the picture is centred, and without color= the new area is white.
    const CanvasAnchor anchor = value.choice("anchor", kCanvasAnchors, CanvasAnchor::Center);
    const Rgb colour = value.colour("color", ColorChoice::of({255, 255, 255})).resolved();
    // Captures plain values by copy, so the step no longer depends on the OptionValue it was
    // parsed from.
    return [=](Image image) { return placeOnCanvas(image, width, height, anchor, colour); };
}

// The anchor names are split over two help lines: the first five, then the rest.
const OperationRegistration registration{
    {"canvas",
     "W,H[,anchor=A][,color=#RRGGBB]\n"
     "                           canvas of W x H (1...9999) with the picture at A:\n"
     "                           " + keysOf(std::span(kCanvasAnchors).first(5)) + "\n"
     "                           " + keysOf(std::span(kCanvasAnchors).subspan(5)) + "\n"
     "                           (default center) on white",
     parseCanvas}};

}  // namespace
}  // namespace qm::cli
