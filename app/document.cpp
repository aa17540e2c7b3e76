/*
 * Holds the editing state: the source picture, the working copy that edits act on, one undo copy,
 * the selection and the zoom.
 */
#include "app/document.h"

namespace qm {

void Document::setWorking(Image picture) { working_ = std::move(picture); }

void Document::newPicture(Image picture, std::string fileName, codecs::Metadata metadata) {
    source_ = std::move(picture);
    metadata_ = std::move(metadata);
    // Alpha is dropped before the copy is taken, so the working image starts without it too.
    source_.dropAlpha();
    working_ = source_;
    undo_.reset();
    selection_.reset();
    currentFileName_ = std::move(fileName);
    imageLoaded_ = true;
}

void Document::reload() {
    working_ = source_;
}

void Document::saveUndoStep() {
    // Example: a 1x500 picture keeps the earlier undo step.
    if (working_.width() < 2 || working_.height() < 2) return;
    undo_ = working_;
}

void Document::undo() {
    if (undo_) working_ = *undo_;
}

void Document::setZoom(double percent) {
    if (percent > 0) zoom_ = percent;
}

}  // namespace qm
