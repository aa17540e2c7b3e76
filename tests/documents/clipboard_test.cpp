/*
 * Tests pasting a picture from the clipboard into a new document and copying one onto it. The
 * paste runs through the main window's New-from-Clipboard command and the pictureFromClipboard /
 * putPictureOnClipboard helpers. Each window test builds a frame over a temporary data folder with
 * scripted prompts that record messages instead of showing them. A paste either replaces the
 * document with an untitled one that has no undo history, or leaves everything as it was and
 * reports through the prompts. A data-driven test fixes the order in which formats are tried: the
 * program's own type, then PNG, then plain image data.
 */
#include <QBuffer>
#include <QClipboard>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtTest>

#include "app/main_window.h"
#include "documents/clipboard_picture.h"
#include "widgets/picture_qimage.h"
#include "scripted_prompts.h"

namespace qm {
namespace {

// Each pixel differs by position, so a comparison catches swapped, shifted or cropped pixels. Red
// is x*7 and green is y*11, both cut to a byte: pixel (2, 3) is {14, 33, blue}. The blue value
// lets a test tell which source a pasted picture came from.
Image gradient(int width, int height, std::uint8_t blue) {
    Image picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.at(x, y) = {std::uint8_t(x * 7), std::uint8_t(y * 11), blue};
    return picture;
}

// Encodes the picture as PNG bytes in memory through QImage, so it can be put on the clipboard
// under "image/png" the way another program would put it there.
QByteArray png(const Image& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    toQImage(picture).save(&buffer, "PNG");
    return bytes;
}

}  // namespace

class ClipboardTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dataDir_;
    ScriptedPrompts* prompts_ = nullptr;

    // The frame takes ownership of the prompts, while prompts_ keeps a raw pointer so the test can
    // read what was shown. That pointer is only valid while the returned frame lives.
    std::unique_ptr<TfFrame> makeFrame() {
        auto prompts = std::make_unique<ScriptedPrompts>();
        prompts_ = prompts.get();
        return std::make_unique<TfFrame>(dataDir_.path().toStdString(), std::move(prompts));
    }

private slots:
    // The clipboard holds only text, so the command warns once and leaves the picture, the file
    // name, the undo history and the title untouched.
    void textOnlyWarnsAndChangesNothing() {
        auto frame = makeFrame();
        frame->newPictureSequence(Image(6, 6, {1, 2, 3}), "/photos/a.png");
        frame->document().saveUndoStep();
        QGuiApplication::clipboard()->setText("just words");
        frame->NewfromClipboard1Click();
        QCOMPARE(prompts_->messages, QStringList{"Warning: Clipboard does not contain graphic objects"});
        QVERIFY(frame->document().working() == Image(6, 6, {1, 2, 3}));
        QCOMPARE(frame->document().currentFileName(), std::string("/photos/a.png"));
        QVERIFY(frame->document().canUndo());
        QCOMPARE(frame->windowTitle(), QString("Quillmount 1.1.1 - [/photos/a.png]"));
    }

    // The warning is a plain box: its title, the text, OK and no icon.
    void warningBoxHasNoIcon() {
        QMessageBox::Icon icon = QMessageBox::Warning;
        QString title;
        // warning() blocks in a modal box, so a zero-delay timer runs from its event loop to
        // inspect the box and close it. icon starts as Warning, so if no box is found the NoIcon
        // check fails.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            icon = box->icon();
            title = box->windowTitle();
            box->accept();
        });
        Prompts().warning(nullptr, "Warning", "Clipboard does not contain graphic objects");
        QCOMPARE(icon, QMessageBox::NoIcon);
        QCOMPARE(title, QString("Warning"));
    }

    void pastedPictureStartsAnUntitledDocument() {
        auto frame = makeFrame();
        frame->newPictureSequence(Image(6, 6, {1, 2, 3}), "/photos/a.png");
        frame->document().saveUndoStep();
        const Image picture = gradient(13, 7, 200);
        putPictureOnClipboard(picture);
        // Pasting twice, each time after an undo step was saved, shows that every paste clears the
        // undo history, not just the first.
        for (int run = 0; run < 2; ++run) {
            frame->NewfromClipboard1Click();
            QVERIFY(frame->document().working() == picture);
            QVERIFY(frame->document().source() == picture);
            QVERIFY(!frame->document().canUndo());
            QCOMPARE(frame->windowTitle(), QString("Quillmount 1.1.1 - [Untitled]"));
            frame->document().saveUndoStep();
        }
        QVERIFY(prompts_->messages.isEmpty());
        // Only read: the clipboard still offers the picture.
        QVERIFY(pictureFromClipboard() == picture);
    }

    // The copy is made into each format only when asked; each one, as
    // another program would take it, gives the picture back.
    void copiedPictureIsOfferedInEveryFormat() {
        const Image picture = gradient(9, 5, 77);
        putPictureOnClipboard(picture);
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data->hasFormat(kPictureMimeType));
        QVERIFY(data->hasFormat("image/png"));
        QVERIFY(data->hasImage());
        QVERIFY(fromQImage(QImage::fromData(data->data("image/png"), "PNG")) == picture);
        QVERIFY(fromQImage(qvariant_cast<QImage>(data->imageData())) == picture);
        // A new QMimeData that carries only the program's own type checks that this format alone
        // gives the picture back. The clipboard takes ownership of the object.
        auto* own = new QMimeData;
        own->setData(kPictureMimeType, data->data(kPictureMimeType));
        QGuiApplication::clipboard()->setMimeData(own);
        QVERIFY(pictureFromClipboard() == picture);
    }

    void pasteTakesTheFirstUsableFormat_data() {
        QTest::addColumn<QByteArray>("own");
        QTest::addColumn<QByteArray>("pngData");
        QTest::addColumn<bool>("plainImage");
        QTest::addColumn<int>("expectedBlue");  // -1: no picture
        // The expected results require these bytes to give a 2 x 1 picture whose second pixel has
        // blue 0x10. Each source uses its own blue (0x10, 0x20, 0x30), so the result shows which
        // format was read.
        const QByteArray ownPicture = [] {
            QByteArray bytes("\x02\0\0\0\x01\0\0\0", 8);
            return bytes + QByteArray("\x01\x02\x10\x03\x04\x10", 6);
        }();
        const QByteArray pngPicture = png(gradient(2, 1, 0x20));
        QTest::newRow("own before PNG and image") << ownPicture << pngPicture << true << 0x10;
        QTest::newRow("PNG before image") << QByteArray() << pngPicture << true << 0x20;
        QTest::newRow("plain image") << QByteArray() << QByteArray() << true << 0x30;
        // Cut to 12 bytes, the own data is short of pixels, so the reader falls back to the PNG
        // (0x20). No plain image is offered in this row.
        QTest::newRow("own format short of pixels") << ownPicture.left(12) << pngPicture << false << 0x20;
        // The own data claims a size its bytes cannot hold and there is no PNG, so the reader ends
        // at the plain image (0x30).
        QTest::newRow("own format claiming a huge size")
            << QByteArray("\xff\xff\xff\x7f\x01\0\0\0", 8) + "abc" << QByteArray() << true << 0x30;
        QTest::newRow("broken PNG only") << QByteArray() << QByteArray("\x89PNG garbage") << false << -1;
    }
    void pasteTakesTheFirstUsableFormat() {
        QFETCH(QByteArray, own);
        QFETCH(QByteArray, pngData);
        QFETCH(bool, plainImage);
        QFETCH(int, expectedBlue);
        auto* data = new QMimeData;
        if (!own.isEmpty()) data->setData(kPictureMimeType, own);
        if (!pngData.isEmpty()) data->setData("image/png", pngData);
        if (plainImage) data->setImageData(toQImage(gradient(2, 1, 0x30)));
        QGuiApplication::clipboard()->setMimeData(data);
        const auto picture = pictureFromClipboard();
        // A negative expected blue marks the row where nothing usable is offered, so the reader
        // must return no picture.
        if (expectedBlue < 0) {
            QVERIFY(!picture);
            return;
        }
        QVERIFY(picture);
        QCOMPARE(picture->width(), 2);
        QCOMPARE(picture->height(), 1);
        QCOMPARE(int(picture->at(1, 0).b), expectedBlue);
    }

    // A broken PNG is offered on its own: the command reports exactly one message and no document
    // gets loaded.
    void unreadablePictureIsReportedAndChangesNothing() {
        auto frame = makeFrame();
        auto* data = new QMimeData;
        data->setData("image/png", "\x89PNG garbage");
        QGuiApplication::clipboard()->setMimeData(data);
        frame->NewfromClipboard1Click();
        QCOMPARE(prompts_->messages.size(), 1);
        QVERIFY(!frame->document().imageLoaded());
    }
};

}  // namespace qm

QTEST_MAIN(qm::ClipboardTest)
#include "clipboard_test.moc"
