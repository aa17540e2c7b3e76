/*
 * Drives the frame page of the main window through its widgets, over a temporary data folder of
 * small generated patterns. Each test builds a fresh Window, which writes the pattern files,
 * points the user's data home into the temporary folder and constructs the window on the Frame
 * page. The test then sets controls and clicks Apply or other commands. It checks the document's
 * size, the undo state, the preview in the picture view and the errors the scripted prompts
 * collected. A working width that is unchanged after Apply shows that a failure left the picture
 * alone.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <fstream>

#include "app/main_window.h"
#include "app/picture_view.h"
#include "codecs/registry.h"
#include "frame/frame_page.h"
#include "mask/mask_page.h"
#include "tests/support/scripted_prompts.h"
#include "widgets/thumbnail_strip.h"

using qm::testing::ScriptedPrompts;

namespace qm {

namespace {

// Builds a length-by-thickness picture whose pixels carry their own x in red, y in green and the
// tone in blue, so each pattern file differs. Its height is the thickness the page reads into the
// boxes, as a-pine (40 x 12) giving "12/12" shows.
Image striped(int length, int thickness, std::uint8_t tone) {
    Image p(length, thickness);
    for (int y = 0; y < thickness; ++y)
        for (int x = 0; x < length; ++x) p.at(x, y) = {std::uint8_t(x), std::uint8_t(y), tone};
    return p;
}

// A data folder with two wood patterns, one gold pattern and an empty user
// folder, and a window over it showing the Frame page.
struct Window {
    // Declared before data, so the temporary folder exists when data is built from its path.
    // Members are destroyed in reverse, so the frame goes before the folder is removed.
    QTemporaryDir folder;
    std::filesystem::path data = std::filesystem::path(folder.path().toStdString()) / "data";
    // Handed to the frame at construction inside a unique_ptr. The raw pointer is kept here so
    // tests can queue file-dialog answers and read the collected errors, and it is only usable
    // while frame lives.
    ScriptedPrompts* prompts = new ScriptedPrompts;
    std::unique_ptr<TfFrame> frame;

    Window() {
        // The user's own patterns live here, not in the home of whoever runs the tests.
        qputenv("XDG_DATA_HOME", QByteArray(folder.path().toUtf8() + "/home"));
        // Written as b-oak then a-pine, yet the page lists a-pine first, so the list order comes
        // from the names.
        writePattern("wood/b-oak.png", striped(60, 20, 1));
        writePattern("wood/a-pine.png", striped(40, 12, 2));
        writePattern("gold/gilt.png", striped(50, 30, 3));
        std::filesystem::create_directories(data / "frame/user");
        // Built after the environment variable and the files are in place, since the first test
        // checks the listed patterns straight after construction.
        frame = std::make_unique<TfFrame>(data, std::unique_ptr<Prompts>(prompts));
        // Starts on the Frame page so Apply acts on its controls; the mask test switches away from
        // it.
        frame->PageControl1->setCurrentWidget(frame->FrameSheet);
    }
    std::filesystem::path writePattern(const std::string& name, const Image& pattern) {
        const auto path = data / "frame" / name;
        std::filesystem::create_directories(path.parent_path());
        codecs::writeImage(pattern, path);
        return path;
    }
    FramePage& page() { return *frame->FrameSheet; }
    // Starts a new picture sequence with a flat grey picture. Tests compare the working width
    // against this size to see whether Apply changed anything.
    void loadPicture(int width, int height) {
        frame->newPictureSequence(Image(width, height, {9, 9, 9}), "photo.png");
    }
    void chooseStyle(const QString& caption) { page().FrameComboBox->setCurrentText(caption); }
    // Reads the OriginalWidth and CustomWidth boxes as one string, e.g. "12/33" after typing 33
    // into the custom box.
    QString boxes() { return page().OriginalWidth->text() + "/" + page().CustomWidth->text(); }
};

}  // namespace

class FramePageTest : public QObject {
    Q_OBJECT
private slots:
    void startsOnWoodShowingTheFirstPatternsThickness() {
        Window w;
        QCOMPARE(w.page().FrameComboBox->currentText(), QString("Wood"));
        QCOMPARE(w.page().FrameComboBox->count(), 10);
        QCOMPARE(w.page().FrameMView->count(), 2);
        QCOMPARE(w.page().FramePatternFiles.front().filename().string(), std::string("a-pine.png"));
        QCOMPARE(w.page().FrameMView->selectedIndex(), 0);
        // Both boxes take a-pine's thickness, its height of 12.
        QCOMPARE(w.boxes(), QString("12/12"));
        QVERIFY(w.page().RadioButton4->isChecked());
        QVERIFY(w.page().RadioButton1->isChecked());
        QVERIFY(w.page().RadioButtonFrameInsideImage->isChecked());
        QVERIFY(!w.page().CheckBox1->isChecked());
    }

    void styleChangeKeepsTheBoxesUntilAThumbnailIsClicked() {
        Window w;
        w.page().CustomWidth->setText("33");
        // Switching style reloads the thumbnails and selects the first one, but both boxes keep
        // their values; only clicking a thumbnail reads its thickness.
        w.chooseStyle("Gold");
        QCOMPARE(w.page().FrameMView->count(), 1);
        QCOMPARE(w.page().FrameMView->selectedIndex(), 0);
        QCOMPARE(w.boxes(), QString("12/33"));
        // The window must be shown and exposed before a mouse click on the thumbnail viewport is
        // delivered.
        w.frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.frame.get()));
        QTest::mouseClick(w.page().FrameMView->viewport(), Qt::LeftButton, {},
                          w.page().FrameMView->entryRect(0).center());
        // gilt is 50 x 30, so both boxes become 30 and the typed 33 is replaced.
        QCOMPARE(w.boxes(), QString("30/30"));
    }

    void applyFramesOutsideAsOneUndoableStep() {
        Window w;
        w.loadPicture(200, 150);
        // Index 1 is b-oak because the list is sorted by name.
        w.page().FrameMView->setSelectedIndex(1);  // b-oak, 60 x 20
        w.page().RadioButtonFrameOutsideImage->setChecked(true);
        w.frame->btnApply->click();
        // Outside the picture, the frame adds its thickness on each side: 200 + 2 * 20 = 240 and
        // 150 + 2 * 20 = 190.
        QCOMPARE(w.frame->document().working().width(), 240);
        QCOMPARE(w.frame->document().working().height(), 190);
        QCOMPARE(w.frame->statusPanels[1]->text(), QString("240x190"));
        QVERIFY(w.frame->btnUndo->isEnabled());
        QVERIFY(w.prompts->errors.isEmpty());
        // One undo brings the width back to 200, so the whole frame was a single step.
        w.frame->UndoMenuClick();
        QCOMPARE(w.frame->document().working().width(), 200);
    }

    void customThicknessAndHalfTurnReachTheBuilder() {
        Window w;
        w.loadPicture(100, 80);
        w.page().RadioButton2->setChecked(true);
        w.page().CustomWidth->setText("-30");
        w.page().CheckBox1->setChecked(true);
        w.page().RadioButtonFrameOutsideImage->setChecked(true);
        w.frame->btnApply->click();
        // The expected 160 is 100 plus 30 on each side, the size typed here as -30.
        QCOMPARE(w.frame->document().working().width(), 160);
    }

    void missingUserFileShowsTheMessageAndKeepsThePicture() {
        Window w;
        w.loadPicture(50, 40);
        w.page().RadioButton3->setChecked(true);
        // An empty path and a path to nowhere must both give the missing-file message, with the
        // path inserted as it was typed.
        for (const QString& path : {QString(), QString("/no/such/frame.png")}) {
            w.page().BackFileName->setText(path);
            w.frame->btnApply->click();
            // takeFirst empties the list, so each round expects exactly its own message.
            QCOMPARE(w.prompts->errors.size(), 1);
            QCOMPARE(w.prompts->errors.takeFirst(), "The file: " + path + "\ndoes not exist.");
            QCOMPARE(w.frame->document().working().width(), 50);
            QVERIFY(w.frame->document().canUndo());
        }
    }

    void patternThatDoesNotDecodeIsNamed() {
        Window w;
        const auto broken = w.data / "frame/user/broken.png";
        // Text saved under a .png name in the shipped user folder, so it is listed but cannot be
        // decoded.
        std::ofstream(broken) << "not a picture";
        w.chooseStyle("User defined");
        w.loadPicture(50, 40);
        w.frame->btnApply->click();
        QCOMPARE(w.prompts->errors.size(), 1);
        // Only the start of the message is compared; the decoder's reason after it is not.
        QVERIFY(w.prompts->errors[0].startsWith(
            QString::fromStdString("The file: " + broken.string() + "\ncould not be read as a picture")));
        QCOMPARE(w.frame->document().working().width(), 50);
    }

    void userDefinedListsTheUsersOwnPatternsAmongTheShippedOnes() {
        Window w;
        codecs::writeImage(striped(30, 8, 4), w.data / "frame/user/oak10.png");
        const auto own = std::filesystem::path(w.folder.path().toStdString()) / "home/quillmount/frame/user";
        std::filesystem::create_directories(own);
        codecs::writeImage(striped(30, 6, 5), own / "Oak2.png");
        std::ofstream(own / "notes.txt") << "not a pattern";
        w.chooseStyle("User defined");
        // The order follows the file names, not the folders: the shipped user folder comes first
        // in the folder list, yet the user's Oak2 is expected before oak10.
        QCOMPARE(w.page().FramePatternFiles, (std::vector{own / "Oak2.png", w.data / "frame/user/oak10.png"}));
        // Only the two .png files are listed; notes.txt is left out.
        QCOMPARE(w.page().FrameMView->count(), 2);
    }

    void emptyStyleOrVanishedPatternStopsSilently() {
        Window w;
        w.loadPicture(50, 40);
        w.chooseStyle("User defined");
        // The user folder is empty here, so the style has no thumbnails and Apply has nothing to
        // build.
        QCOMPARE(w.page().FrameMView->count(), 0);
        w.frame->btnApply->click();
        w.chooseStyle("Gold");
        // gilt is removed after the style has listed it, so Apply meets a listed pattern that no
        // longer exists. As with a vanished collection entry, no message is raised.
        std::filesystem::remove(w.data / "frame/gold/gilt.png");
        w.frame->btnApply->click();
        QVERIFY(w.prompts->errors.isEmpty());
        QCOMPARE(w.frame->document().working().width(), 50);
        QVERIFY(w.frame->document().canUndo());  // the step taken before the stop
    }

    void maskPageWithoutMaskChangesNothing() {
        Window w;
        w.loadPicture(50, 40);
        // The Mask page is current but no mask file has been chosen, so Apply changes nothing and
        // reports nothing.
        w.frame->PageControl1->setCurrentWidget(w.frame->MaskSheet);
        w.frame->btnApply->click();
        QCOMPARE(w.frame->document().working().width(), 50);
        QVERIFY(w.prompts->errors.isEmpty());
    }

    void pickingAFileFillsTheBoxesButKeepsTheSource() {
        Window w;
        const auto file = w.writePattern("elsewhere.png", striped(100, 24, 4));
        // Answer queued for the next open-file dialog. The second click finds the queue empty,
        // which acts as a cancel.
        w.prompts->openAnswers.push_back(QString::fromStdString(file.string()));
        w.page().btBackFileName->click();
        QCOMPARE(w.page().BackFileName->text().toStdString(), file.string());
        QCOMPARE(w.page().BackFileName->toolTip().toStdString(), file.string());
        // elsewhere.png is 100 x 24, so both boxes show 24. Picking a file reads its thickness but
        // does not change which source is selected.
        QCOMPARE(w.boxes(), QString("24/24"));
        QVERIFY(w.page().RadioButton4->isChecked());
        // The filter offered by the dialog must include PNG files.
        QVERIFY(w.prompts->openFilters.front().contains("*.png"));

        w.page().BackFileName->setText("typed.png");
        w.page().btBackFileName->click();  // cancelled
        QCOMPARE(w.page().BackFileName->text(), QString("typed.png"));
    }

    // Every choice shows the frame in the view, marked as a preview, while
    // the picture, its undo step and its size stay as they were; any command
    // ends the preview, and Apply builds at full size.
    void choicesPreviewUntilACommandAndApplyBuildsInFull() {
        Window w;
        w.frame->resize(900, 700);
        w.frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.frame.get()));
        w.loadPicture(400, 300);
        // There is no preview until a choice is changed.
        QVERIFY(!w.frame->ImageView->showingPreview());
        w.page().RadioButtonPercent->setChecked(true);
        QVERIFY(w.frame->ImageView->showingPreview());
        w.page().RadioButtonFrameOutsideImage->setChecked(true);
        const QImage preview = w.frame->ImageView->preview();
        QCOMPARE(preview.size(), QSize(424, 324));  // fits the view: 4% of 300 = 12 each side
        QCOMPARE(w.frame->document().working().width(), 400);
        // The preview leaves the document 400 wide and adds no undo step.
        QVERIFY(!w.frame->btnUndo->isEnabled());
        // Any command, here zooming in, ends the preview.
        w.frame->ZoomIn->trigger();
        QVERIFY(!w.frame->ImageView->showingPreview());

        w.page().PercentWidth->setValue(5);
        w.page().CheckBoxFitRepeats->setChecked(true);
        QVERIFY(w.frame->ImageView->showingPreview());
        w.frame->btnApply->click();
        // Apply ends the preview and builds the frame on the full-size picture.
        QVERIFY(!w.frame->ImageView->showingPreview());
        QCOMPARE(w.frame->document().working().width(), 430);  // 5% of 300 = 15 each side
        QCOMPARE(w.frame->document().working().height(), 330);
        // The stored preview image is dropped after Apply, not only hidden.
        QCOMPARE(w.frame->ImageView->preview().isNull(), true);
    }
};

}  // namespace qm

QTEST_MAIN(qm::FramePageTest)
#include "frame_page_test.moc"
