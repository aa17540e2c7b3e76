/*
 * Exercises the picture view inside a shown window by sending it synthetic mouse, key and
 * context-menu events. It checks that dragging selects only in crop mode, viewport points map to
 * picture pixels at each zoom, the selection grips show on dark and light pictures, the pop-up
 * menu opens from the keyboard, a bare click drops the selection, and large pictures scroll.
 * Points are given relative to pictureOrigin(), so they hold wherever the view places the picture.
 * The Window fixes the size at 900x700 so the layout does not depend on the platform's default
 * size.
 */
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QContextMenuEvent>
#include <QToolButton>

#include "app/main_window.h"
#include "app/picture_view.h"
#include "tests/support/scripted_prompts.h"

namespace qm {

namespace {

// The global position is mapped from the target, and sendEvent delivers the event at once without
// going through the event queue.
void send(QWidget* target, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Drags with the left button from `from` to `to`, in viewport coordinates.
void drag(PictureView* view, QPointF from, QPointF to) {
    QWidget* surface = view->viewport();
    send(surface, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // The midpoint move gives the view a motion event between press and release. While moving, the
    // held buttons report the left button but the changing button is none.
    send(surface, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    send(surface, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(surface, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

struct Window {
    QTemporaryDir folder;
    TfFrame frame{std::filesystem::path(folder.path().toStdString()) / "data",
                  std::make_unique<testing::ScriptedPrompts>()};
    Window(int width, int height) {
        frame.newPictureSequence(Image(width, height, Rgb{50, 60, 70}), "picture.png");
        frame.resize(900, 700);
        frame.show();
    }
    PictureView* view() { return frame.ImageView; }
    QString selectionPanel() { return frame.statusPanels[2]->text(); }
};

}  // namespace

class PictureViewTest : public QObject {
    Q_OBJECT
private slots:
    // Without crop mode a drag selects nothing. In crop mode, dragging from 10.5,20.5 to
    // 129.5,99.5 gives the inclusive Selection{10,20,129,99}, shown as (129-10+1)x(99-20+1), which
    // is 120x80.
    void dragSelectsPixelsInSelectionModeOnly() {
        Window w(200, 100);
        QVERIFY(QTest::qWaitForWindowExposed(&w.frame));
        const QPointF origin = w.view()->pictureOrigin();
        drag(w.view(), origin + QPointF(10.5, 20.5), origin + QPointF(129.5, 99.5));
        QVERIFY(!w.frame.document().selection());
        QCOMPARE(w.selectionPanel(), QString());

        w.frame.btnCrop->setChecked(true);
        w.frame.UpdateControls();
        drag(w.view(), origin + QPointF(10.5, 20.5), origin + QPointF(129.5, 99.5));
        QCOMPARE(w.frame.document().selection(), (Selection{10, 20, 129, 99}));
        QCOMPARE(w.selectionPanel(), QString("Selected: 120x80"));
        QVERIFY(w.frame.Croptoselection1->isEnabled() && w.frame.Pop1desel->isEnabled());

        // Dragging past the picture stops at its edge.
        drag(w.view(), origin + QPointF(150.5, 50.5), origin + QPointF(400, -40));
        QCOMPARE(w.frame.document().selection(), (Selection{150, 0, 199, 50}));
    }

    // The grips show on a black picture and on a white one alike.
    void gripsStandOutOnAnyPicture_data() {
        QTest::addColumn<int>("grey");
        QTest::newRow("black picture") << 0;
        QTest::newRow("white picture") << 255;
    }
    void gripsStandOutOnAnyPicture() {
        QFETCH(int, grey);
        Window w(200, 100);
        const auto level = std::uint8_t(grey);
        w.frame.newPictureSequence(Image(200, 100, Rgb{level, level, level}), "picture.png");
        QVERIFY(QTest::qWaitForWindowExposed(&w.frame));
        w.frame.document().setSelection(Selection{50, 20, 149, 79});
        const QImage shown = w.view()->viewport()->grab().toImage();
        const QPointF origin = w.view()->pictureOrigin();
        // Around the grip at the middle of the bottom edge, inside the picture.
        const QPoint centre = (origin + QPointF(100, 79)).toPoint();
        int standingOut = 0;
        // The scan covers kGripSize rows above the edge, within kGripSize to either side. It
        // counts pixels whose grey level differs from the picture's by more than 200, a test only
        // a colour far from black on the black picture, or far from white on the white one, can
        // pass.
        for (int y = centre.y() - PictureView::kGripSize; y < centre.y(); ++y)
            for (int x = centre.x() - PictureView::kGripSize; x <= centre.x() + PictureView::kGripSize; ++x)
                if (std::abs(qGray(shown.pixel(x, y)) - grey) > 200) ++standingOut;
        QVERIFY(standingOut >= 4);
    }

    // Shift+F10 and the Menu key open the picture's pop-up menu over the
    // selection, as a right click would.
    void popupMenuOpensFromTheKeyboard_data() {
        QTest::addColumn<bool>("menuKey");
        QTest::newRow("Shift+F10") << false;
        QTest::newRow("Menu key") << true;
    }
    void popupMenuOpensFromTheKeyboard() {
        QFETCH(bool, menuKey);
        Window w(200, 100);
        QVERIFY(QTest::qWaitForWindowExposed(&w.frame));
        // The view must take Tab focus, otherwise keyboard users could not reach it to open the
        // menu.
        QVERIFY(w.view()->focusPolicy() & Qt::TabFocus);
        w.frame.document().setSelection(Selection{20, 10, 59, 49});
        w.frame.UpdateControls();
        QWidget* shown = nullptr;
        QPoint at;
        // The zero-delay timer fires from the event loop that runs while the menu is open. It
        // records the pop-up and its position, then closes it so the key press or sent event
        // returns.
        QTimer::singleShot(0, [&] {
            shown = QApplication::activePopupWidget();
            if (shown) {
                at = shown->pos();
                shown->close();
            }
        });
        if (menuKey) {
            // An event with the keyboard reason and empty positions, as the Menu key produces.
            QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), QPoint());
            QApplication::sendEvent(w.view(), &event);
        } else {
            QTest::keyClick(w.view(), Qt::Key_F10, Qt::ShiftModifier);
        }
        QCOMPARE(shown, static_cast<QWidget*>(w.frame.PopupCrop));
        // The selection 20..59 by 10..49 has its centre at 40,30 from the picture origin, and the
        // menu's top-left is expected exactly there in global coordinates.
        const QPointF centre = w.view()->pictureOrigin() + QPointF(40, 30);
        QCOMPARE(at, w.view()->viewport()->mapToGlobal(centre.toPoint()));
        QVERIFY(w.frame.Pop1crop->isEnabled());
    }

    void zoomedDragMapsToPicturePixels() {
        Window w(100, 80);
        QVERIFY(QTest::qWaitForWindowExposed(&w.frame));
        // At 200%, the viewport offset 20.5,10.5 maps to pixel 10,5. The offset 61,41 halves to
        // 30.5,20.5, which truncates to 30,20.
        w.frame.btnZoomIn->click();  // 200%
        w.frame.btnCrop->setChecked(true);
        w.frame.UpdateControls();
        const QPointF origin = w.view()->pictureOrigin();
        drag(w.view(), origin + QPointF(20.5, 10.5), origin + QPointF(61, 41));
        QCOMPARE(w.frame.document().selection(), (Selection{10, 5, 30, 20}));
    }

    void clickWithoutDragDropsSelection() {
        Window w(200, 100);
        QVERIFY(QTest::qWaitForWindowExposed(&w.frame));
        w.frame.btnCrop->setChecked(true);
        w.frame.UpdateControls();
        const QPointF origin = w.view()->pictureOrigin();
        drag(w.view(), origin + QPointF(5.5, 5.5), origin + QPointF(50.5, 50.5));
        QVERIFY(w.frame.document().selection());
        // A press and release at the same point, with no movement between them, clears the
        // selection.
        drag(w.view(), origin + QPointF(120.5, 70.5), origin + QPointF(120.5, 70.5));
        QVERIFY(!w.frame.document().selection());
        QCOMPARE(w.selectionPanel(), QString());
        QVERIFY(!w.frame.Croptoselection1->isEnabled());
    }

    // A 5000x4000 picture at 100% in a 900x700 window scrolls. The horizontal maximum is the
    // picture width minus the viewport width, and scrolling to 1000 moves the origin to -1000.
    void largePictureScrolls() {
        Window w(5000, 4000);
        QVERIFY(QTest::qWaitForWindowExposed(&w.frame));
        QScrollBar* across = w.view()->horizontalScrollBar();
        QCOMPARE(across->maximum(), 5000 - w.view()->viewport()->width());
        across->setValue(1000);
        QCOMPARE(w.view()->pictureOrigin().x(), -1000.0);
        w.frame.btnZoomOut->click();  // 50%: still wider than the view
        QCOMPARE(across->maximum(), 2500 - w.view()->viewport()->width());
        // Three more halvings go 25%, 12%, 6%, giving a 300-pixel-wide picture. That fits the
        // view, so the scroll range is 0 and the picture is centred with a positive origin.
        for (int i = 0; i < 3; ++i) w.frame.btnZoomOut->click();  // 6%: fits and is centred
        QCOMPARE(across->maximum(), 0);
        QVERIFY(w.view()->pictureOrigin().x() > 0);

        // Back to Actual Size from the centred picture: its middle stays in the middle.
        w.frame.btnZoom100->click();
        const QPoint middle = w.view()->pixelAt(QPointF(w.view()->viewport()->rect().center()));
        QVERIFY2(std::abs(middle.x() - 2500) < 100 && std::abs(middle.y() - 2000) < 100,
                 qPrintable(QString("middle pixel %1,%2").arg(middle.x()).arg(middle.y())));
    }
};

}  // namespace qm

QTEST_MAIN(qm::PictureViewTest)
#include "picture_view_test.moc"
