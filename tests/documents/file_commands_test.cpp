/*
 * Exercises the main window's Open, Save and Save as commands against real files in a temporary
 * folder. Scripted prompts stand in for file dialogs, confirmations and error boxes. The Window
 * helper owns the folder, the prompts and the frame. Tests queue answers in the prompts before
 * triggering a command, then check the files on disk, the document's name, the window title and
 * the recorded errors and questions. Cases cover the .bak backup, Save as naming and the replace
 * question, unreadable input, failed writes, formats with no writer, camera metadata and
 * multi-frame files.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "app/main_window.h"
#include "codecs/registry.h"
#include "tests/support/scripted_prompts.h"

using qm::testing::ScriptedPrompts;

namespace qm {

namespace {

Image filled(int width, int height, Rgb colour) { return Image(width, height, colour); }

// Gives an empty array when the file cannot be opened, so a missing backup compares unequal to the
// non-empty original bytes.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Members are built in declaration order. The folder comes first so the frame can use its path.
// The frame takes ownership of prompts, and the raw pointer stays usable for as long as the frame
// lives.
struct Window {
    QTemporaryDir folder;
    ScriptedPrompts* prompts = new ScriptedPrompts;
    TfFrame frame{std::filesystem::path(folder.path().toStdString()) / "data", std::unique_ptr<Prompts>(prompts)};

    QString path(const QString& name) const { return folder.filePath(name); }
    QString write(const QString& name, const Image& picture) {
        codecs::writeImage(picture, path(name).toStdString());
        return path(name);
    }
    // Queues the answer the open dialog will give, then triggers Open, so the file is chosen
    // through the prompts and not through a real dialog.
    void open(const QString& file) {
        prompts->openAnswers.push_back(file);
        frame.Open1->trigger();
    }
    // Saves an undo step before replacing the picture, as an editing command would. It then
    // refreshes the controls so Undo and the title reflect the change.
    void edit(Image picture) {
        frame.document().saveUndoStep();
        frame.document().setWorking(std::move(picture));
        frame.UpdateControls();
    }
    Image reread(const QString& file) const { return codecs::readImage(file.toStdString()); }
    QString name() const { return QString::fromStdString(frame.document().currentFileName()); }
};

}  // namespace

class FileCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void saveTwiceKeepsTheFirstBackup() {
        Window w;
        const QString beach = w.write("beach.png", filled(8, 6, {1, 2, 3}));
        const QByteArray original = contents(beach);
        w.open(beach);
        const QString caption = w.frame.windowTitle();
        w.edit(filled(5, 5, {200, 0, 0}));
        w.frame.btnSave->click();
        QVERIFY2(w.prompts->errors.isEmpty(), qPrintable(w.prompts->errors.join('\n')));
        // The first save copies the file as it was on disk to beach.bak before writing the new
        // picture.
        QCOMPARE(contents(w.path("beach.bak")), original);
        QCOMPARE(w.reread(beach), filled(5, 5, {200, 0, 0}));

        w.edit(filled(4, 4, {0, 200, 0}));
        w.frame.Save1->trigger();
        // A second save leaves the backup alone, so beach.bak still holds the bytes from before
        // any edit.
        QCOMPARE(contents(w.path("beach.bak")), original);
        QCOMPARE(w.reread(beach), filled(4, 4, {0, 200, 0}));
        QCOMPARE(w.frame.windowTitle(), caption);
        QVERIFY(w.prompts->proposedNames.isEmpty());
        // Nothing but the file and its backup is left in the folder.
        QCOMPARE(QDir(w.folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    // beach.jpg and beach.png share the backup name beach.bak. The first save, of the unedited
    // JPEG, creates it. The later save of the PNG keeps the JPEG's bytes in it.
    void filesSharingABackupNameKeepTheFirstOnly() {
        Window w;
        const QString jpeg = w.write("beach.jpg", filled(8, 8, {90, 90, 90}));
        const QString png = w.write("beach.png", filled(8, 8, {10, 10, 10}));
        const QByteArray jpegBytes = contents(jpeg);
        w.open(jpeg);
        w.frame.btnSave->click();
        w.open(png);
        w.edit(filled(3, 3, {7, 7, 7}));
        w.frame.btnSave->click();
        QVERIFY(w.prompts->errors.isEmpty());
        QCOMPARE(contents(w.path("beach.bak")), jpegBytes);
        QCOMPARE(w.reread(png), filled(3, 3, {7, 7, 7}));
    }

    void saveAsProposesReducedNameAndCancelKeepsIt() {
        Window w;
        w.open(w.write("beach.png", filled(4, 4, {1, 1, 1})));
        const QString caption = w.frame.windowTitle();
        // No save answer is queued, so the dialog counts as cancelled. The name proposed is the
        // file's name without folder or extension, and the document keeps that bare name while the
        // title stays as it was.
        w.frame.Saveas1->trigger();  // cancelled
        QCOMPARE(w.prompts->proposedNames, QStringList({"beach"}));
        QCOMPARE(w.name(), QString("beach"));
        QCOMPARE(w.frame.windowTitle(), caption);
        QVERIFY(w.prompts->saveFilters.value(0).startsWith("JPEG Bitmap (JPG) (*.jpg);;TIFF Bitmap (TIF) (*.tif)"));
        // Save now finds no file of the bare name and asks again.
        w.frame.btnSave->click();
        // No file exists under the bare name, so Save asks for a name again, and the same name is
        // proposed a second time.
        QCOMPARE(w.prompts->proposedNames, QStringList({"beach", "beach"}));
    }

    void saveOfUntitledAsksForName() {
        Window w;
        // An untitled document has no file on disk, so Save asks for a name, and no backup is
        // made.
        w.frame.newPictureSequence(filled(4, 4, {1, 1, 1}), Document::kUntitled);
        w.prompts->saveAnswers.push_back(w.path("new.png"));
        w.frame.btnSave->click();
        QCOMPARE(w.prompts->proposedNames, QStringList({"Untitled"}));
        QCOMPARE(w.reread(w.path("new.png")), filled(4, 4, {1, 1, 1}));
        QCOMPARE(w.frame.windowTitle(), "Quillmount 1.1.1 - [" + w.path("new.png") + "]");
        QVERIFY(!QFile::exists(w.path("new.bak")));
    }

    void replaceQuestion() {
        Window w;
        w.open(w.write("a.png", filled(4, 4, {1, 1, 1})));
        const QString other = w.write("b.png", filled(2, 2, {9, 9, 9}));
        const QByteArray before = contents(other);
        w.prompts->saveAnswers.push_back(other);
        // Declining the replace question leaves the other file's bytes and the document name as
        // they were. Only one name is asked for.
        w.prompts->confirmAnswers.push_back(false);
        w.frame.Saveas1->trigger();
        QCOMPARE(w.prompts->confirmTitles, QStringList({"Confirm"}));
        QCOMPARE(w.prompts->confirmTexts, QStringList({other + " already exists.\nDo you want to replace it?"}));
        QCOMPARE(contents(other), before);
        QCOMPARE(w.name(), QString("a"));
        QCOMPARE(w.prompts->proposedNames.size(), 1);

        w.prompts->saveAnswers.push_back(other);
        w.prompts->confirmAnswers.push_back(true);
        w.frame.Saveas1->trigger();
        QCOMPARE(w.reread(other), filled(4, 4, {1, 1, 1}));
        QCOMPARE(w.name(), other);
        // Replacing an existing file through Save as makes no backup of it.
        QVERIFY(!QFile::exists(w.path("b.bak")));
    }

    void unreadableFileChangesNothing_data() {
        QTest::addColumn<QByteArray>("bytes");
        // Three rows of input that must fail to read: a PNG cut short, plain text, and an empty
        // file.
        QTest::newRow("truncated") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0", 18);
        QTest::newRow("not a picture") << QByteArray("just some words, not a picture\n");
        QTest::newRow("empty") << QByteArray();
    }
    void unreadableFileChangesNothing() {
        QFETCH(QByteArray, bytes);
        Window w;
        const QString good = w.write("good.png", filled(6, 6, {5, 5, 5}));
        w.open(good);
        w.edit(filled(3, 3, {8, 8, 8}));
        const QString caption = w.frame.windowTitle();
        const QString broken = w.path("broken.png");
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();

        w.open(broken);
        QCOMPARE(w.prompts->errors.size(), 1);
        QVERIFY2(w.prompts->errors[0].contains(broken), qPrintable(w.prompts->errors[0]));
        // The error must be more than 16 characters longer than the path, so it gives a reason as
        // well as the file name.
        QVERIFY(w.prompts->errors[0].size() > broken.size() + 16);  // and says why
        QCOMPARE(w.frame.document().working(), filled(3, 3, {8, 8, 8}));
        QCOMPARE(w.name(), good);
        QCOMPARE(w.frame.windowTitle(), caption);
        // The undo step from the earlier edit survives the failed open, and the Undo button stays
        // enabled.
        QVERIFY(w.frame.document().canUndo() && w.frame.btnUndo->isEnabled());
    }

    void failedSaveLeavesOldFileAlone() {
        Window w;
        const QString beach = w.write("beach.jpg", filled(8, 8, {100, 100, 100}));
        const QByteArray before = contents(beach);
        w.open(beach);
        // Wider than any JPEG can be: the writer refuses it.
        w.edit(filled(kMaxSide, 2, {1, 1, 1}));
        // The failed write also creates no backup, so the folder still holds only the original
        // file.
        w.frame.btnSave->click();
        QCOMPARE(w.prompts->errors.size(), 1);
        QVERIFY2(w.prompts->errors[0].contains(beach), qPrintable(w.prompts->errors[0]));
        QCOMPARE(contents(beach), before);
        QVERIFY(!QFile::exists(w.path("beach.bak")));
        QCOMPARE(QDir(w.folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    void saveIntoReadOnlyFolderSaysWhy() {
        // The super-user ignores permission bits, so the read-only folder would not make the save
        // fail.
        if (geteuid() == 0) QSKIP("permissions do not bind the super-user");
        Window w;
        const QString beach = w.write("beach.png", filled(8, 8, {1, 1, 1}));
        const QByteArray before = contents(beach);
        w.open(beach);
        w.edit(filled(2, 2, {3, 3, 3}));
        // The folder is read-only only for the save. Its mode is restored straight after, before
        // any check can return early, so QTemporaryDir can still remove it.
        chmod(w.folder.path().toUtf8().constData(), 0555);
        w.frame.btnSave->click();
        chmod(w.folder.path().toUtf8().constData(), 0755);
        QCOMPARE(w.prompts->errors.size(), 1);
        // "ermission" matches the message whether it writes "Permission" or "permission".
        QVERIFY(w.prompts->errors[0].contains("ermission"));
        QCOMPARE(contents(beach), before);
        QVERIFY(!QFile::exists(w.path("beach.bak")));
    }

    void saveAsToKindWithoutWriterWritesNothing_data() {
        QTest::addColumn<QString>("name");
        // One name per row: an unknown extension, a format the row name calls read-only, and no
        // extension at all.
        QTest::newRow("unknown extension") << "picture.xyz";
        QTest::newRow("read-only format") << "picture.wmf";
        QTest::newRow("no extension") << "picture";
    }
    void saveAsToKindWithoutWriterWritesNothing() {
        QFETCH(QString, name);
        Window w;
        w.open(w.write("a.png", filled(4, 4, {1, 1, 1})));
        w.prompts->saveAnswers.push_back(w.path(name));
        w.frame.Saveas1->trigger();
        QCOMPARE(w.prompts->errors.size(), 1);
        QVERIFY2(w.prompts->errors[0].contains(w.path(name)), qPrintable(w.prompts->errors[0]));
        QVERIFY(!QFile::exists(w.path(name)));
        QCOMPARE(w.name(), QString("a"));
        // Each name is refused with one error that names the path. Nothing is written, and no
        // replace question is asked.
        QVERIFY(w.prompts->confirmTexts.isEmpty());
    }

    // A camera photograph keeps what the camera wrote through Save and Save
    // as, stored upright and saying so; the save options can leave it out.
    void photographKeepsItsMetadata() {
        Window w;
        const QString camera = w.path("camera.jpg");
        QVERIFY(QFile::copy(QString(QUILLMOUNT_TEST_DATA) + "/photos/camera.jpg", camera));
        w.open(camera);
        QCOMPARE(w.frame.document().working().width(), 32);  // stored on its side, shown upright
        // Returns the EXIF orientation of the file as written (0 when it has no EXIF) and whether
        // the camera's marker string is still in its EXIF bytes.
        const auto make = [&](const QString& file) {
            const codecs::Picture picture = codecs::readPicture(file.toStdString());
            return std::pair(picture.metadata.exif.empty() ? 0 : codecs::exifOrientation(picture.metadata),
                             QByteArray(reinterpret_cast<const char*>(picture.metadata.exif.data()),
                                        qsizetype(picture.metadata.exif.size()))
                                 .contains("Quillcam"));
        };
        w.frame.Save1->trigger();
        QVERIFY2(w.prompts->errors.isEmpty(), qPrintable(w.prompts->errors.join('\n')));
        // After Save, the orientation is 1 and the marker is kept. The pixels were stored upright,
        // so rereading gives the upright width of 32.
        QCOMPARE(make(camera), std::pair(1, true));
        QCOMPARE(w.reread(camera).width(), 32);

        w.prompts->saveAnswers << w.path("copy.png");
        w.frame.Saveas1->trigger();
        QCOMPARE(make(w.path("copy.png")), std::pair(1, true));

        // Setting the context's metadata filter to Nothing makes later saves drop the EXIF, so
        // both the orientation and the marker are gone.
        w.frame.context().saveOptions().metadata = codecs::MetadataFilter::Nothing;
        w.prompts->saveAnswers << w.path("bare.png");
        w.frame.Saveas1->trigger();
        QCOMPARE(make(w.path("bare.png")), std::pair(0, false));

        w.frame.newPictureSequence(filled(4, 4, {}), Document::kUntitled);
        // A new picture starts with empty metadata and carries nothing over from the photograph.
        QVERIFY(w.frame.document().metadata().empty());
    }

    // The first file of several frames tells which one is used; later ones
    // do not ask again.
    void severalFramesAreMentionedOnce() {
        Window w;
        const QString gif = w.path("three.gif");
        QVERIFY(QFile::copy(QString(QUILLMOUNT_TEST_DATA) + "/photos/three-frames.gif", gif));
        w.open(gif);
        // Opening the same multi-frame file a second time adds no second message, and the first
        // frame is still the one used.
        QCOMPARE(w.prompts->errors, QStringList{gif + ": uses the first of 3 frames"});
        w.open(gif);
        QCOMPARE(w.prompts->errors.size(), 1);
        QCOMPARE(w.frame.document().working().width(), 32);
    }
};

}  // namespace qm

QTEST_MAIN(qm::FileCommandsTest)
#include "file_commands_test.moc"
