// The document dialogs as a keyboard user and a screen reader meet them: the
// order Tab visits the controls in, and the name each control announces.
#include <QPrinter>
#include <QTest>
#include <functional>
#include <memory>

#include "documents/print_dialog.h"
#include "documents/print_setup.h"
#include "documents/save_options_dialog.h"
#include "documents/scan_dialog.h"
#include "scripted_prompts.h"
#include "tests/support/accessibility.h"

namespace qm {

using DialogMaker = std::function<std::unique_ptr<QDialog>()>;

}  // namespace qm

// Registers the maker type so QTest data columns can hold it. The macro has to stand outside the
// namespace.
Q_DECLARE_METATYPE(qm::DialogMaker)

namespace qm {

class DocumentDialogAccessTest : public QObject {
    Q_OBJECT
private:
    // The Print and save-options makers capture this and pass these members in, so they live on
    // the test object, not inside the lambdas.
    ScriptedPrompts prompts_;
    codecs::SaveOptions options_;

private slots:
    void tabOrderAndNames_data() {
        QTest::addColumn<DialogMaker>("make");
        QTest::addColumn<QStringList>("tabOrder");  // the names heard, in tab order
        // Each row stores a maker rather than a dialog, so the dialog is only built inside the
        // test function for that row.
        QTest::newRow("Print") << DialogMaker([this] {
            return std::make_unique<PrintPictureDialog>(QImage(40, 20, QImage::Format_RGB888), currentPrinter(),
                                                        prompts_);
        }) << QStringList{"Page preview", "Printer Setup...", "Left:", "Top:", "Right:", "Bottom:",
                          "Horizontal:", "Vertical:", "Fit to page", "Print", "Close"};
        QTest::newRow("Select Source") << DialogMaker([] {
            // With a one-entry device list, the dialog's tab chain has just the list and its two
            // buttons.
            return std::make_unique<SelectSourceDialog>(std::vector<scanner::Device>{{"test:0", "Test", "Flatbed", "scanner"}}, "",
                                                        nullptr);
        }) << QStringList{"Sources", "Select", "Cancel"};
        QTest::newRow("JPEG options") << DialogMaker([this] {
            return std::make_unique<SaveOptionsDialog>(nullptr, "jpg", options_);
        }) << QStringList{"Quality:", "Progressive", "Chroma subsampling:",
                          "Leave out metadata (camera, date, place, description)", "OK", "Cancel"};
        QTest::newRow("WebP options") << DialogMaker([this] {
            return std::make_unique<SaveOptionsDialog>(nullptr, "webp", options_);
        }) << QStringList{"Quality:", "Lossless", "Leave out metadata (camera, date, place, description)", "OK",
                          "Cancel"};
    }

    void tabOrderAndNames() {
        QFETCH(DialogMaker, make);
        const std::unique_ptr<QDialog> dialog = make();
        QStringList heard;
        // tabChain gives the names in the order Tab visits the controls. Comparing the whole list
        // checks order and names at once, so a missing, extra or reordered control fails.
        for (const QString& name : qm::testing::tabChain(dialog.get())) heard << name;
        QTEST(heard, "tabOrder");
    }
};

}  // namespace qm

QTEST_MAIN(qm::DocumentDialogAccessTest)
#include "dialog_access_test.moc"
