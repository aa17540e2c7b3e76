// A file named on the command line or dropped on the window opens as Open
// opens a chosen file.
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <fstream>

#include "app/file_drop.h"
#include "app/main_window.h"
#include "app/picture_view.h"
#include "codecs/registry.h"
#include "tests/support/scripted_prompts.h"

namespace qm {

class FileDropTest : public QObject {
    Q_OBJECT
private slots:
    // Expects draggedFile to accept only one local-file URL. Two files, a non-file URL or plain
    // text alone give no file.
    void takesOneLocalFileOnly() {
        const auto carried = [](const QList<QUrl>& urls, const QString& text = {}) {
            QMimeData data;
            if (!urls.isEmpty()) data.setUrls(urls);
            if (!text.isEmpty()) data.setText(text);
            return draggedFile(data);
        };
        // A local path containing a space comes back exactly as it went in.
        QCOMPARE(carried({QUrl::fromLocalFile("/photos/beach 1.jpg")}), std::optional<QString>("/photos/beach 1.jpg"));
        QCOMPARE(carried({QUrl::fromLocalFile("/a.jpg"), QUrl::fromLocalFile("/b.jpg")}), std::nullopt);
        QCOMPARE(carried({QUrl("https://quillmount.example/a.jpg")}), std::nullopt);
        QCOMPARE(carried({}, "/photos/beach.jpg"), std::nullopt);
    }

    void droppedFileOpensAndAnUnreadableOneIsReported() {
        QTemporaryDir folder;
        // The "broken" file has a picture extension but holds text, so it can only fail at
        // decoding.
        const QString photo = folder.filePath("beach.png"), broken = folder.filePath("broken.png");
        codecs::writeImage(Image(5, 3, Rgb{1, 2, 3}), photo.toStdString());
        std::ofstream(broken.toStdString()) << "not a picture";
        auto* prompts = new testing::ScriptedPrompts;
        // The window owns the prompts through the unique_ptr; the raw pointer is kept only to read
        // back the recorded error texts.
        TfFrame window(folder.filePath("data").toStdString(), std::unique_ptr<Prompts>(prompts));

        // Dropped on the picture area, which hands it on to the window.
        const auto drop = [&](const QString& path) {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(path)});
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(window.ImageView, &enter);
            QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(window.ImageView, &dropped);
            // A drop counts only if the picture area accepted both the enter event and the drop
            // event.
            return enter.isAccepted() && dropped.isAccepted();
        };
        QVERIFY(drop(photo));
        // QTRY_COMPARE polls until the check passes or a timeout ends it, so the open may finish
        // after the event returns.
        QTRY_COMPARE(window.document().working().width(), 5);
        QCOMPARE(window.windowTitle(), "Quillmount 1.1.1 - [" + photo + "]");
        QVERIFY(window.btnSave->isEnabled());
        QVERIFY(prompts->errors.isEmpty());

        // As Open does: the error box names the file, the picture stays.
        QVERIFY(drop(broken));
        QTRY_COMPARE(prompts->errors.size(), 1);
        QVERIFY2(prompts->errors[0].startsWith("Could not open " + broken + ": "), qPrintable(prompts->errors[0]));
        QCOMPARE(window.windowTitle(), "Quillmount 1.1.1 - [" + photo + "]");
        QCOMPARE(window.document().working().width(), 5);

        // Opening a missing file by path must report the same kind of error as a broken drop, and
        // the count of two errors confirms it.
        window.openDocument(folder.filePath("missing.jpg"));  // the command line's way in
        QCOMPARE(prompts->errors.size(), 2);
        QVERIFY(prompts->errors[1].startsWith("Could not open " + folder.filePath("missing.jpg") + ": "));
    }
};

}  // namespace qm

QTEST_MAIN(qm::FileDropTest)
#include "file_drop_test.moc"
