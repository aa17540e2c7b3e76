// The tool dialogs on their own: the linked fields and the preview.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <algorithm>

#include "tools/border_dialog.h"
#include "tools/canvas_size_dialog.h"
#include "tools/image_size_dialog.h"
#include "tools/shadow_dialog.h"
#include "tools/typed_spin_box.h"
#include "tools/up_down.h"
#include "widgets/color_button.h"

using namespace qm;

// Qt Test runs each private slot as one test; a slot ending in _data fills the rows for the slot
// of the same name without it, which reads them with QFETCH and compares against named columns
// with QTEST.
class ToolDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void borderDefaults();
    void borderSymmetricLinksTheWidths();
    void borderArrowsStepFromTheTypedNumberWithinTheirRange();
    void shadowDefaults();
    void imageSizeKeepsTheAspectRatio_data();
    void imageSizeKeepsTheAspectRatio();
    void imageSizeWithoutAspectRatioChangesOneSide();
    void imageSizeIgnoresChangesWithoutFocus();
    void canvasAspectExchangeSettles();
    void canvasPreviewIsScaledWithABlackFrame();
    void canvasResetRestoresTheDefaults();
    void canvasAspectExchangeWaitsForTheTypedNumber_data();
    void canvasAspectExchangeWaitsForTheTypedNumber();
    void canvasArrowStepExchangesAtOnce();
    void reactivationKeepsWhatWasTyped();
    void colorWindowKeepsTheCanvasValues();
    void becomingActiveAnewResets();
};

namespace {

// Another program takes the focus, and the user comes back to `window`:
// the application turns inactive and active again around it.
void switchToAnotherProgramAndBack(QWidget& window) {
    // The active window is cleared before the state events, so the dialog really loses activation
    // in between; then the same window is made active again, which the dialogs must not treat as a
    // new activation.
    QApplication::setActiveWindow(nullptr);
    QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
    QCoreApplication::sendEvent(qApp, &inactive);
    QApplicationStateChangeEvent active(Qt::ApplicationActive);
    QCoreApplication::sendEvent(qApp, &active);
    QApplication::setActiveWindow(&window);
}

// A failing QVERIFY here returns from this helper only, so the calling test goes on after it.
void showActive(QWidget& window) {
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

}  // namespace

void ToolDialogsTest::borderDefaults() {
    Tform_border dialog;
    QCOMPARE(dialog.windowTitle(), QString("Add a border"));
    const BorderWidths w = dialog.widths();
    QCOMPARE(QList<int>({w.top, w.left, w.bottom, w.right}), QList<int>({2, 2, 2, 2}));
    QVERIFY(dialog.outside());
    QVERIFY(!dialog.CheckBox1->isChecked());
    QVERIFY(dialog.BorderColor->choice().automatic);
    QCOMPARE(dialog.colour(), (Rgb{0, 0, 0}));
    // Text that is no number is read as a width of 0.
    dialog.Edit9->setText("x1");
    QCOMPARE(dialog.widths().left, 0);
}

void ToolDialogsTest::borderSymmetricLinksTheWidths() {
    Tform_border dialog;
    dialog.Edit8->setText("7");
    // With CheckBox1 off, the four width fields are independent.
    QCOMPARE(dialog.Edit10->text(), QString("2"));  // not linked yet
    // Checking CheckBox1 copies Edit8's 7 into the other three fields.
    dialog.CheckBox1->setChecked(true);
    for (QLineEdit* edit : {dialog.Edit8, dialog.Edit9, dialog.Edit10, dialog.Edit11}) QCOMPARE(edit->text(), QString("7"));
    dialog.Edit10->clear();
    QTest::keyClicks(dialog.Edit10, "12");
    for (QLineEdit* edit : {dialog.Edit8, dialog.Edit9, dialog.Edit10, dialog.Edit11}) QCOMPARE(edit->text(), QString("12"));
    // Unchecking breaks the link: the other fields keep 12, and widths() reads each field on its
    // own.
    dialog.CheckBox1->setChecked(false);
    dialog.Edit11->setText("5");
    QCOMPARE(dialog.Edit8->text(), QString("12"));
    QCOMPARE(dialog.widths().bottom, 5);
}

void ToolDialogsTest::borderArrowsStepFromTheTypedNumberWithinTheirRange() {
    Tform_border dialog;
    dialog.Edit8->setText("40");
    // The arrows step from the number in the field, so 40 becomes 41.
    dialog.UpDown7->step(1);
    QCOMPARE(dialog.Edit8->text(), QString("41"));
    // 100 is the top of the arrows' range, so a step up leaves it at 100; likewise 0 is the bottom
    // for a step down.
    dialog.Edit8->setText("100");
    dialog.UpDown7->step(1);
    QCOMPARE(dialog.Edit8->text(), QString("100"));
    dialog.Edit9->setText("0");
    dialog.UpDown8->step(-1);
    QCOMPARE(dialog.Edit9->text(), QString("0"));
    // Typed values beyond the arrows' range reach the command as typed.
    dialog.Edit11->setText("250");
    QCOMPARE(dialog.widths().bottom, 250);
}

void ToolDialogsTest::shadowDefaults() {
    Tform_shadow dialog;
    QCOMPARE(dialog.windowTitle(), QString("Add a drop shadow"));
    QCOMPARE(dialog.Edit5->text(), QString("3"));
    QCOMPARE(dialog.offsetX(), 3);
    QCOMPARE(dialog.offsetY(), 3);
    QCOMPARE(dialog.colour(), (Rgb{0, 0, 0}));
    // Text that is no number gives an offset of 0, while negative offsets such as -45 are kept.
    dialog.Edit6->setText("left");
    QCOMPARE(dialog.offsetX(), 0);
    dialog.Edit7->setText("-45");
    QCOMPARE(dialog.offsetY(), -45);
}

void ToolDialogsTest::imageSizeKeepsTheAspectRatio_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("typeWidth");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("otherSide");
    QTest::addColumn<QString>("typedPercent");
    QTest::addColumn<QString>("otherPercent");
    QTest::newRow("640x480 width 320") << 640 << 480 << true << "320" << "240" << "50" << "50";
    // Height 33 x 50 / 100 = 16.5 rounds half to even, giving 16. The percentages are not rounded:
    // 16 of 33 is 48.5 %, shown as 48.
    QTest::newRow("100x33 width 50, half to even") << 100 << 33 << true << "50" << "16" << "50" << "48";
    // 33 x 150 / 100 = 49.5 rounds to the even 50, and 50 of 33 is 151.5 %, shown as 151.
    QTest::newRow("100x33 width 150, half to even") << 100 << 33 << true << "150" << "50" << "150" << "151";
    // 5 of 3 is 166.7 %, shown as 166 on both sides.
    QTest::newRow("3x3 width 5") << 3 << 3 << true << "5" << "5" << "166" << "166";
    QTest::newRow("640x480 height 240") << 640 << 480 << false << "240" << "320" << "50" << "50";
    QTest::newRow("not a number counts as 0") << 640 << 480 << true << "abc" << "0" << "0" << "0";
}

void ToolDialogsTest::imageSizeKeepsTheAspectRatio() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, typeWidth);
    QFETCH(QString, typed);
    TfImageSize dialog(width, height);
    QCOMPARE(dialog.EditW->text(), QString::number(width));
    QCOMPARE(dialog.Edit102->text(), QString::number(height));
    QCOMPARE(dialog.Edit103->text(), QString("100"));
    QLineEdit* edit = typeWidth ? dialog.EditW : dialog.EditH;
    QLineEdit* other = typeWidth ? dialog.EditH : dialog.EditW;
    // The dialog is never shown here, so no focus event arrives; calling the Enter handler by hand
    // is what makes the typed text count, as the test on changes without focus shows.
    typeWidth ? dialog.EditWEnter() : dialog.EditHEnter();
    // Each keystroke updates the other side; only the state after the last one is checked.
    edit->clear();
    QTest::keyClicks(edit, typed);
    QTEST(other->text(), "otherSide");
    QTEST((typeWidth ? dialog.Edit103 : dialog.Edit104)->text(), "typedPercent");
    QTEST((typeWidth ? dialog.Edit104 : dialog.Edit103)->text(), "otherPercent");
}

void ToolDialogsTest::imageSizeWithoutAspectRatioChangesOneSide() {
    TfImageSize dialog(640, 480);
    // Without the aspect ratio, 1280 of 640 gives 200 % and 120 of 480 gives 25 %, and neither
    // side moves the other.
    dialog.CheckBox101->setChecked(false);
    dialog.EditWEnter();
    dialog.EditW->setText("1280");
    dialog.EditWExit();
    dialog.EditHEnter();
    dialog.EditH->setText("120");
    QCOMPARE(dialog.Edit103->text(), QString("200"));
    QCOMPARE(dialog.Edit104->text(), QString("25"));
    QCOMPARE(dialog.newWidth(), 1280);
    QCOMPARE(dialog.newHeight(), 120);
    // newHeight() applies text that is no number as 1, whereas the linked fields show 0 for it.
    dialog.EditH->setText("tall");
    QCOMPARE(dialog.newHeight(), 1);  // applied as 1
}

void ToolDialogsTest::imageSizeIgnoresChangesWithoutFocus() {
    TfImageSize dialog(640, 480);
    // Without the Enter handler having run, the change leaves the height and percentage as they
    // were.
    dialog.EditW->setText("320");
    QCOMPARE(dialog.EditH->text(), QString("480"));
    QCOMPARE(dialog.Edit103->text(), QString("100"));
    // Index 5 of ComboBox102 is Lanczos3; FormActivate then restores the width from the picture
    // and the filter to None.
    dialog.ComboBox102->setCurrentIndex(5);
    QCOMPARE(dialog.filter(), ResampleFilter::Lanczos3);
    dialog.FormActivate();
    QCOMPARE(dialog.EditW->text(), QString("640"));
    QCOMPARE(dialog.filter(), ResampleFilter::None);
}

void ToolDialogsTest::canvasAspectExchangeSettles() {
    // Width 5 asks for height round(5 x 2 / 3) = 3. Height 3 then asks for width round(3 x 3 / 2)
    // = round(4.5) = 4, half to even, and width 4 asks for height round(2.67) = 3. The pair
    // settles at 4 x 3.
    TfCanvasSize dialog(Image(3, 2, Rgb{9, 9, 9}));
    dialog.SpinEdit201->setValue(5);
    QCOMPARE(dialog.SpinEdit201->value(), 4);
    QCOMPARE(dialog.SpinEdit202->value(), 3);
    QCOMPARE(dialog.result().width(), 4);
    QCOMPARE(dialog.result().height(), 3);
}

void ToolDialogsTest::canvasPreviewIsScaledWithABlackFrame() {
    // 636 x 200 is shown at half size, 318 x 100. The outer columns 0 and 317 and row 0 are black
    // frame, while the inside shows the blue picture.
    TfCanvasSize dialog(Image(636, 200, Rgb{0, 0, 255}));
    const QImage preview = dialog.Image201->pixmap().toImage();
    QCOMPARE(preview.size(), QSize(318, 100));
    QCOMPARE(preview.pixelColor(0, 50), QColor(Qt::black));
    QCOMPARE(preview.pixelColor(317, 50), QColor(Qt::black));
    QCOMPARE(preview.pixelColor(150, 0), QColor(Qt::black));
    QCOMPARE(preview.pixelColor(150, 50), QColor(0, 0, 255));

    // With the aspect ratio off, both sides can be set; a 100 x 50 canvas is previewed at that
    // size, not scaled up.
    dialog.CheckBox201->setChecked(false);
    dialog.SpinEdit201->setValue(100);
    dialog.SpinEdit202->setValue(50);
    QCOMPARE(dialog.Image201->pixmap().size(), QSize(100, 50));
}

void ToolDialogsTest::canvasResetRestoresTheDefaults() {
    TfCanvasSize dialog(Image(640, 480, Rgb{1, 2, 3}));
    // The default anchor text starts with a space, and the default canvas colour is white whatever
    // the picture's colours are.
    QCOMPARE(dialog.ComboBox202->currentText(), QString(" Centered"));
    QCOMPARE(dialog.Edit201->text(), QString("640"));
    QCOMPARE(dialog.canvasColour(), (Rgb{255, 255, 255}));
    dialog.CheckBox201->setChecked(false);
    dialog.SpinEdit201->setValue(700);
    dialog.SpinEdit202->setValue(500);
    // Centered on 700 x 500: (700 - 640) / 2 = 30 and (500 - 480) / 2 = 10, so the picture starts
    // at (30, 10) and column 29 is canvas.
    QCOMPARE(dialog.result().at(30, 10), (Rgb{1, 2, 3}));
    QCOMPARE(dialog.result().at(29, 10), (Rgb{255, 255, 255}));
    // The combo box index equals the CanvasAnchor value. Bottom-right puts the picture at (60,
    // 20), leaving column 59 canvas down to the last row, 499.
    dialog.ComboBox202->setCurrentIndex(int(CanvasAnchor::BottomRight));
    QCOMPARE(dialog.result().at(60, 20), (Rgb{1, 2, 3}));
    QCOMPARE(dialog.result().at(59, 499), (Rgb{255, 255, 255}));
    dialog.CanvasColor->setChoice(ColorChoice::of({0, 128, 0}));
    QCOMPARE(dialog.result().at(0, 0), (Rgb{0, 128, 0}));
    dialog.btReset->click();
    QCOMPARE(dialog.SpinEdit201->value(), 640);
    QCOMPARE(dialog.SpinEdit202->value(), 480);
    QCOMPARE(dialog.anchor(), CanvasAnchor::Center);
    QCOMPARE(dialog.canvasColour(), (Rgb{255, 255, 255}));
    // Typing past the spin range stops at 9999.
    dialog.SpinEdit201->selectAll();
    QTest::keyClicks(dialog.SpinEdit201, "123456");
    QVERIFY(dialog.SpinEdit201->value() <= 9999);
}


// The three ways of ending the typing. The "pause" row does nothing after the keys, so only a
// timer in the spin box can commit the value while QTRY_COMPARE keeps polling.
void ToolDialogsTest::canvasAspectExchangeWaitsForTheTypedNumber_data() {
    QTest::addColumn<QString>("finish");
    QTest::newRow("Enter") << "enter";
    QTest::newRow("leaving the box") << "leave";
    QTest::newRow("a pause in typing") << "pause";
}

// Typing 700 for a 640 x 480 picture gives 700 x 525, not the 691 x 518 that
// an exchange on each digit (7, 70, 700) would leave.
void ToolDialogsTest::canvasAspectExchangeWaitsForTheTypedNumber() {
    QFETCH(QString, finish);
    TfCanvasSize dialog(Image(640, 480, Rgb{1, 2, 3}));
    // The dialog must be shown and active for the key clicks and, in the "leave" row, for moving
    // the focus.
    showActive(dialog);
    dialog.SpinEdit201->setFocus();
    dialog.SpinEdit201->selectAll();
    QTest::keyClicks(dialog.SpinEdit201, "700");
    // The text already reads 700, but the value has not been exchanged yet, so the height is still
    // 480.
    QCOMPARE(dialog.SpinEdit201->text(), QString("700"));
    QCOMPARE(dialog.SpinEdit202->value(), 480);
    if (finish == "enter") QTest::keyClick(dialog.SpinEdit201, Qt::Key_Return);
    if (finish == "leave") dialog.SpinEdit202->setFocus();
    // 700 x 480 / 640 = 525.
    QTRY_COMPARE(dialog.SpinEdit202->value(), 525);
    QCOMPARE(dialog.SpinEdit201->value(), 700);
    QCOMPARE(dialog.result().width(), 700);
    QCOMPARE(dialog.result().height(), 525);
}

void ToolDialogsTest::canvasArrowStepExchangesAtOnce() {
    TfCanvasSize dialog(Image(640, 480, Rgb{1, 2, 3}));
    QTest::keyClick(dialog.SpinEdit202, Qt::Key_Up);
    QCOMPARE(dialog.SpinEdit202->value(), 481);
    QCOMPARE(dialog.SpinEdit201->value(), 641);  // round(481 / 480 x 640) = 641, which settles
    // The settle rule still holds for a typed value: 5 for a 3 x 2 picture ends at 4 x 3.
    TfCanvasSize small(Image(3, 2, Rgb{9, 9, 9}));
    small.SpinEdit201->selectAll();
    QTest::keyClicks(small.SpinEdit201, "5");
    // commitTyped() ends the typing the way Enter, leaving the box or a pause would. The cast
    // relies on SpinEdit201 being a TypedSpinBox.
    static_cast<TypedSpinBox*>(small.SpinEdit201)->commitTyped();
    QCOMPARE(small.SpinEdit201->value(), 4);
    QCOMPARE(small.SpinEdit202->value(), 3);
}

// Switching to another program and back is no new activation of the dialog.
void ToolDialogsTest::reactivationKeepsWhatWasTyped() {
    TfImageSize imageSize(640, 480);
    showActive(imageSize);
    imageSize.EditW->setFocus();
    imageSize.EditW->selectAll();
    // Typed with focus, 320 changes the height to 240 while the aspect ratio is kept.
    QTest::keyClicks(imageSize.EditW, "320");
    imageSize.ComboBox102->setCurrentIndex(5);
    switchToAnotherProgramAndBack(imageSize);
    QVERIFY(imageSize.isActiveWindow());
    QCOMPARE(imageSize.EditW->text(), QString("320"));
    QCOMPARE(imageSize.EditH->text(), QString("240"));
    QCOMPARE(imageSize.filter(), ResampleFilter::Lanczos3);
    imageSize.hide();

    TfCanvasSize canvas(Image(640, 480, Rgb{1, 2, 3}));
    showActive(canvas);
    // A value set by the program is exchanged at once: 800 x 480 / 640 = 600.
    canvas.SpinEdit201->setValue(800);
    canvas.CanvasColor->setChoice(ColorChoice::of({0, 128, 0}));
    canvas.ComboBox202->setCurrentIndex(int(CanvasAnchor::TopLeft));
    switchToAnotherProgramAndBack(canvas);
    QCOMPARE(canvas.SpinEdit201->value(), 800);
    QCOMPARE(canvas.SpinEdit202->value(), 600);
    QCOMPARE(canvas.canvasColour(), (Rgb{0, 128, 0}));
    QCOMPARE(canvas.anchor(), CanvasAnchor::TopLeft);
}

// Picking a colour in the torn-off "Color Window" and coming back keeps the
// sizes and the colour, also by way of another program.
void ToolDialogsTest::colorWindowKeepsTheCanvasValues() {
    TfCanvasSize dialog(Image(640, 480, Rgb{1, 2, 3}));
    showActive(dialog);
    dialog.SpinEdit201->setValue(320);
    // Tearing off the palette makes a separate window, and activating it must not count as a new
    // activation of the dialog.
    dialog.CanvasColor->tearOffPalette();
    QWidget* colorWindow = dialog.CanvasColor->colorWindow();
    QVERIFY(colorWindow);
    QApplication::setActiveWindow(colorWindow);
    QCOMPARE(QApplication::activeWindow(), colorWindow);
    auto cells = colorWindow->findChildren<QToolButton*>();
    // The red cell is found by its tooltip.
    const auto red = std::find_if(cells.begin(), cells.end(), [](QToolButton* b) { return b->toolTip() == "Red"; });
    QVERIFY(red != cells.end());
    (*red)->click();
    QApplication::setActiveWindow(&dialog);
    QCOMPARE(dialog.canvasColour(), (Rgb{255, 0, 0}));
    QCOMPARE(dialog.SpinEdit201->value(), 320);
    // The colour window is the active one when the program is left, so the return goes from it
    // back to the dialog.
    QApplication::setActiveWindow(colorWindow);
    switchToAnotherProgramAndBack(dialog);
    QCOMPARE(dialog.canvasColour(), (Rgb{255, 0, 0}));
    // 240 = 320 x 480 / 640, so the height still follows the width that was set.
    QCOMPARE(dialog.SpinEdit202->value(), 240);
}

// Taking over from another window of the program, or being shown again,
// makes the dialog the active form anew: it resets.
void ToolDialogsTest::becomingActiveAnewResets() {
    QWidget otherWindow;
    showActive(otherWindow);
    TfCanvasSize dialog(Image(640, 480, Rgb{1, 2, 3}));
    showActive(dialog);
    dialog.SpinEdit201->setValue(320);
    // Going to another window of the same program and back resets the width to the picture's 640.
    QApplication::setActiveWindow(&otherWindow);
    QApplication::setActiveWindow(&dialog);
    QCOMPARE(dialog.SpinEdit201->value(), 640);

    TfImageSize imageSize(640, 480);
    showActive(imageSize);
    // Hiding and showing the dialog again also resets what was typed.
    imageSize.EditW->setText("10");
    imageSize.hide();
    showActive(imageSize);
    QCOMPARE(imageSize.EditW->text(), QString("640"));
}

// QTEST_MAIN builds the application object and runs the slots. The moc include is needed because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(ToolDialogsTest)
#include "tool_dialogs_test.moc"
