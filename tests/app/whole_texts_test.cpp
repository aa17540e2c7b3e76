// Every caption of the window shows whole at the desktop fonts people use:
// the controls grow with the font instead of cutting their text.
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "app/main_window.h"
#include "documents/new_image_dialog.h"
#include "tests/support/scripted_prompts.h"

namespace qm {

namespace {

// What of `widget`'s own text does not fit it, or empty.
QString cutText(QWidget* widget) {
    // The widget's own font, which follows the application font the test set, is what the text
    // must fit at.
    const QFontMetrics metrics = widget->fontMetrics();
    // An entry counts as cut when its advance plus 24 pixels exceeds the box's width; the first
    // such entry is returned.
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // The list's entries show in the closed box too.
        for (int i = 0; i < combo->count(); ++i)
            if (metrics.horizontalAdvance(combo->itemText(i)) + 24 > combo->width()) return combo->itemText(i);
        return {};
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        // Buttons with no text, or with "...", are skipped.
        if (button->text().isEmpty() || button->text() == "...") return {};
        // A button is cut when its laid-out width is below its size hint's width.
        return button->width() < button->sizeHint().width() ? button->text() : QString();
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        // Wrapped labels are skipped, because their width is not the measure; the dialog test
        // compares its wrapped message's height instead.
        if (label->text().isEmpty() || label->wordWrap()) return {};
        return label->width() < label->sizeHint().width() ? label->text() : QString();
    }
    if (auto* group = qobject_cast<QGroupBox*>(widget))
        return group->width() < metrics.horizontalAdvance(group->title()) ? group->title() : QString();
    return {};
}

}  // namespace

class WholeTextsTest : public QObject {
    Q_OBJECT
private slots:
    // Three rows, named "9 pt", "10 pt" and "11 pt".
    void captionsAreWhole_data() {
        QTest::addColumn<int>("points");
        for (int points : {9, 10, 11}) QTest::addRow("%d pt", points) << points;
    }

    void captionsAreWhole() {
        QFETCH(int, points);
        // The font is restored just before the verdict, so a finished row leaves the next test the
        // font it found.
        const QFont before = QApplication::font();
        QFont font = before;
        font.setPointSize(points);
        QApplication::setFont(font);
        QTemporaryDir folder;
        TfFrame frame(std::filesystem::path(QUILLMOUNT_SOURCE_DIR) / "data",
                      std::make_unique<testing::ScriptedPrompts>());
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QStringList cut;
        // Each page in front in turn, so that its controls are laid out.
        for (QTabWidget* pages : frame.findChildren<QTabWidget*>()) {
            for (int page = 0; page < pages->count(); ++page) {
                pages->setCurrentIndex(page);
                // Lets the layout of the page just brought forward run before it is measured.
                QCoreApplication::processEvents();
                for (QWidget* widget : pages->widget(page)->findChildren<QWidget*>())
                    if (widget->isVisible())
                        if (const QString text = cutText(widget); !text.isEmpty())
                            cut << widget->objectName() + ": " + text;
            }
        }
        // A second pass over the whole window reaches widgets outside any tab page; anything found
        // twice is merged below.
        for (QWidget* widget : frame.findChildren<QWidget*>())
            if (widget->isVisible())
                if (const QString text = cutText(widget); !text.isEmpty()) cut << widget->objectName() + ": " + text;
        cut.removeDuplicates();
        QApplication::setFont(before);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
    }

    void newImageDialogShowsItsTextsWhole_data() { captionsAreWhole_data(); }
    void newImageDialogShowsItsTextsWhole() {
        QFETCH(int, points);
        const QFont before = QApplication::font();
        QFont font = before;
        font.setPointSize(points);
        QApplication::setFont(font);
        TNewImageForm dialog;
        // With these choices the dialog's size message has text, which the check below requires.
        dialog.RadioButton4->setChecked(true);
        dialog.Edit1->setText("99999");  // the size message's longest kind: too large
        dialog.Edit2->setText("99999");
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QStringList cut;
        for (QWidget* widget : dialog.findChildren<QWidget*>())
            if (widget->isVisible())
                if (const QString text = cutText(widget); !text.isEmpty()) cut << text;
        QLabel* message = dialog.sizeProblemLabel;
        QVERIFY(!message->text().isEmpty());
        // The wrapped message counts as cut when its height is less than it needs at its current
        // width.
        if (message->height() < message->heightForWidth(message->width())) cut << message->text();
        QApplication::setFont(before);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
    }
};

}  // namespace qm

QTEST_MAIN(qm::WholeTextsTest)
#include "whole_texts_test.moc"
