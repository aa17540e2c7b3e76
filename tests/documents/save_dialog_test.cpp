/*
 * Qt tests of SaveDialog and of Prompts::saveFile, which shows it modally. Direct tests build a
 * dialog, select a filter and a name, accept, and read back the extension and the chosen path.
 * Modal tests queue a zero-delay timer before the blocking call; when the dialog's event loop
 * runs, the timer finds it as the active modal widget and plays the user. The remembered filter
 * and the SaveOptions edited by the advanced dialog are checked across calls and after cancelling.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/prompts.h"
#include "documents/save_dialog.h"
#include "documents/save_options_dialog.h"

namespace qm {

class SaveDialogTest : public QObject {
    Q_OBJECT
private slots:
    void nameWithoutExtensionGetsTheChosenFiltersOne() {
        QTemporaryDir folder;
        codecs::SaveOptions options;
        const QStringList filters{"JPEG Bitmap (JPG) (*.jpg)", "Portable Network Graphics (PNG) (*.png)"};
        SaveDialog dialog(nullptr, "beach", filters, options);
        dialog.setDirectory(folder.path());
        dialog.selectNameFilter(filters[1]);
        dialog.selectFile("beach");
        // The name has no extension, so it follows the selected filter: filters[1] is *.png,
        // giving "png".
        QCOMPARE(dialog.currentExtension(), QString("png"));
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.chosenPath(), folder.filePath("beach.png"));
    }

    void typedExtensionWins() {
        QTemporaryDir folder;
        codecs::SaveOptions options;
        SaveDialog dialog(nullptr, "x", {"JPEG Bitmap (JPG) (*.jpg)"}, options);
        dialog.setDirectory(folder.path());
        // The typed ".tif" is kept even though the only filter is *.jpg.
        dialog.selectFile("beach.tif");
        QCOMPARE(dialog.currentExtension(), QString("tif"));
        dialog.accept();
        QCOMPARE(dialog.chosenPath(), folder.filePath("beach.tif"));
    }

    // Save as opens on the filter last saved with, so a bare name typed
    // after saving a PNG gets ".png" again; a cancelled dialog changes nothing.
    void saveAsRemembersTheLastFilter() {
        QTemporaryDir folder;
        codecs::SaveOptions options;
        const QString filters = "JPEG Bitmap (JPG) (*.jpg);;Portable Network Graphics (PNG) (*.png)";
        Prompts prompts;
        // Queues the answer for the next modal save dialog; shownFilter records the filter the
        // dialog opened on, before any change.
        const auto answer = [&](const QString& name, bool choosePng, bool save, QString* shownFilter) {
            // The lambda runs after answer returns, so values are copied; folder is captured by
            // reference because QTemporaryDir cannot be copied.
            QTimer::singleShot(0, [=, &folder] {
                auto* dialog = qobject_cast<SaveDialog*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                *shownFilter = dialog->selectedNameFilter();
                dialog->setDirectory(folder.path());
                if (choosePng) dialog->selectNameFilter(filters.split(";;")[1]);
                dialog->selectFile(name);
                save ? dialog->accept() : dialog->reject();
            });
        };
        QString shown;
        answer("beach", true, true, &shown);
        // The first call opens on the list's first filter, JPEG; choosing PNG gives beach.png.
        QCOMPARE(prompts.saveFile(nullptr, "beach", filters, options), folder.filePath("beach.png"));
        QCOMPARE(shown, QString("JPEG Bitmap (JPG) (*.jpg)"));
        answer("sea", false, true, &shown);
        // With no filter chosen, the dialog opens on PNG from the previous save, so "sea" becomes
        // sea.png.
        QCOMPARE(prompts.saveFile(nullptr, "sea", filters, options), folder.filePath("sea.png"));
        QCOMPARE(shown, QString("Portable Network Graphics (PNG) (*.png)"));
        // Another list of filters keeps its own.
        answer("page", false, false, &shown);
        // The PDF list opens on its own filter, and rejecting yields an empty optional.
        QVERIFY(!prompts.saveFile(nullptr, "page", "PDF files (*.pdf)", options));
        QCOMPARE(shown, QString("PDF files (*.pdf)"));
    }

    // The advanced options count only when the picture is saved.
    void cancelledSaveRestoresOptions_data() {
        // Columns: whether the dialog is accepted, and the jpegQuality expected afterwards; 90 in
        // the cancelled row is the value the default options start with.
        QTest::addColumn<bool>("save");
        QTest::addColumn<int>("quality");
        QTest::newRow("cancelled") << false << 90;
        QTest::newRow("saved") << true << 40;
    }
    void cancelledSaveRestoresOptions() {
        QFETCH(bool, save);
        QFETCH(int, quality);
        QTemporaryDir folder;
        codecs::SaveOptions options;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<SaveDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->setDirectory(folder.path());
            // Queued before the click, this timer fires inside the options dialog's own modal
            // loop, sets its spin box to 40 and accepts.
            QTimer::singleShot(0, [] {
                auto* advanced = qobject_cast<SaveOptionsDialog*>(QApplication::activeModalWidget());
                QVERIFY(advanced);
                advanced->findChild<QSpinBox*>()->setValue(40);
                advanced->accept();
            });
            dialog->findChild<QPushButton*>("advanced")->click();
            // The advanced dialog writes into the caller's options at once, while the save dialog
            // is still open.
            QCOMPARE(options.jpegQuality, 40);
            if (save)
                dialog->accept();
            else
                dialog->reject();
        });
        Prompts prompts;
        // Blocks until the outer timer accepts or rejects the dialog.
        const auto chosen = prompts.saveFile(nullptr, "beach", "JPEG Bitmap (JPG) (*.jpg)", options);
        QCOMPARE(chosen.has_value(), save);
        // Cancelling brings jpegQuality back to 90; saving keeps 40.
        QCOMPARE(options.jpegQuality, quality);
    }
};

}  // namespace qm

// QTEST_MAIN creates the QApplication that widgets need and runs each private slot, feeding the
// _data slot's rows to its test; the moc include is needed because the Q_OBJECT class is declared
// in this file.
QTEST_MAIN(qm::SaveDialogTest)
#include "save_dialog_test.moc"
