#pragma once

namespace qm {

class EditContext;

// Image Size and Canvas Size.
class SizeCommands {
public:
    explicit SizeCommands(EditContext& context) : context_(context) {}
    void ImageSize();
    void CanvasSize1Click();

    // The reference size the image size dialog reads: the working image's
    // size when the command started.
    int refWidth = 0, refHeight = 0;

private:
    EditContext& context_;
};

}  // namespace qm
