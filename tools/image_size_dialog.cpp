/*
 * Builds the Image Size dialog for a picture of the given reference size: a new width and height,
 * each also shown as a percent of the old side, plus a resample filter. Focus events on the two
 * size edits go through the event filter to their enter and exit handlers. FormActivate sets the
 * focus flags from where the focus is, and SizeChange uses them to tell which side the user is
 * typing into. That side drives its own percent and, with the aspect box checked, the other side
 * and its percent. After accept the caller reads newWidth(), newHeight() and filter().
 */
#include "tools/image_size_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "tools/edit_value.h"
#include "tools/image_size_math.h"
#include "tools/read_only_edit.h"

namespace qm {

namespace {

QLineEdit* sizeEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setFixedWidth(56);
    return edit;
}

}  // namespace

TfImageSize::TfImageSize(int referenceWidth, int referenceHeight, QWidget* parent)
    : ActivationDialog(parent), referenceWidth_(referenceWidth), referenceHeight_(referenceHeight) {
    setObjectName("fImageSize");
    setWindowTitle("Image Size");
    setFixedSize(399, 188);

    GroupBox101 = new QGroupBox(" Image size ", this);
    GroupBox101->setObjectName("GroupBox101");
    GroupBox101->setFixedWidth(228);
    auto* grid = new QGridLayout(GroupBox101);
    grid->setHorizontalSpacing(4);
    auto* current = new QLabel("Current", GroupBox101);
    current->setToolTip("Old value");
    grid->addWidget(current, 0, 1, Qt::AlignRight | Qt::AlignBottom);
    grid->addWidget(new QLabel("New", GroupBox101), 0, 2, Qt::AlignHCenter | Qt::AlignBottom);
    Edit101 = readOnlyEdit(GroupBox101, "Edit101");
    Edit102 = readOnlyEdit(GroupBox101, "Edit102");
    EditW = sizeEdit(GroupBox101, "EditW");
    EditH = sizeEdit(GroupBox101, "EditH");
    Edit103 = readOnlyEdit(GroupBox101, "Edit103");
    Edit104 = readOnlyEdit(GroupBox101, "Edit104");
    // The row label is the buddy of the edit that takes the new value; every
    // field also gets its row and column as its name.
    const struct {
        const char *label, *side;
        QLineEdit *current, *edit, *percent;
    } rows[] = {{"Width:", "width", Edit101, EditW, Edit103}, {"Height:", "height", Edit102, EditH, Edit104}};
    // Row 0 holds the headings; the aspect box goes in the row after the last side.
    int row = 1;
    for (const auto& r : rows) {
        auto* caption = new QLabel(r.label, GroupBox101);
        caption->setBuddy(r.edit);
        r.current->setAccessibleName(QString("Current ") + r.side);
        r.edit->setAccessibleName(QString("New ") + r.side);
        r.percent->setAccessibleName(QString("New ") + r.side + " in percent");
        grid->addWidget(caption, row, 0);
        r.current->setFixedWidth(40);
        grid->addWidget(r.current, row, 1);
        grid->addWidget(r.edit, row, 2);
        r.percent->setFixedWidth(30);
        grid->addWidget(r.percent, row, 3);
        grid->addWidget(new QLabel("%", GroupBox101), row, 4);
        ++row;
    }
    CheckBox101 = new QCheckBox("Maintain aspect ratio", GroupBox101);
    CheckBox101->setObjectName("CheckBox101");
    CheckBox101->setChecked(true);
    grid->addWidget(CheckBox101, row, 0, 1, 5);

    GroupBox102 = new QGroupBox(" Resample filter ", this);
    GroupBox102->setObjectName("GroupBox102");
    ComboBox102 = new QComboBox(GroupBox102);
    ComboBox102->setObjectName("ComboBox102");
    // The list sets its entries off from the frame by a blank.
    for (const auto& filter : kResampleFilters) ComboBox102->addItem(" " + QString::fromUtf8(filter.caption));
    ComboBox102->setMaxVisibleItems(10);
    (new QVBoxLayout(GroupBox102))->addWidget(ComboBox102);

    btnOK = new QPushButton("OK", this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    btnCancel = new QPushButton("Cancel", this);
    btnCancel->setObjectName("btnCancel");
    auto* side = new QVBoxLayout;
    side->addWidget(GroupBox102);
    side->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    side->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(GroupBox101);
    layout->addLayout(side);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(EditW, &QLineEdit::textChanged, this, [this] { SizeChange(); });
    connect(EditH, &QLineEdit::textChanged, this, [this] { SizeChange(); });
    // A line edit sends no signal when it gains or loses focus, so the dialog watches those events
    // itself.
    EditW->installEventFilter(this);
    EditH->installEventFilter(this);
    // The dialog starts filled in before its first activation, which fills it again.
    FormActivate();
}

void TfImageSize::FormActivate() {
    // The flags go first, so these writes drive nothing.
    widthFocus_ = heightFocus_ = false;
    const QString width = QString::number(referenceWidth_), height = QString::number(referenceHeight_);
    setEditText(EditW, width);
    setEditText(Edit101, width);
    setEditText(EditH, height);
    setEditText(Edit102, height);
    setEditText(Edit103, "100");
    setEditText(Edit104, "100");
    // Each activation also goes back to the first filter.
    ComboBox102->setCurrentIndex(0);
    // The flags mean "has the focus"; an edit focused before this ran keeps it.
    widthFocus_ = EditW->hasFocus();
    heightFocus_ = EditH->hasFocus();
}

bool TfImageSize::eventFilter(QObject* watched, QEvent* event) {
    // The enter and exit handlers run first; the base filter then decides what becomes of the
    // event.
    const bool in = event->type() == QEvent::FocusIn, out = event->type() == QEvent::FocusOut;
    if (watched == EditW && in) EditWEnter();
    if (watched == EditW && out) EditWExit();
    if (watched == EditH && in) EditHEnter();
    if (watched == EditH && out) EditHExit();
    return ActivationDialog::eventFilter(watched, event);
}

void TfImageSize::SizeChange() {
    const bool keepAspect = CheckBox101->isChecked();
    // Only a side marked as focused drives the others, so text the program writes while no flag is
    // set changes nothing.
    if (widthFocus_) {
        // Text that is not a whole number reads as 0.
        const int width = editInteger(EditW->text(), 0);
        setEditText(Edit103, QString::number(sizePercent(width, referenceWidth_)));
        if (keepAspect) {
            // The height is worked out from the reference proportions, not the current height. It
            // is then read back from the edit, so the percent matches the number shown.
            setEditText(EditH, QString::number(aspectSide(referenceHeight_, width, referenceWidth_)));
            const int height = editInteger(EditH->text(), 0);
            setEditText(Edit104, QString::number(sizePercent(height, referenceHeight_)));
        }
    }
    // The height side mirrors the width side with the roles swapped.
    if (heightFocus_) {
        const int height = editInteger(EditH->text(), 0);
        setEditText(Edit104, QString::number(sizePercent(height, referenceHeight_)));
        if (keepAspect) {
            setEditText(EditW, QString::number(aspectSide(referenceWidth_, height, referenceHeight_)));
            const int width = editInteger(EditW->text(), 0);
            setEditText(Edit103, QString::number(sizePercent(width, referenceWidth_)));
        }
    }
}

// Blank or unreadable text gives 1 here, where the percent display reads it as 0.
int TfImageSize::newWidth() const { return editInteger(EditW->text(), 1); }
int TfImageSize::newHeight() const { return editInteger(EditH->text(), 1); }
// The list index is cast directly, in the order the filters were added to the list.
ResampleFilter TfImageSize::filter() const { return ResampleFilter(ComboBox102->currentIndex()); }

}  // namespace qm
