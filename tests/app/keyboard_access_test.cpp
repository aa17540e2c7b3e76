// The window from the keyboard alone: F10 or a lone Alt open the first menu,
// and the menus answer the arrows, Enter and Escape. And the window through
// the accessibility interface, as assistive technology drives it.
#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/main_window.h"
#include "app/picture_view.h"
#include "frame/frame_page.h"
#include "mask/mask_page.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/accessibility.h"
#include <QTabWidget>

namespace qm {

namespace {

struct Window {
    QTemporaryDir folder;
    testing::ScriptedPrompts* prompts = new testing::ScriptedPrompts;
    TfFrame frame{std::filesystem::path(folder.path().toStdString()) / "data", std::unique_ptr<Prompts>(prompts)};
    Window() {
        frame.show();
        QApplication::setActiveWindow(&frame);
    }
    QMenu* openMenu() const { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }
};

}  // namespace

class KeyboardAccessTest : public QObject {
    Q_OBJECT
private slots:
    void keysOpenTheFirstMenu_data() {
        QTest::addColumn<QString>("keys");
        QTest::newRow("F10") << "F10";
        QTest::newRow("a lone Alt") << "Alt";
    }
    void keysOpenTheFirstMenu() {
        QFETCH(QString, keys);
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.frame));
        QWidget* focus = w.frame.ImageView;
        focus->setFocus();
        if (keys == "F10") {
            QTest::keyClick(focus, Qt::Key_F10);
        } else {
            QTest::keyPress(focus, Qt::Key_Alt, Qt::AltModifier);
            QTest::keyRelease(focus, Qt::Key_Alt);
        }
        QTRY_VERIFY(w.openMenu());
        QCOMPARE(w.openMenu()->objectName(), QString("File1"));
        // Right moves to the next menu, Escape closes it.
        QTest::keyClick(w.openMenu(), Qt::Key_Right);
        QTRY_COMPARE(w.openMenu() ? w.openMenu()->objectName() : QString(), QString("Edit1"));
        QTest::keyClick(w.openMenu(), Qt::Key_Escape);
        QTRY_VERIFY(!w.openMenu());
    }

    // Alt as part of a combination, or Alt after a click, opens nothing.
    void altWithAnotherKeyOpensNothing() {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.frame));
        QWidget* focus = w.frame.ImageView;
        QTest::keyPress(focus, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyClick(focus, Qt::Key_X, Qt::AltModifier);
        QTest::keyRelease(focus, Qt::Key_Alt);
        QTest::qWait(50);
        QVERIFY(!w.openMenu());
    }

    // Enter runs the highlighted entry: File, New opens the new image dialog.
    void enterRunsTheHighlightedEntry() {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.frame));
        QTest::keyClick(w.frame.ImageView, Qt::Key_F10);
        QTRY_VERIFY(w.openMenu());
        QTest::keyClick(w.openMenu(), Qt::Key_Down);
        QTest::keyClick(w.openMenu(), Qt::Key_Return);
        QTRY_COMPARE(w.prompts->shownDialogs.size(), 1);
        QCOMPARE(w.frame.menuBar()->actions().first()->text(), QString("File"));  // no mnemonic added
    }

    // A menu entry pressed through the accessibility interface answers at
    // once; the dialog of its command opens from the event loop afterwards.
    void commandThroughAccessibilityReturnsBeforeItsDialogCloses() {
        QTemporaryDir folder;
        TfFrame frame(std::filesystem::path(folder.path().toStdString()) / "data");  // real dialogs
        QAccessible::setActive(true);  // as the platform reports a screen reader
        frame.newPictureSequence(Image(8, 6, Rgb{1, 2, 3}), "picture.png");
        QAccessibleInterface* entry = findEntry(QAccessible::queryAccessibleInterface(frame.menuBar()), "Image Size...");
        QVERIFY(entry && entry->actionInterface());

        bool returned = false, returnedBeforeDialog = false;
        QString dialog;
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget(); modal && dialog.isEmpty()) {
                dialog = modal->windowTitle();
                returnedBeforeDialog = returned;
                modal->close();
            }
        });
        poll.start(10);
        entry->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        returned = true;
        QTRY_COMPARE(dialog, QString("Image Size"));
        QVERIFY(returnedBeforeDialog);
        QAccessible::setActive(false);
    }

    // Tab follows the window's reading order: the tool bar, the picture, the
    // page with its controls top to bottom, then Apply and Reload Image; and
    // each value control is named after its label.
    void pagesTabOrderAndNames_data() {
        QTest::addColumn<bool>("framePage");
        QTest::addColumn<QStringList>("pageOrder");  // between the page tabs and Apply
        QTest::addColumn<QStringList>("names");      // "object: name"
        QTest::newRow("Frame") << true
                               << QStringList{"RadioButton4", "FrameComboBox", "FrameMView", "BackFileName",
                                              "btBackFileName", "CheckBox1", "CheckBoxFitRepeats", "RadioButton1",
                                              "OriginalWidth", "CustomWidth", "PercentWidth",
                                              "RadioButtonFrameInsideImage"}
                               << QStringList{"FrameComboBox: Style:", "FrameMView: Frame patterns",
                                              "BackFileName: Pattern file",
                                              "btBackFileName: Choose the pattern file",
                                              "OriginalWidth: Original frame width",
                                              "CustomWidth: Custom frame width",
                                              "PercentWidth: Scaled frame width in percent"};
        QTest::newRow("Mask") << false
                              << QStringList{"MaskComboBox", "MaskMView", "CheckBox2", "CheckBoxKeepProportions", "TrackBar6",
                                             "qt_tabwidget_tabbar", "GradientComboBox", "StartColor", "EndColor"}
                              << QStringList{"MaskComboBox: Style:", "MaskMView: Masks", "TrackBar6: Opacity:",
                                             "GradientComboBox: Mode:", "StartColor: Start Color",
                                             "EndColor: End Color", "BackColor: Background Color",
                                             "TextureMView: Textures", "BackFileName2: Background file",
                                             "btBackFileName2: Choose the background file"};
    }
    void pagesTabOrderAndNames() {
        QFETCH(bool, framePage);
        QFETCH(QStringList, pageOrder);
        QFETCH(QStringList, names);
        Window w;
        w.frame.newPictureSequence(Image(8, 6, Rgb{1, 2, 3}), "picture.png");
        w.frame.PageControl1->setCurrentIndex(framePage ? 0 : 1);
        const QStringList toolBar{"btnNew",        "btnOpen",        "btnSave",    "btnPrint",    "btnZoomOut",
                                  "btnZoom100",    "btnZoomIn",      "btnRotateLeft", "btnRotateRight", "btnFlipHor",
                                  "btnFlipVert",   "btnImageSize",   "btnCrop"};  // Undo is off: nothing to undo
        const QStringList order = toolBar + QStringList{"ImageView", "qt_tabwidget_tabbar"} + pageOrder +
                                  QStringList{"btnApply", "btnSourceImage"};
        QCOMPARE(testing::tabChain(&w.frame), order);
        QStringList heard;
        for (const QString& entry : names) {
            const QString object = entry.section(": ", 0, 0);
            heard << object + ": " + testing::accessibleName(w.frame.findChild<QWidget*>(object));
        }
        QCOMPARE(heard, names);
    }

private:
    static QAccessibleInterface* findEntry(QAccessibleInterface* node, const QString& name) {
        if (!node) return nullptr;
        if (node->role() == QAccessible::MenuItem && node->text(QAccessible::Name) == name) return node;
        for (int i = 0; i < node->childCount(); ++i)
            if (QAccessibleInterface* found = findEntry(node->child(i), name)) return found;
        return nullptr;
    }
};

}  // namespace qm

QTEST_MAIN(qm::KeyboardAccessTest)
#include "keyboard_access_test.moc"
