/*
 * Tests the Print command: which picture reaches the print dialog, printing a selection into a
 * PDF, and how PDF file names are asked for and confirmed. Each test builds a window over a
 * temporary folder with scripted prompts. Their onExec hook stands in for running the dialog, so a
 * test can read the dialog or call printPicture() inside it. The onSaveFile and onConfirm hooks
 * answer the file questions. The printer is the shared currentPrinter(), so tests that depend on
 * its output set it up first.
 */
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "app/main_window.h"
#include "core/draw.h"
#include "documents/print_dialog.h"
#include "documents/print_setup.h"
#include "scripted_prompts.h"

namespace qm {
namespace {

constexpr Rgb kGreen{0, 160, 0}, kRed{220, 0, 0}, kBlue{0, 0, 220};

// Green all over, with a 100 x 50 block at (20, 30): red on the left, blue on the right.
Image pictureWithBlock() {
    // The block spans x 20 to 119 and y 30 to 79. That is 100 x 50, split into two 50 x 50 halves.
    Image picture(200, 100, kGreen);
    fillRect(picture, {20, 30, 50, 50}, kRed);
    fillRect(picture, {70, 30, 50, 50}, kBlue);
    return picture;
}

// Each channel may be off by less than 40, which absorbs colour shifts from rendering the PDF.
bool near(QRgb pixel, Rgb colour) {
    return std::abs(qRed(pixel) - colour.r) < 40 && std::abs(qGreen(pixel) - colour.g) < 40 &&
           std::abs(qBlue(pixel) - colour.b) < 40;
}

}  // namespace

class PrintTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    ScriptedPrompts* prompts_ = nullptr;

    // Same ownership split as elsewhere: the frame owns the prompts, and prompts_ is only valid
    // while the frame lives.
    std::unique_ptr<TfFrame> makeFrame() {
        auto prompts = std::make_unique<ScriptedPrompts>();
        prompts_ = prompts.get();
        auto frame = std::make_unique<TfFrame>(dir_.path().toStdString(), std::move(prompts));
        frame->newPictureSequence(pictureWithBlock(), "/photos/block.png");
        return frame;
    }

    // As on a machine without printers: a PDF file, named when printing.
    static void printToUnnamedPdf() {
        // With no output file name, printing asks for one through onSaveFile. Tests that call this
        // rely on that question being asked.
        currentPrinter().setOutputFormat(QPrinter::PdfFormat);
        currentPrinter().setOutputFileName(QString());
    }

private slots:
    void wholePictureWithoutSelection() {
        auto frame = makeFrame();
        QSize handed;
        prompts_->onExec = [&](QDialog& dialog) {
            // Returning Rejected without printing only reads which picture was handed to the
            // dialog.
            handed = static_cast<PrintPictureDialog&>(dialog).picture().size();
            return int(QDialog::Rejected);
        };
        frame->Print1Click();
        QCOMPARE(handed, QSize(200, 100));
    }

    void selectionPrintsIntoAPdfPage() {
        const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
        if (pdftoppm.isEmpty()) QSKIP("pdftoppm (poppler-utils) is not installed");
        printToUnnamedPdf();
        auto frame = makeFrame();
        // The selection corners are inclusive, so it covers exactly the 100 x 50 block, as the
        // handed size confirms.
        frame->document().setSelection(Selection{20, 30, 119, 79});
        frame->document().saveUndoStep();
        const Image before = frame->document().working();
        const QString pdf = dir_.filePath("selection.pdf");
        prompts_->onSaveFile = [&] { return std::optional<QString>(pdf); };
        QSize handed;
        prompts_->onExec = [&](QDialog& dialog) {
            auto& print = static_cast<PrintPictureDialog&>(dialog);
            handed = print.picture().size();
            // printPicture runs inside the exec hook as the dialog's Print action would, and the
            // dialog's own result is passed back.
            print.printPicture();
            return dialog.result();
        };
        frame->Print1Click();
        QCOMPARE(handed, QSize(100, 50));
        QVERIFY(frame->document().working() == before);
        QVERIFY(frame->document().canUndo());
        // No output name was set on the printer, so "picture.pdf" is proposed.
        QCOMPARE(prompts_->proposedNames, QStringList{"picture.pdf"});
        QVERIFY(prompts_->messages.isEmpty());

        // At 30 dpi the rendered page stays small. -singlefile writes page.png with no page-number
        // suffix.
        QCOMPARE(QProcess::execute(pdftoppm, {"-r", "30", "-png", "-singlefile", pdf, dir_.filePath("page")}), 0);
        const QImage page(dir_.filePath("page.png"));
        QVERIFY(!page.isNull());
        // The picture's extent on the page: everything that is not paper.
        QRect ink;
        bool green = false;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QRgb pixel = page.pixel(x, y);
                // Nearly white pixels count as paper.
                if (qRed(pixel) > 240 && qGreen(pixel) > 240 && qBlue(pixel) > 240) continue;
                ink |= QRect(x, y, 1, 1);
                green = green || near(pixel, kGreen);
            }
        // No green means only the selection was printed, not the whole picture.
        QVERIFY(!green);
        QVERIFY(ink.width() > page.width() / 2);  // fitted inside the margins
        // The printed area keeps the selection's 2:1 shape, within 2 pixels.
        QVERIFY(std::abs(ink.width() - 2 * ink.height()) <= 2);
        const QPoint middle = ink.center();
        // Points a quarter of the width in from each side must fall in the red and blue halves, so
        // the picture is neither mirrored nor cropped.
        QVERIFY(near(page.pixel(ink.left() + ink.width() / 4, middle.y()), kRed));
        QVERIFY(near(page.pixel(ink.right() - ink.width() / 4, middle.y()), kBlue));
    }

    void cancelledFileNamePrintsNothing() {
        printToUnnamedPdf();
        auto frame = makeFrame();
        prompts_->onSaveFile = [] { return std::nullopt; };
        int result = -1;
        prompts_->onExec = [&](QDialog& dialog) {
            static_cast<PrintPictureDialog&>(dialog).printPicture();
            result = dialog.result();
            return result;
        };
        frame->Print1Click();
        QCOMPARE(result, int(QDialog::Rejected));  // still open: the user may choose again
        // Cancelling the file question leaves no file name on the printer.
        QVERIFY(currentPrinter().outputFileName().isEmpty());
    }

    // Print Setup's "Print to File (PDF)" leaves a file name on the printer:
    // it is only proposed, every print asks, and a file is replaced only
    // when the user says so.
    void printToNamedFileAsksEachTime() {
        const QString setupName = dir_.filePath("print.pdf"), chosen = dir_.filePath("mine.pdf");
        currentPrinter().setOutputFileName(setupName);
        QFile existing(chosen);
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("keep me");
        existing.close();
        auto frame = makeFrame();
        prompts_->onSaveFile = [&] { return std::optional<QString>(chosen); };
        bool replace = false;
        prompts_->onConfirm = [&] { return replace; };
        int result = -1;
        prompts_->onExec = [&](QDialog& dialog) {
            static_cast<PrintPictureDialog&>(dialog).printPicture();
            result = dialog.result();
            return result;
        };

        frame->Print1Click();
        QCOMPARE(result, int(QDialog::Rejected));
        // Declining replaces nothing: "keep me" survives, the dialog stays open, and the name set
        // in Print Setup is never written.
        QCOMPARE(prompts_->questions, QStringList{"Confirm: " + chosen + " already exists.\nDo you want to replace it?"});
        QVERIFY(existing.open(QIODevice::ReadOnly));
        QCOMPARE(existing.readAll(), QByteArray("keep me"));
        existing.close();
        QVERIFY(!QFile::exists(setupName));

        replace = true;
        frame->Print1Click();
        QCOMPARE(result, int(QDialog::Accepted));
        QVERIFY(existing.open(QIODevice::ReadOnly));
        QVERIFY(existing.readAll().startsWith("%PDF"));
        existing.close();
        QVERIFY(!QFile::exists(setupName));
        // The next print proposes the file printed to last.
        prompts_->onSaveFile = [] { return std::nullopt; };
        frame->Print1Click();
        // Both earlier prints proposed the Print Setup name. After the accepted print to mine.pdf,
        // that file is proposed.
        QCOMPARE(prompts_->proposedNames, QStringList({setupName, setupName, chosen}));
    }

    // The print dialog's title bar is empty, as the platform's print dialog
    // showed it; assistive technology still hears what the dialog is.
    void printDialogHasNoTitle() {
        auto frame = makeFrame();
        QString title, name;
        prompts_->onExec = [&](QDialog& dialog) {
            title = dialog.windowTitle();
            name = dialog.accessibleName();
            return int(QDialog::Rejected);
        };
        frame->Print1Click();
        // The title must hold only blanks without being empty.
        QVERIFY(title.trimmed().isEmpty());
        QVERIFY(!title.isEmpty());  // an empty one would show the program's name
        QCOMPARE(name, QString("Print"));
    }
};

}  // namespace qm

QTEST_MAIN(qm::PrintTest)
#include "print_test.moc"
