// The window from the keyboard alone: F10 or a lone Alt open the first menu,
// and the menus answer the arrows, Enter and Escape.
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include "app/main_window.h"
#include "app/picture_view.h"
#include "tests/support/scripted_prompts.h"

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
};

}  // namespace qm

QTEST_MAIN(qm::KeyboardAccessTest)
#include "keyboard_access_test.moc"
