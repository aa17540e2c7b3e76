// The tool commands in the real main window, with the dialogs filled in by
// the test instead of the user.
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSpinBox>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "app/main_window.h"
#include "core/draw.h"
#include "core/transform.h"
#include "documents/clipboard_picture.h"
#include "frame/frame_page.h"
#include "tests/tools/picture_pattern.h"
#include "tests/tools/tool_prompts.h"
#include "tools/border_dialog.h"
#include "tools/canvas_size_dialog.h"
#include "tools/image_size_dialog.h"
#include "tools/shadow_dialog.h"
#include "widgets/color_button.h"

using namespace qm;

namespace {

// prompts is declared before frame, so it exists when frame's initializer hands it over in a
// unique_ptr; the raw pointer stays with the test for queuing answers and reading errors.
struct Window {
    test::ToolPrompts* prompts = new test::ToolPrompts;
    // Uses the data folder of the source tree, so the pages find their real collections.
    TfFrame frame{std::filesystem::path(QUILLMOUNT_SOURCE_DIR) / "data", std::unique_ptr<Prompts>(prompts)};
    explicit Window(const Image& picture) { frame.newPictureSequence(picture, "picture.png"); }
    const Image& working() const { return frame.document().working(); }
    // Panel 1 shows the picture's size as WxH, and panel 2 shows the selection text.
    QString sizePanel() const { return frame.statusPanels[1]->text(); }
    QString selectionPanel() const { return frame.statusPanels[2]->text(); }
    // Installs the answer the prompts give the next dialog. The dialog must be a Dialog, or the
    // test aborts with its object name; fillIn sets its controls, and result is handed back as its
    // outcome, Accepted unless another value is given.
    template <typename Dialog, typename Fill>
    void answer(Fill fillIn, int result = QDialog::Accepted) {
        prompts->fill = [fillIn, result](QDialog& dialog) {
            auto* typed = qobject_cast<Dialog*>(&dialog);
            if (!typed) qFatal("unexpected dialog %s", qPrintable(dialog.objectName()));
            fillIn(*typed);
            return result;
        };
    }
};

// True when every pixel of picture matches canvas at offset (x, y); stops at the first mismatch.
bool pictureAt(const Image& canvas, const Image& picture, int x, int y) {
    for (int py = 0; py < picture.height(); ++py)
        for (int px = 0; px < picture.width(); ++px)
            if (!(canvas.at(x + px, y + py) == picture.at(px, py))) return false;
    return true;
}

}  // namespace

// Each _data slot fills the rows that its namesake then runs once per row.
class ToolCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void borderDefaultsGrowThePicture();
    void borderCancelledChangesNothing();
    void shadowDefaultsOnSilver();
    void shadowRadiusThatIsNoNumberIsReported_data();
    void shadowRadiusThatIsNoNumberIsReported();
    void shadowRadiusInTheUsersLocaleOrWithAPoint();
    void shadowTooLargeIsRefused();
    void imageSize();
    void imageSizeWidthZeroKeepsTheWidth();
    void canvasSize();
    void rotateAndFlip_data();
    void rotateAndFlip();
    void selectionModeAndDeselect();
    void cropGoesThroughTheClipboard();
    void selectionGoesWhenThePictureChangesShape_data();
    void selectionGoesWhenThePictureChangesShape();
};

void ToolCommandsTest::borderDefaultsGrowThePicture() {
    const Image picture = test::patternPicture(40, 30);
    Window window(picture);
    window.answer<Tform_border>([](Tform_border&) {});
    window.frame.Border1Click();
    // The default border adds 2 on each side, so 40 x 30 becomes 44 x 34 with the picture at (2,
    // 2).
    QCOMPARE(window.working().width(), 44);
    QCOMPARE(window.working().height(), 34);
    QVERIFY(pictureAt(window.working(), picture, 2, 2));
    QCOMPARE(window.working().at(0, 0), (Rgb{0, 0, 0}));  // Automatic paints black
    QCOMPARE(window.sizePanel(), QString("44x34"));
    QVERIFY(window.frame.document().canUndo());

    // The second run clears CheckBox2, which the access tests name "border outside image", and
    // picks red.
    window.answer<Tform_border>([](Tform_border& d) {
        d.CheckBox2->setChecked(false);
        d.BorderColor->setChoice(ColorChoice::of({255, 0, 0}));
    });
    window.frame.Border1Click();
    // Drawn inside, the border keeps the width of 44 and paints over the two outer columns only.
    QCOMPARE(window.working().width(), 44);
    QCOMPARE(window.working().at(1, 20), (Rgb{255, 0, 0}));
    // Column 2 of the bordered picture holds column 0 of the original, and row 20 holds its row
    // 18, both shifted by 2.
    QCOMPARE(window.working().at(2, 20), test::patternPixel(0, 18));
    window.frame.document().undo();
    // One undo takes back only the red border and restores the black of the first.
    QCOMPARE(window.working().at(1, 20), (Rgb{0, 0, 0}));
}

void ToolCommandsTest::borderCancelledChangesNothing() {
    Window window(test::patternPicture(10, 10));
    // The dialog is rejected with 50 typed in, so nothing is drawn and no undo step is made.
    window.answer<Tform_border>([](Tform_border& d) { d.Edit8->setText("50"); }, QDialog::Rejected);
    window.frame.Border1Click();
    QCOMPARE(window.working(), test::patternPicture(10, 10));
    QVERIFY(!window.frame.document().canUndo());
}

void ToolCommandsTest::shadowDefaultsOnSilver() {
    Window window(Image(50, 40, Rgb{255, 192, 100}));
    window.answer<Tform_shadow>([](Tform_shadow&) {});
    window.frame.Shadow1Click();
    const Image& result = window.working();
    // 50 x 40 grows by 21 to 71 x 61, the growth that radius 3 with offsets 3, 3 gives in the
    // soft-shadow tests.
    QCOMPARE(result.width(), 71);
    QCOMPARE(result.height(), 61);
    QVERIFY(!result.hasAlpha());
    // The picture sits at offset 10; its corner pixels at (10, 10) and (59, 49) lose one from red
    // only, the channel above silver.
    QCOMPARE(result.at(10, 10), (Rgb{254, 192, 100}));
    QCOMPARE(result.at(59, 49), (Rgb{254, 192, 100}));
    // No shadow reaches the top-left corner, which stays silver.
    QCOMPARE(result.at(0, 0), (Rgb{192, 192, 192}));
    const Rgb underShadow = result.at(62, 52);
    // A black shadow merged onto silver gives an equal grey in all three channels, darker than
    // 192.
    QVERIFY(underShadow.r < 192 && underShadow.r == underShadow.g && underShadow.g == underShadow.b);
    QCOMPARE(window.sizePanel(), QString("71x61"));
    QVERIFY(window.prompts->errors.isEmpty());
}

void ToolCommandsTest::shadowRadiusThatIsNoNumberIsReported_data() {
    QTest::addColumn<QString>("radius");
    // Texts that the radius field must refuse: words, trailing characters, an empty field, the nan
    // and inf spellings, and a grouped thousand.
    for (const char* text : {"abc", "3,5x", "", "nan", "inf", "1,000"}) QTest::newRow(text) << QString(text);
}

void ToolCommandsTest::shadowRadiusThatIsNoNumberIsReported() {
    QFETCH(QString, radius);
    // The C locale makes the point the decimal separator for these rows.
    QLocale::setDefault(QLocale::c());
    const Image picture = test::patternPicture(20, 20);
    Window window(picture);
    window.answer<Tform_shadow>([radius](Tform_shadow& d) { d.Edit5->setText(radius); });
    window.frame.Shadow1Click();
    // The message quotes the typed text as it was, and the picture is left alone.
    QCOMPARE(window.prompts->errors, QStringList{QString("'%1' is not a valid floating point value").arg(radius)});
    QCOMPARE(window.working(), picture);
}

void ToolCommandsTest::shadowRadiusInTheUsersLocaleOrWithAPoint() {
    // With German defaults the comma is the decimal separator, yet a point is accepted too.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const char* radius : {"3,5", "3.5"}) {
        Window window(Image(10, 10, Rgb{1, 2, 3}));
        window.answer<Tform_shadow>([radius](Tform_shadow& d) { d.Edit5->setText(radius); });
        window.frame.Shadow1Click();
        // The radius text serves as the failure message.
        QVERIFY2(window.prompts->errors.isEmpty(), radius);
        QCOMPARE(window.working().width(), 10 + 6 + 17);  // trunc(3.5 * 5) = 17
    }
    // Restores the default locale so that later tests parse as before.
    QLocale::setDefault(QLocale::c());
}

void ToolCommandsTest::shadowTooLargeIsRefused() {
    const Image picture = test::patternPicture(20, 20);
    Window window(picture);
    // 1e9 parses as a number but is refused for its size, with a message that says too large and
    // an unchanged picture.
    window.answer<Tform_shadow>([](Tform_shadow& d) { d.Edit5->setText("1e9"); });
    window.frame.Shadow1Click();
    QCOMPARE(window.prompts->errors.size(), 1);
    QVERIFY(window.prompts->errors[0].contains("too large"));
    QCOMPARE(window.working(), picture);
}

void ToolCommandsTest::imageSize() {
    Window window(Image(640, 480, Rgb{10, 20, 30}));
    window.answer<TfImageSize>([](TfImageSize& d) {
        d.EditWEnter();
        d.EditW->setText("320");
        // The combo's index follows the order of ResampleFilter, so the enum value selects
        // Lanczos3.
        d.ComboBox102->setCurrentIndex(int(ResampleFilter::Lanczos3));
    });
    window.frame.ImageSize();
    // With the aspect ratio kept, halving the width to 320 halves the height to 240, and a
    // one-colour picture keeps its colour after resampling.
    QCOMPARE(window.working().width(), 320);
    QCOMPARE(window.working().height(), 240);
    QCOMPARE(window.working().at(100, 100), (Rgb{10, 20, 30}));
    QCOMPARE(window.sizePanel(), QString("320x240"));
}

void ToolCommandsTest::imageSizeWidthZeroKeepsTheWidth() {
    Window window(Image(64, 48, Rgb{1, 1, 1}));
    window.answer<TfImageSize>([](TfImageSize& d) {
        // With the aspect ratio off, width 0 keeps the old 64 while the height becomes 24.
        d.CheckBox101->setChecked(false);
        d.EditW->setText("0");
        d.EditH->setText("24");
    });
    window.frame.ImageSize();
    QCOMPARE(window.sizePanel(), QString("64x24"));
}

void ToolCommandsTest::canvasSize() {
    const Image picture = test::patternPicture(64, 48);
    Window window(picture);
    window.answer<TfCanvasSize>([](TfCanvasSize& d) {
        d.CheckBox201->setChecked(false);
        d.SpinEdit201->setValue(70);
        d.SpinEdit202->setValue(50);
    });
    window.frame.CanvasSize1Click();
    // 64 x 48 goes to 70 x 50 with the picture centred: (70 - 64) / 2 = 3 across and (50 - 48) / 2
    // = 1 down.
    QCOMPARE(window.sizePanel(), QString("70x50"));
    QVERIFY(pictureAt(window.working(), picture, 3, 1));
    // The new margin is white: column 2, left of the picture, and column 67, the first after 3 +
    // 64.
    QCOMPARE(window.working().at(2, 1), (Rgb{255, 255, 255}));
    QCOMPARE(window.working().at(67, 1), (Rgb{255, 255, 255}));

    // A rejected dialog keeps the 70 x 50 canvas.
    window.answer<TfCanvasSize>([](TfCanvasSize& d) { d.SpinEdit201->setValue(1); }, QDialog::Rejected);
    window.frame.CanvasSize1Click();
    QCOMPARE(window.sizePanel(), QString("70x50"));
}

void ToolCommandsTest::rotateAndFlip_data() {
    // senders are the object names of menu actions or tool buttons, run in order; identity says
    // whether the sequence cancels out.
    QTest::addColumn<QStringList>("senders");
    QTest::addColumn<QString>("size");
    QTest::addColumn<bool>("identity");
    QTest::newRow("menu clockwise") << QStringList{"N90Clockwise1"} << "30x40" << false;
    QTest::newRow("button clockwise") << QStringList{"btnRotateRight"} << "30x40" << false;
    QTest::newRow("180") << QStringList{"N1801"} << "40x30" << false;
    QTest::newRow("left then right") << QStringList{"btnRotateLeft", "N90Clockwise1"} << "40x30" << true;
    QTest::newRow("counter-clockwise then clockwise") << QStringList{"N90Counterclockwise1", "btnRotateRight"} << "40x30" << true;
    QTest::newRow("two horizontal flips") << QStringList{"FlipHorizontal", "btnFlipHor"} << "40x30" << true;
    QTest::newRow("two vertical flips") << QStringList{"btnFlipVert", "FlipVertical"} << "40x30" << true;
    QTest::newRow("horizontal flip") << QStringList{"FlipHorizontal"} << "40x30" << false;
}

void ToolCommandsTest::rotateAndFlip() {
    QFETCH(QStringList, senders);
    const Image picture = test::patternPicture(40, 30);
    Window window(picture);
    for (const QString& name : senders) {
        // A tool button runs the same command as its menu entry.
        QObject* control = window.frame.findChild<QObject*>(name);
        QVERIFY2(control, qPrintable(name));
        if (auto* button = qobject_cast<QToolButton*>(control)) button->click();
        else qobject_cast<QAction*>(control)->trigger();
    }
    // QTEST compares against the row's size column.
    QTEST(window.sizePanel(), "size");
    QFETCH(bool, identity);
    QCOMPARE(window.working() == picture, identity);
    // Only the four single-command rows go on to the comparison with the transform helpers.
    if (senders.size() != 1) return;
    // A single command turns the way its control says, and undoes in one step.
    const QString name = senders[0];
    Image expected = picture;
    // FlipHorizontal is the only single row with Flip in its name, and the clockwise controls
    // match rotate by -90.
    if (name.contains("Flip")) flip(expected, FlipDirection::Horizontal);
    else expected = rotate(picture, name == "N1801" ? 180 : -90);
    QCOMPARE(window.working(), expected);
    window.frame.document().undo();
    QCOMPARE(window.working(), picture);
}

void ToolCommandsTest::selectionModeAndDeselect() {
    Window window(test::patternPicture(200, 150));
    QVERIFY(!window.frame.btnCrop->isChecked());
    // btnCropClick toggles the crop mode and its button's checked state.
    window.frame.btnCropClick();
    QVERIFY(window.frame.btnCrop->isChecked());
    window.frame.document().setSelection(Selection{10, 20, 129, 99});
    // The mouse-move handler refreshes the panel from the document's selection; corners count
    // inclusively, so 129 - 10 + 1 = 120 and 99 - 20 + 1 = 80.
    window.frame.ImageViewMouseMove();
    QCOMPARE(window.selectionPanel(), QString("Selected: 120x80"));
    // Leaving the mode keeps the selection.
    window.frame.btnCropClick();
    QVERIFY(!window.frame.btnCrop->isChecked());
    QVERIFY(window.frame.document().selection().has_value());
    window.frame.btnCropClick();
    // Deselect both leaves the mode and drops the selection and its panel text.
    window.frame.Deselect();
    QVERIFY(!window.frame.btnCrop->isChecked());
    QVERIFY(!window.frame.document().selection().has_value());
    QCOMPARE(window.selectionPanel(), QString());
    window.frame.CropToSel();  // nothing to crop
    // Cropping with no selection changes neither the size nor the undo history.
    QCOMPARE(window.sizePanel(), QString("200x150"));
    QVERIFY(!window.frame.document().canUndo());
}

void ToolCommandsTest::cropGoesThroughTheClipboard() {
    const Image picture = test::patternPicture(200, 150);
    Window window(picture);
    window.frame.btnCropClick();
    window.frame.document().setSelection(Selection{10, 20, 129, 99});
    window.frame.ImageViewMouseUp();
    window.frame.CropToSel();
    // copyRect takes an origin and a size, the same 120 x 80 area that the inclusive corners
    // select.
    const Image expected = copyRect(picture, {10, 20, 120, 80});
    QCOMPARE(window.working(), expected);
    QCOMPARE(window.sizePanel(), QString("120x80"));
    QCOMPARE(window.selectionPanel(), QString());
    QVERIFY(!window.frame.btnCrop->isChecked());
    QVERIFY(!window.frame.document().selection().has_value());
    // Cropping also puts the cut picture on the clipboard.
    const std::optional<Image> onClipboard = pictureFromClipboard();
    QVERIFY(onClipboard.has_value());
    QCOMPARE(*onClipboard, expected);
    window.frame.document().undo();
    QCOMPARE(window.working(), picture);
}

// A selection marks pixels of one picture: after a command that changes the
// size or moves the pixels it is gone, with its panel text and the crop
// entries, so Crop never cuts what the user did not see selected.
void ToolCommandsTest::selectionGoesWhenThePictureChangesShape_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("kept");
    for (const char* command : {"rotate", "flip", "image size", "canvas size", "border", "shadow", "frame outside"})
        QTest::newRow(command) << QString(command) << false;
    QTest::newRow("frame inside keeps the size") << QString("frame inside") << true;
}

void ToolCommandsTest::selectionGoesWhenThePictureChangesShape() {
    QFETCH(QString, command);
    QFETCH(bool, kept);
    Window window(test::patternPicture(64, 48));
    TfFrame& frame = window.frame;
    // Inclusive corners 2..21 and 2..11 give 20 x 10.
    frame.document().setSelection(Selection{2, 2, 21, 11});
    frame.ImageViewMouseUp();
    QCOMPARE(window.selectionPanel(), QString("Selected: 20x10"));
    // While a selection exists, the crop entry is enabled.
    QVERIFY(frame.Croptoselection1->isEnabled());

    if (command == "rotate") frame.N90Clockwise1->trigger();
    if (command == "flip") frame.btnFlipHor->click();
    if (command == "image size") {
        // Only the width is set; the aspect ratio is kept by default, so the height scales as
        // well.
        window.answer<TfImageSize>([](TfImageSize& d) {
            d.EditWEnter();
            d.EditW->setText("32");
        });
        frame.ImageSize1->trigger();
    }
    if (command == "canvas size") {
        window.answer<TfCanvasSize>([](TfCanvasSize& d) {
            d.CheckBox201->setChecked(false);
            d.SpinEdit201->setValue(70);
        });
        frame.CanvasSize1->trigger();
    }
    if (command == "border") {
        window.answer<Tform_border>([](Tform_border&) {});
        frame.Border1->trigger();
    }
    if (command == "shadow") {
        window.answer<Tform_shadow>([](Tform_shadow&) {});
        frame.Shadow1->trigger();
    }
    // The frame page is made current before Apply and one of its two radio buttons is chosen;
    // inside keeps the picture's size.
    if (command.startsWith("frame")) {
        frame.PageControl1->setCurrentWidget(frame.FrameSheet);
        frame.FrameSheet->RadioButtonFrameOutsideImage->setChecked(command == "frame outside");
        frame.FrameSheet->RadioButtonFrameInsideImage->setChecked(command == "frame inside");
        frame.btnApply->click();
    }
    // Any reported errors are printed in the failure message, one per line.
    QVERIFY2(window.prompts->errors.isEmpty(), qPrintable(window.prompts->errors.join('\n')));
    QVERIFY(frame.document().canUndo());
    QCOMPARE(frame.document().selection().has_value(), kept);
    QCOMPARE(frame.Croptoselection1->isEnabled(), kept);
    // The popup's crop entry follows the menu entry.
    QCOMPARE(frame.Pop1crop->isEnabled(), kept);
    QCOMPARE(window.selectionPanel(), kept ? QString("Selected: 20x10") : QString());
    // Once the selection is gone, Crop must leave the size as it is.
    if (kept) return;
    const QString size = window.sizePanel();
    frame.CropToSel();
    QCOMPARE(window.sizePanel(), size);
}

QTEST_MAIN(ToolCommandsTest)
#include "tool_commands_test.moc"
