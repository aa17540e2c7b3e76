// The window's own commands: Apply, Undo, Reload Image, zoom, and the
// selection size shown under the mouse.
#include <QAction>
#include <QApplication>
#include <QTabWidget>
#include <cmath>

#include "app/apply_page.h"
#include "app/main_window.h"
#include "app/picture_view.h"
#include "app/wait_cursor.h"
#include "app/zoom_step.h"
#include "widgets/picture_qimage.h"

namespace qm {

void TfFrame::btnApplyClick() {
    context_->run([this] {
        const WaitCursor hourglass;
        // The undo step comes first, so even an Apply that stops early
        // leaves one that restores the same picture.
        document_.saveUndoStep();
        auto* page = dynamic_cast<ApplyPage*>(PageControl1->currentWidget());
        if (!page) return;
        ApplyPage::Outcome outcome = page->applyTo(document_.working(), prompts());
        if (outcome.stoppedEarly) return;
        if (outcome.picture) {
            context_->commit(std::move(*outcome.picture));
            QCoreApplication::processEvents();
        } else {
            RefreshStatus();
            UpdateControls();
        }
    });
}

void TfFrame::showPreview() {
    if (!document_.imageLoaded() || document_.working().empty()) return;
    auto* page = dynamic_cast<ApplyPage*>(PageControl1->currentWidget());
    if (!page || sender() != PageControl1->currentWidget()) return;
    context_->run([this, page] {
        const QSize box = ImageView->previewBox();
        if (!previewCopy_ || previewCopyBox_ != box) {
            previewCopy_ = reducedCopy(document_.working(), box.width(), box.height());
            previewCopyBox_ = box;
        }
        if (const std::optional<Image> preview = page->previewOn(*previewCopy_))
            ImageView->showPreview(toQImage(*preview));
        else
            ImageView->clearPreview();
    });
}

void TfFrame::UndoMenuClick() {
    context_->run([this] {
        const WaitCursor hourglass;
        const int width = document_.working().width(), height = document_.working().height();
        document_.undo();
        context_->pictureRestored(width, height);
    });
}

void TfFrame::btnSourceImageClick() {
    context_->run([this] {
        const WaitCursor hourglass;
        const int width = document_.working().width(), height = document_.working().height();
        document_.reload();
        context_->pictureRestored(width, height);
    });
}

void TfFrame::Zoom(QAction* command) {
    context_->run([this, command] {
        const WaitCursor hourglass;
        // Halving and doubling truncate to whole percents; a zoom that would
        // reach 0 is refused by the document, so zooming out stops at 1.
        switch (ZoomStep(command->data().toInt())) {
            case ZoomStep::Out: document_.setZoom(std::trunc(document_.zoom() / 2)); break;
            case ZoomStep::Actual: document_.setZoom(100); break;
            case ZoomStep::In: document_.setZoom(std::trunc(document_.zoom() * 2)); break;
        }
        repaintView();
        RefreshStatus();
    });
}

void TfFrame::ImageViewMouseMove() {
    context_->run([this] { context_->showSelection(); });
}

void TfFrame::ImageViewMouseUp() { ImageViewMouseMove(); }

}  // namespace qm
