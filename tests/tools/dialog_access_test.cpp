// The tool dialogs as a keyboard user and a screen reader meet them: the
// order Tab visits the controls in, and the name each control announces.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <memory>

#include "tests/support/accessibility.h"
#include "tools/border_dialog.h"
#include "tools/canvas_size_dialog.h"
#include "tools/image_size_dialog.h"
#include "tools/shadow_dialog.h"
#include "widgets/color_button.h"

using namespace qm;
using qm::testing::accessibleName;

using DialogMaker = std::function<std::unique_ptr<QDialog>()>;
// Lets QTest data columns and QFETCH hold the dialog factory, which is a std::function and so has
// no metatype of its own.
Q_DECLARE_METATYPE(DialogMaker)

class DialogAccessTest : public QObject {
    Q_OBJECT
private slots:
    void tabOrderAndNames_data();
    void tabOrderAndNames();
    void arrowKeysStepTheEdits();
    void colourButtonsTellTheirColour();
};

// Each row holds a factory for a fresh dialog, the object names Tab reaches in order, the
// accessible names of those same controls, and the read-only fields that Tab passes over, each
// written as object name, colon and space, then the name.
void DialogAccessTest::tabOrderAndNames_data() {
    QTest::addColumn<DialogMaker>("make");
    QTest::addColumn<QStringList>("tabOrder");
    QTest::addColumn<QStringList>("names");  // of the controls in tab order
    QTest::addColumn<QStringList>("readOnly");  // "object: name" of fields Tab skips

    // The Image Size dialog opens on a 640x480 picture; its four current and percent fields are
    // named for the reader but never take focus.
    QTest::newRow("Image Size") << DialogMaker([] { return std::make_unique<TfImageSize>(640, 480); })
                                << QStringList{"EditW", "EditH", "CheckBox101", "ComboBox102", "btnOK", "btnCancel"}
                                << QStringList{"New width",       "New height", "Maintain aspect ratio",
                                               "Resample filter", "OK",         "Cancel"}
                                << QStringList{"Edit101: Current width", "Edit102: Current height",
                                               "Edit103: New width in percent", "Edit104: New height in percent"};
    // Placement: keeps the colon of the label it is announced by, since accessibleName reads a
    // combo box's name from its label.
    QTest::newRow("Canvas Size")
        << DialogMaker([] { return std::make_unique<TfCanvasSize>(Image(64, 48, Rgb{1, 2, 3})); })
        << QStringList{"ComboBox202", "CanvasColor", "SpinEdit201", "SpinEdit202",
                       "CheckBox201", "btReset",     "JvXPButton1", "JvXPButton2"}
        << QStringList{"Placement:", "Canvas Color:", "New width", "New height", "Maintain aspect ratio", "Reset",
                       "OK",         "Cancel"}
        << QStringList{"Edit201: Current width", "Edit202: Current height", "Image201: Preview"};
    // Tab runs top, left, colour, right, bottom, then the two check boxes; Border has no read-only
    // field.
    QTest::newRow("Border") << DialogMaker([] { return std::make_unique<Tform_border>(); })
                            << QStringList{"Edit8",     "Edit9",     "BorderColor", "Edit10",      "Edit11",
                                           "CheckBox1", "CheckBox2", "JvXPButton1", "JvXPButton2"}
                            << QStringList{"Top:",      "Left:",
                                           "Border color", "Right:",
                                           "Bottom:",   "symmetric",
                                           "border outside image", "OK",
                                           "Cancel"}
                            << QStringList{};
    QTest::newRow("Shadow") << DialogMaker([] { return std::make_unique<Tform_shadow>(); })
                            << QStringList{"Edit5", "Edit6", "Edit7", "ShadowColor", "JvXPButton1", "JvXPButton2"}
                            << QStringList{"Radius", "Horiz Offset", "Vert Offset", "Shadow color", "OK", "Cancel"}
                            << QStringList{};
}

// The tab chain is compared first, then each object in it is looked up by name to collect what a
// reader announces for it.
void DialogAccessTest::tabOrderAndNames() {
    QFETCH(DialogMaker, make);
    QFETCH(QStringList, tabOrder);
    QFETCH(QStringList, names);
    QFETCH(QStringList, readOnly);
    const std::unique_ptr<QDialog> dialog = make();
    QCOMPARE(qm::testing::tabChain(dialog.get()), tabOrder);
    QStringList heard;
    for (const QString& object : tabOrder) heard << accessibleName(dialog->findChild<QWidget*>(object));
    QCOMPARE(heard, names);
    for (const QString& entry : readOnly) {
        // section keeps the text before the first ": ", e.g. Edit101 from "Edit101: Current
        // width", and the rebuilt entry must match the table's.
        const QString object = entry.section(": ", 0, 0);
        QCOMPARE(object + ": " + accessibleName(dialog->findChild<QWidget*>(object)), entry);
    }
}

// The arrow keys in an edit step it like its arrow buttons, within their range.
void DialogAccessTest::arrowKeysStepTheEdits() {
    Tform_border border;
    // Up from the field's starting text gives 3.
    QTest::keyClick(border.Edit8, Qt::Key_Up);
    QCOMPARE(border.Edit8->text(), QString("3"));
    border.Edit9->setText("0");
    // At 0 the down arrow keeps 0, the bottom of the range.
    QTest::keyClick(border.Edit9, Qt::Key_Down);
    QCOMPARE(border.Edit9->text(), QString("0"));
    Tform_shadow shadow;
    // Down in the shadow's horizontal offset field gives 2.
    QTest::keyClick(shadow.Edit6, Qt::Key_Down);
    QCOMPARE(shadow.Edit6->text(), QString("2"));
}

void DialogAccessTest::colourButtonsTellTheirColour() {
    Tform_border dialog;
    // Reads the colour button's accessible description afresh, so each check sees the latest
    // choice.
    const auto described = [&] {
        return QAccessible::queryAccessibleInterface(dialog.BorderColor)->text(QAccessible::Description);
    };
    QCOMPARE(described(), QString("Automatic"));
    dialog.BorderColor->setChoice(ColorChoice::of({0xFF, 0x00, 0x00}));
    // A pure red is announced by its name, while a colour without one is spelled out by its
    // channels.
    QCOMPARE(described(), QString("Red"));
    dialog.BorderColor->setChoice(ColorChoice::of({1, 2, 3}));
    QCOMPARE(described(), QString("Red 1, green 2, blue 3"));
}

// Supplies main and runs every private slot; each _data slot fills the rows of the test whose name
// it extends.
QTEST_MAIN(DialogAccessTest)
#include "dialog_access_test.moc"
