/*
 * Drives the mask page through its public widgets and slots, against a fresh data folder for each
 * test. init builds that folder inside a temporary directory. The helpers fill mask/<style> and
 * textures with one-byte files or single-grey pictures. Each test either builds a bare MaskPage or
 * opens a full TfFrame with scripted prompts. Results are read back through MaskFiles, the
 * thumbnail strips and maskOptions; the Apply tests check the document's working picture, its undo
 * state and the error texts the prompts collected.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

#include "app/main_window.h"
#include "app/picture_view.h"
#include "codecs/registry.h"
#include "mask/mask_page.h"
#include "tests/support/scripted_prompts.h"
#include "widgets/color_button.h"
#include "widgets/thumbnail_strip.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

// Writes a single byte, so the file exists under its name but is no decodable picture; the listing
// tests need only the names, and one Apply test needs exactly such a broken file.
void touch(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path).put('x');
}

// Encodes a real picture of one grey level through the codec registry, for tests where the mask
// must actually be read.
void writeGrey(const fs::path& path, int width, int height, std::uint8_t level) {
    fs::create_directories(path.parent_path());
    codecs::writeImage(Image(width, height, {level, level, level}), path);
}

// Keeps only the file names, so expected lists do not depend on the temporary directory's path.
std::vector<std::string> names(const std::vector<fs::path>& files) {
    std::vector<std::string> out;
    for (const auto& f : files) out.push_back(f.filename().string());
    return out;
}

}  // namespace

class MaskPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> temp_;
    // Root handed to MaskPage and TfFrame; init points it at <temp>/data before each test, so
    // files from one test never reach the next.
    fs::path data_;

    // A frame together with a pointer to the scripted prompts it was given, through which tests
    // queue dialog answers and read reported errors.
    struct Window {
        testing::ScriptedPrompts* prompts;
        std::unique_ptr<TfFrame> frame;
        MaskPage& page() { return *frame->MaskSheet; }
    };
    // raw is taken before the unique_ptr is moved into the frame, since prompts is empty after the
    // move; the mask sheet is made the current page before any test presses Apply.
    Window openWindow() {
        auto prompts = std::make_unique<testing::ScriptedPrompts>();
        auto* raw = prompts.get();
        auto frame = std::make_unique<TfFrame>(data_, std::move(prompts));
        frame->PageControl1->setCurrentWidget(frame->MaskSheet);
        return {raw, std::move(frame)};
    }

private slots:
    // Qt Test calls init before every test function; reassigning temp_ destroys the previous
    // QTemporaryDir, which removes its folder by default.
    void init() {
        temp_ = std::make_unique<QTemporaryDir>();
        data_ = fs::path(temp_->path().toStdString()) / "data";
        fs::create_directories(data_);
    }

    // Of the seven files and one folder, the expected list leaves out square.jpeg, square.tif, the
    // dot-file .y.png and the folder named x.png. b2.gif comes before b10.png by number rather
    // than by character, and SQUARE.JPG sorts after b10.png although capitals precede small
    // letters in byte order, so the order also ignores case.
    void listsOnlyPlainPicturesInNaturalOrder() {
        const fs::path rect = data_ / "mask" / "rect";
        for (const char* name : {"SQUARE.JPG", "b10.png", "b2.gif", "a.bmp", "square.jpeg", "square.tif", ".y.png"})
            touch(rect / name);
        fs::create_directories(rect / "x.png");
        MaskPage page(data_);
        page.MaskComboBoxChange();
        QCOMPARE(names(page.MaskFiles), (std::vector<std::string>{"a.bmp", "b2.gif", "b10.png", "SQUARE.JPG"}));
        QCOMPARE(page.MaskMView->count(), 4);
        QCOMPARE(page.MaskMView->fileName(3), rect / "SQUARE.JPG");
        QCOMPARE(page.MaskMView->selectedIndex(), 0);
    }

    void switchingStyleBackSelectsTheFirstMaskAgain() {
        for (const char* name : {"r1.png", "r2.png", "r3.png"}) touch(data_ / "mask" / "rect" / name);
        touch(data_ / "mask" / "oval" / "o1.png");
        MaskPage page(data_);
        page.MaskComboBoxChange();
        // Index 2 is r3.png, the last of the three rect masks.
        page.MaskMView->setSelectedIndex(2);
        QCOMPARE(page.selectedMaskFile(), data_ / "mask" / "rect" / "r3.png");
        // Changing the combo index on its own reloads the list from the oval folder, without a
        // call to MaskComboBoxChange.
        page.MaskComboBox->setCurrentIndex(1);
        QCOMPARE(names(page.MaskFiles), (std::vector<std::string>{"o1.png"}));
        // Back on the rect style, the earlier choice of r3.png is not kept: the selection restarts
        // at r1.png.
        page.MaskComboBox->setCurrentIndex(0);
        QCOMPARE(page.MaskFiles.size(), std::size_t(3));
        QCOMPARE(page.selectedMaskFile(), data_ / "mask" / "rect" / "r1.png");
    }

    // Neither a mask nor a textures folder exists, so both loads find nothing; selectedMaskFile
    // and the texture option then test false and hold no path.
    void missingFoldersGiveEmptyStripsAndNoSelection() {
        MaskPage page(data_);
        page.MaskComboBoxChange();
        page.LoadTextureCollection();
        QCOMPARE(page.MaskMView->count(), 0);
        QVERIFY(!page.selectedMaskFile());
        QCOMPARE(page.TextureMView->count(), 0);
        QVERIFY(!page.maskOptions().texture);
    }

    // The first texture is selected as soon as the collection loads, and maskOptions follows the
    // strip's selection as it changes.
    void texturesAreListedAndTheSelectedOneIsRead() {
        for (const char* name : {"t1.png", "t2.png"}) touch(data_ / "textures" / name);
        MaskPage page(data_);
        page.LoadTextureCollection();
        QCOMPARE(page.TextureMView->count(), 2);
        QCOMPARE(page.maskOptions().texture, data_ / "textures" / "t1.png");
        page.TextureMView->setSelectedIndex(1);
        QCOMPARE(page.maskOptions().texture, data_ / "textures" / "t2.png");
    }

    void initialStateReadsAsTheBuildDefaults() {
        MaskPage page(data_);
        const MaskOptions o = page.maskOptions();
        const MaskOptions defaults;
        QCOMPARE(o.opacity, defaults.opacity);
        QCOMPARE(o.invertMask, defaults.invertMask);
        QVERIFY(o.background == MaskBackground::Gradient);
        QVERIFY(o.gradient == GradientDirection::Vertical);
        QCOMPARE(o.startColor, ColorChoice::of({255, 255, 255}));
        QVERIFY(o.endColor.automatic && o.backColor.automatic);
        QCOMPARE(o.backgroundFile, std::string());

        // Each widget feeds one option: TrackBar6 feeds opacity, CheckBox2 invertMask, the
        // Back_Color tab of PageControl2 a colour background, GradientComboBox index 1 the
        // horizontal direction, and BackColor backColor.
        page.TrackBar6->setValue(37);
        page.CheckBox2->setChecked(true);
        page.PageControl2->setCurrentWidget(page.Back_Color);
        page.GradientComboBox->setCurrentIndex(1);
        page.BackColor->setChoice(ColorChoice::of({1, 2, 3}));
        const MaskOptions changed = page.maskOptions();
        QCOMPARE(changed.opacity, 37);
        QVERIFY(changed.invertMask);
        QVERIFY(changed.background == MaskBackground::Color);
        QVERIFY(changed.gradient == GradientDirection::Horizontal);
        QCOMPARE(changed.backColor, ColorChoice::of({1, 2, 3}));
    }

    void backgroundFileButtonSetsPathAndHintAndCancelKeepsThem() {
        Window w = openWindow();
        // Each click consumes one answer: first a path, then an empty string, which the page
        // treats as a cancelled dialog and so keeps the earlier path.
        w.prompts->openAnswers = {QString("/pictures/sky.png"), QString()};
        w.page().btBackFileName2Click();
        QCOMPARE(w.page().BackFileName2->text(), QString("/pictures/sky.png"));
        QCOMPARE(w.page().BackFileName2->toolTip(), QString("/pictures/sky.png"));
        w.page().btBackFileName2Click();
        QCOMPARE(w.page().BackFileName2->text(), QString("/pictures/sky.png"));
        // Two recorded filters show that the open dialog was asked for once per click.
        QCOMPARE(w.prompts->openFilters.size(), 2);
    }

    // With no mask folder, Apply still records an undo step and enables the Undo menu, yet leaves
    // every pixel and reports no error.
    void applyWithoutMasksKeepsThePictureAndOffersUndo() {
        Window w = openWindow();
        w.frame->newPictureSequence(Image(6, 4, {9, 8, 7}), "x.png");
        w.frame->btnApplyClick();
        QCOMPARE(w.frame->document().working(), Image(6, 4, {9, 8, 7}));
        QVERIFY(w.frame->document().canUndo());
        QVERIFY(w.frame->UndoMenu->isEnabled());
        QVERIFY(w.prompts->errors.isEmpty());
    }

    // A black mask shows the whole background; the "File" page with an empty
    // path reports it and the scaled mask (white after inversion) is used.
    void applyWithMissingBackgroundFileReportsAndUsesTheMask() {
        writeGrey(data_ / "mask" / "rect" / "black.png", 3, 3, 0);
        Window w = openWindow();
        w.page().PageControl2->setCurrentWidget(w.page().Back_File);
        w.frame->newPictureSequence(Image(8, 5, {9, 8, 7}), "x.png");
        w.frame->btnApplyClick();
        // The reported path is empty, so nothing stands between the prefix and the line break.
        QCOMPARE(w.prompts->errors, QStringList{"The file: \ndoes not exist."});
        // The 3x3 mask is scaled to the 8x5 picture and every pixel comes out white; none of the
        // original 9, 8, 7 colour survives.
        QCOMPARE(w.frame->document().working(), Image(8, 5, {255, 255, 255}));
    }

    void applyWithUndecodableMaskNamesItAndKeepsThePicture() {
        const fs::path broken = data_ / "mask" / "rect" / "png-that-is-text.png";
        touch(broken);
        Window w = openWindow();
        w.frame->newPictureSequence(Image(4, 4, {1, 2, 3}), "x.png");
        w.frame->btnApplyClick();
        QCOMPARE(w.prompts->errors.size(), 1);
        // Only the start of the message is fixed, the broken file's full path followed by a line
        // break; whatever follows it may vary.
        QVERIFY2(w.prompts->errors[0].startsWith("The file: " + QString::fromStdString(broken.string()) + "\n"),
                 qPrintable(w.prompts->errors[0]));
        // The failed build leaves the picture as it was, but an undo step is still recorded.
        QCOMPARE(w.frame->document().working(), Image(4, 4, {1, 2, 3}));
        QVERIFY(w.frame->document().canUndo());
    }

    void applyBlendsTheGradientThroughTheMask() {
        writeGrey(data_ / "mask" / "oval" / "black.png", 2, 2, 0);
        Window w = openWindow();
        // Index 1 of the style combo is the oval folder, which holds only the black mask.
        w.page().MaskComboBox->setCurrentIndex(1);
        // 50 percent of 255 is 127.5; the expected 127 below shows that the value is rounded down.
        w.page().TrackBar6->setValue(50);
        w.frame->newPictureSequence(Image(2, 100, {0, 0, 0}), "x.png");
        w.frame->btnApplyClick();
        const Image& result = w.frame->document().working();
        // Alpha 127 everywhere: white over black gives 127, black stays 0.
        QCOMPARE(result.at(1, 0), (Rgb{127, 127, 127}));
        // Row 99, at the other end of the vertical gradient, comes out black.
        QCOMPARE(result.at(1, 99), (Rgb{0, 0, 0}));
        QVERIFY(w.prompts->errors.isEmpty());
    }

    // Opacity, keep proportions and the other choices preview the build in
    // the view without touching the picture; Apply ends the preview.
    void choicesPreviewTheBuildAndApplyReplacesIt() {
        writeGrey(data_ / "mask" / "oval" / "black.png", 4, 4, 0);
        Window w = openWindow();
        w.frame->resize(900, 700);
        w.frame->show();
        // The checks below read the view's preview, so the frame is shown and the test waits until
        // it is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(w.frame.get()));
        w.page().MaskComboBox->setCurrentIndex(1);
        w.frame->newPictureSequence(Image(300, 200, {0, 0, 0}), "x.png");
        // Ticking keep proportions is enough to start a preview, before any opacity change.
        w.page().CheckBoxKeepProportions->setChecked(true);
        QVERIFY(w.frame->ImageView->showingPreview());
        w.page().TrackBar6->setValue(50);
        const QImage preview = w.frame->ImageView->preview();
        // The preview has the picture's 300x200 size, not the size of the view.
        QCOMPARE(preview.size(), QSize(300, 200));
        QCOMPARE(qGray(preview.pixel(150, 0)), 127);  // white at the top, at half strength
        // The document itself stays black while the preview shows the build.
        QCOMPARE(w.frame->document().working().at(150, 0), (Rgb{0, 0, 0}));
        w.frame->btnApplyClick();
        QVERIFY(!w.frame->ImageView->showingPreview());
        // Apply puts the previewed value into the working picture and leaves the view without a
        // preview.
        QCOMPARE(w.frame->document().working().at(150, 0), (Rgb{127, 127, 127}));
    }
};

}  // namespace qm

// QTEST_MAIN supplies main, creates the application and runs the slots; the moc include is needed
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(qm::MaskPageTest)
#include "mask_page_test.moc"
