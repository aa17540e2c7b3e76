/*
 * Drives the main window through its actions and buttons, with the file and message dialogs
 * answered by ScriptedPrompts. It checks the enabled states, the title and status panels, zoom
 * steps, the single undo step, how selections are kept, layout sizes, menu contents and accessible
 * names. Each test builds a fresh Window: a temporary folder, pictures written into it with the
 * codecs, and the open dialog answered with a queued path before Open is triggered. Edits imitate
 * an editing command, saving the undo step and then committing. The tests read status panel 0 as
 * the zoom, 1 as the size and 2 as the selection.
 */
#include <QAccessible>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "app/main_window.h"
#include "codecs/registry.h"
#include "frame/frame_page.h"
#include "mask/mask_page.h"
#include "tests/support/scripted_prompts.h"

using qm::testing::ScriptedPrompts;

namespace qm {

namespace {

Image filled(int width, int height, Rgb colour) { return Image(width, height, colour); }

// A window over an empty data folder with scripted answers.
struct Window {
    QTemporaryDir folder;
    // The raw pointer stays here so tests can queue answers and read what was shown, while
    // ownership passes to the frame through the unique_ptr. Members are built in declaration
    // order, so folder and prompts exist before frame uses them.
    ScriptedPrompts* prompts = new ScriptedPrompts;
    TfFrame frame{std::filesystem::path(folder.path().toStdString()) / "data", std::unique_ptr<Prompts>(prompts)};

    // Encodes the picture into the temporary folder by its file extension and returns the full
    // path, ready for open().
    QString write(const QString& name, const Image& picture) {
        const QString path = folder.filePath(name);
        codecs::writeImage(picture, path.toStdString());
        return path;
    }
    // The queued path is the answer the open dialog gives when the action asks, and the tests read
    // the loaded result right after trigger() returns.
    void open(const QString& path) {
        prompts->openAnswers.push_back(path);
        frame.Open1->trigger();
    }
    // What an editing command does: one undo step, then the change.
    void edit(Image picture) {
        // The step has to be saved before the commit so that it holds the picture from before the
        // change.
        frame.document().saveUndoStep();
        frame.context().commit(std::move(picture));
    }
    QString panel(int index) const { return frame.statusPanels[index]->text(); }
};

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    // With no picture, each command that needs one is off, while creating, opening, acquiring,
    // print setup, exit and the help and web entries stay on. The mask page is current even though
    // the first tab is Frame.
    void startsWithoutPicture() {
        Window w;
        TfFrame& f = w.frame;
        QCOMPARE(f.windowTitle(), QString("Quillmount 1.1.1"));
        QCOMPARE(f.PageControl1->currentWidget(), static_cast<QWidget*>(f.MaskSheet));
        QCOMPARE(f.PageControl1->tabText(0), QString("Frame"));
        for (QObject* off : std::initializer_list<QObject*>{
                 f.btnSave, f.Save1, f.Saveas1, f.btnPrint, f.Print1, f.btnUndo, f.UndoMenu, f.btnZoomOut,
                 f.btnZoom100, f.btnZoomIn, f.btnRotateLeft, f.btnRotateRight, f.N90Clockwise1, f.N1801,
                 f.btnFlipHor, f.FlipVertical, f.btnImageSize, f.ImageSize1, f.CanvasSize1, f.btnCrop, f.Crop1,
                 f.Croptoselection1, f.Pop1desel, f.Border1, f.Shadow1, f.btnApply, f.btnSourceImage})
            QVERIFY2(!off->property("enabled").toBool(), qPrintable(off->objectName()));
        for (QObject* on : std::initializer_list<QObject*>{f.btnNew, f.New1, f.NewfromClipboard1, f.btnOpen, f.Open1,
                                                           f.SelectSource1, f.Acquire1, f.PrintSetup1, f.Exit1,
                                                           f.Webpage1, f.About1, f.Feedback1})
            QVERIFY2(on->property("enabled").toBool(), qPrintable(on->objectName()));
        QVERIFY(w.prompts->errors.isEmpty());
    }

    void openingShowsNameSizeAndZoom() {
        Window w;
        const QString path = w.write("beach.png", filled(640, 480, {10, 120, 200}));
        w.open(path);
        QVERIFY2(w.prompts->errors.isEmpty(), qPrintable(w.prompts->errors.join('\n')));
        QCOMPARE(w.frame.windowTitle(), "Quillmount 1.1.1 - [" + path + "]");
        QCOMPARE(w.panel(0), QString("100%"));
        QCOMPARE(w.panel(1), QString("640x480"));
        QVERIFY(w.frame.btnSave->isEnabled());
        QVERIFY(w.frame.btnSourceImage->isEnabled());
        QVERIFY(!w.frame.btnUndo->isEnabled());
        QVERIFY(!w.frame.Deselect1->isEnabled());
        // Only the first 20 characters of the first ";;"-separated filter are compared, which is
        // enough to see that the combined graphics filter comes first.
        QCOMPARE(w.prompts->openFilters.value(0).section(";;", 0, 0).left(20), QString("All graphics (*.tif "));
        w.edit(filled(640, 480, {0, 0, 0}));
        QVERIFY(w.frame.btnUndo->isEnabled() && w.frame.UndoMenu->isEnabled());
    }

    // Zoom Out halves with integer division from 100: 50, 25, 12, 6, 3, then 3/2 gives 1, and 1
    // stays 1 as the floor. Zoom In doubles from a set 12%: 24, 48, 96, 192.
    void zoomSteps() {
        Window w;
        w.open(w.write("small.png", filled(8, 8, {1, 2, 3})));
        const auto press = [&](QToolButton* button) {
            button->click();
            return w.panel(0);
        };
        QStringList out;
        for (int i = 0; i < 7; ++i) out << press(w.frame.btnZoomOut);
        QCOMPARE(out, QStringList({"50%", "25%", "12%", "6%", "3%", "1%", "1%"}));
        w.frame.document().setZoom(12);
        QStringList in;
        for (int i = 0; i < 4; ++i) in << press(w.frame.btnZoomIn);
        QCOMPARE(in, QStringList({"24%", "48%", "96%", "192%"}));
        QCOMPARE(press(w.frame.btnZoom100), QString("100%"));
        // No busy cursor may be left on the application after the zoom commands.
        QVERIFY(!QApplication::overrideCursor());
    }

    // There is a single undo step, and undoing restores it without using it up. A second Undo
    // gives the same picture and the button stays on.
    void undoRepeatsAndSurvivesReload() {
        Window w;
        const Image opened = filled(40, 30, {1, 1, 1});
        w.open(w.write("a.png", opened));
        const Image first = filled(20, 30, {2, 2, 2}), second = filled(60, 10, {3, 3, 3});
        w.edit(first);
        w.frame.btnUndo->click();
        QCOMPARE(w.frame.document().working(), opened);
        w.frame.btnUndo->click();
        QCOMPARE(w.frame.document().working(), opened);
        QVERIFY(w.frame.btnUndo->isEnabled());

        // Reload is not itself undone: Undo brings the picture from before
        // the last edit made before it.
        w.edit(first);
        w.edit(second);
        // Reload brings back the opened picture but leaves the step at `first`, so the Undo below
        // yields a 20x30 picture.
        w.frame.btnSourceImage->click();
        QCOMPARE(w.frame.document().working(), opened);
        QCOMPARE(w.panel(1), QString("40x30"));
        w.frame.UndoMenu->trigger();
        QCOMPARE(w.frame.document().working(), first);
        QCOMPARE(w.panel(1), QString("20x30"));
    }

    // A selection from 100,50 to 180,90 fits the 200x100 edit but not the 40x30 picture that
    // Reload restores, so it is dropped along with its panel text and the crop entry.
    void selectionOutsideRestoredPictureIsDropped() {
        Window w;
        w.open(w.write("a.png", filled(40, 30, {1, 1, 1})));
        w.edit(filled(200, 100, {2, 2, 2}));
        w.frame.document().setSelection(Selection{100, 50, 180, 90});
        // Lets the window react as at the end of a drag, which is what turns Crop to selection on
        // here.
        w.frame.ImageViewMouseUp();
        QVERIFY(w.frame.Croptoselection1->isEnabled());
        w.frame.btnSourceImage->click();
        QVERIFY(!w.frame.document().selection());
        QVERIFY(!w.frame.Croptoselection1->isEnabled());
        QCOMPARE(w.panel(2), QString());
        // One that still fits stays.
        w.frame.document().setSelection(Selection{1, 1, 5, 5});
        w.frame.btnUndo->click();
        QCOMPARE(w.frame.document().selection(), (Selection{1, 1, 5, 5}));
    }

    // Committing while the working picture is 1 pixel wide saves no step. The 5x5 edit therefore
    // leaves the step holding the 12x12 picture saved by the 1x12 edit.
    void editOfOnePixelWidePictureKeepsEarlierStep() {
        Window w;
        w.open(w.write("a.png", filled(10, 10, {1, 1, 1})));
        const Image before = filled(12, 12, {2, 2, 2});
        w.edit(before);
        w.edit(filled(1, 12, {3, 3, 3}));  // step: `before`
        w.edit(filled(5, 5, {4, 4, 4}));   // a 1-pixel-wide picture saves no step
        w.frame.btnUndo->click();
        QCOMPARE(w.frame.document().working(), before);
    }

    // Opening another picture clears the undo step, so Undo turns off.
    void secondPictureDropsUndoStep() {
        Window w;
        w.open(w.write("a.png", filled(10, 10, {1, 1, 1})));
        w.edit(filled(4, 4, {9, 9, 9}));
        w.open(w.write("b.png", filled(6, 6, {2, 2, 2})));
        QVERIFY(!w.frame.document().canUndo());
        QVERIFY(!w.frame.btnUndo->isEnabled());
    }

    // Asking for a height of 400 is raised to 600, or to the minimum size hint if that is larger.
    // The selection panel takes up width changes: 680 at 1000 wide and 380 at 700, a 300-pixel
    // difference, so the other panels keep their widths.
    void resizeKeepsHeightAndStretchesSelectionPanel() {
        Window w;
        w.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.frame));
        w.frame.resize(1000, 400);
        // 600, or what the pages need when their rows do not fit in that.
        QTRY_COMPARE(w.frame.height(), std::max(600, w.frame.minimumSizeHint().height()));
        QCOMPARE(w.frame.statusPanels[2]->width(), 680);
        w.frame.resize(700, 800);
        QTRY_COMPARE(w.frame.statusPanels[2]->width(), 380);
    }

    // At the smallest height the window allows, no page is squeezed below
    // what its rows need (squeezed rows overlap each other).
    void smallestWindowLeavesPagesTheirRoom() {
        Window w;
        w.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.frame));
        w.frame.resize(800, 400);
        QTRY_COMPARE(w.frame.height(), w.frame.minimumHeight());
        // Even the smallest height the window allows is at least 600.
        QVERIFY(w.frame.minimumHeight() >= 600);
        for (QWidget* page : {static_cast<QWidget*>(w.frame.FrameSheet), static_cast<QWidget*>(w.frame.MaskSheet)}) {
            w.frame.PageControl1->setCurrentWidget(page);
            // Each page is made current in turn, because only the shown page is laid out to its
            // real height.
            QTRY_VERIFY2(page->height() >= page->minimumSizeHint().height(), qPrintable(page->objectName()));
        }
    }

    // Exit hides the window without asking for confirmation, even with an unsaved edit.
    void exitClosesAtOnceWithUnsavedEdit() {
        Window w;
        w.frame.show();
        w.open(w.write("a.png", filled(10, 10, {1, 1, 1})));
        w.edit(filled(3, 3, {5, 5, 5}));
        w.frame.Exit1->trigger();
        QVERIFY(!w.frame.isVisible());
        QVERIFY(w.prompts->confirmTexts.isEmpty());
    }

    // A missing file produces one error that names it, and the window stays usable for the next
    // open.
    void failingCommandShowsErrorAndGoesOn() {
        Window w;
        w.prompts->openAnswers.push_back(w.folder.filePath("missing.png"));
        w.frame.btnOpen->click();
        QCOMPARE(w.prompts->errors.size(), 1);
        QVERIFY(w.prompts->errors[0].contains("missing.png"));
        w.open(w.write("a.png", filled(10, 10, {1, 1, 1})));
        QCOMPARE(w.panel(1), QString("10x10"));
    }

    void menusAndToolBarAsLaidOut() {
        Window w;
        const QList<QAction*> top = w.frame.menuBar()->actions();
        QStringList titles;
        for (QAction* action : top) titles << action->text();
        QCOMPARE(titles, QStringList({"File", "Edit", "Tools", "Help", "Feedback"}));
        // Feedback is a top-level entry that acts directly and opens no submenu.
        QVERIFY(!top.last()->menu());
        const auto entries = [](QMenu* menu) {
            QStringList texts;
            for (QAction* action : menu->actions()) texts << (action->isSeparator() ? "-" : action->text());
            return texts;
        };
        QCOMPARE(entries(top[0]->menu()), QStringList({"New", "New from Clipboard", "Open", "-", "Save",
                                                       "Save as...", "-", "Acquire image", "-", "Print Setup",
                                                       "Print", "-", "Exit"}));
        QCOMPARE(entries(top[1]->menu()),
                 QStringList({"Undo", "-", "Flip", "Rotate", "-", "Image Size...", "Canvas Size...", "-", "Crop...",
                              "Crop to selection", "Deselect"}));
        QCOMPARE(entries(w.frame.PopupCrop), QStringList({"Crop To Selection", "Deselect"}));
        // No action has a keyboard shortcut, so keys reach the menus only through the menu bar.
        for (QAction* action : w.frame.findChildren<QAction*>()) QVERIFY(action->shortcut().isEmpty());

        w.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.frame));
        // The tool buttons are 40x40 at y 4. Within a group they sit 42 apart, for example New 4,
        // Open 46, Save 88, Print 130. Between groups they sit 50 apart, for example Print 130 to
        // Undo 180.
        const std::pair<QToolButton*, int> positions[] = {
            {w.frame.btnNew, 4},         {w.frame.btnPrint, 130},      {w.frame.btnUndo, 180},
            {w.frame.btnZoomOut, 230},   {w.frame.btnZoomIn, 314},     {w.frame.btnRotateLeft, 364},
            {w.frame.btnFlipHor, 456},   {w.frame.btnImageSize, 548},  {w.frame.btnCrop, 598}};
        for (const auto& [button, x] : positions) QCOMPARE(button->geometry(), QRect(x, 4, 40, 40));
        QCOMPARE(w.frame.btnRotateLeft->toolTip(), QString("Rotate Left ( 90\u00b0 Counterclockwise )"));
    }

    void controlsCarryAccessibleNames() {
        Window w;
        w.open(w.write("a.png", filled(10, 10, {1, 1, 1})));
        // Each tool button's accessible name equals its tooltip, and the tooltips must not be
        // empty.
        for (QToolButton* button : w.frame.Panel7->findChildren<QToolButton*>()) {
            QVERIFY(!button->toolTip().isEmpty());
            QCOMPARE(button->accessibleName(), button->toolTip());
        }
        for (QPushButton* button : {w.frame.btnApply, w.frame.btnSourceImage})
            QCOMPARE(button->accessibleName(), button->text());
        // The pages' own buttons get a name too, when they set none.
        for (QAbstractButton* button : w.frame.findChildren<QAbstractButton*>())
            QVERIFY2(!QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name).isEmpty(),
                     qPrintable(button->objectName()));
        // The status panels say what they hold.
        QStringList panels;
        // Unlike their visible text, the panels' accessible names carry a label, such as "Zoom: "
        // before the percentage or "No selection" for the empty panel.
        for (QLabel* panel : w.frame.statusPanels) panels << panel->accessibleName();
        QCOMPARE(panels, QStringList({"Zoom: 100%", "Size: 10x10", "No selection", "Web site: quillmount.example"}));
    }
};

}  // namespace qm

QTEST_MAIN(qm::MainWindowTest)
#include "main_window_test.moc"
