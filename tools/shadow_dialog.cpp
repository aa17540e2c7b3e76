/*
 * Builds a fixed-size dialog for a drop shadow: a group box with three numeric rows (radius,
 * horizontal offset, vertical offset), each an edit with an UpDown beside it, a ColorButton for
 * the shadow colour, and OK and Cancel buttons that accept or reject the dialog. The accessors
 * read the edits' text and the button's choice after exec returns, so the UpDown ranges bound only
 * the arrows, not what is read back.
 */
#include "tools/shadow_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "tools/edit_value.h"
#include "tools/up_down.h"
#include "widgets/color_button.h"

namespace qm {

Tform_shadow::Tform_shadow(QWidget* parent) : QDialog(parent) {
    setObjectName("form_shadow");
    setWindowTitle("Add a drop shadow");
    setFixedSize(352, 176);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName("GroupBox1");
    auto* grid = new QGridLayout(GroupBox1);
    // Adds one row: the caption in column 0, a 50-pixel edit in column 1 and its UpDown in column
    // 2. The UpDown is built with position 3, which its constructor clamps into range and writes
    // into the edit, so every row opens showing 3.
    const auto addValue = [&](int row, const char* label, QLineEdit*& edit, UpDown*& upDown, const char* editName,
                              const char* upDownName, int minimum, int maximum) {
        auto* caption = new QLabel(label, GroupBox1);
        grid->addWidget(caption, row, 0);
        edit = new QLineEdit(GroupBox1);
        edit->setObjectName(editName);
        caption->setBuddy(edit);
        edit->setFixedWidth(50);
        grid->addWidget(edit, row, 1);
        upDown = new UpDown(edit, minimum, maximum, 3, GroupBox1);
        upDown->setObjectName(upDownName);
        grid->addWidget(upDown, row, 2, Qt::AlignLeft);
    };
    addValue(0, "Radius", Edit5, UpDown4, "Edit5", "UpDown4", 1, 50);
    addValue(1, "Horiz Offset", Edit6, UpDown5, "Edit6", "UpDown5", -30, 30);
    addValue(2, "Vert Offset", Edit7, UpDown6, "Edit7", "UpDown6", -30, 30);
    auto* colorCaption = new QLabel("Shadow color", GroupBox1);
    grid->addWidget(colorCaption, 3, 0);
    ShadowColor = new ColorButton(GroupBox1);
    ShadowColor->setObjectName("ShadowColor");
    colorCaption->setBuddy(ShadowColor);
    ShadowColor->setToolTip("Shadow color");
    grid->addWidget(ShadowColor, 3, 1, 1, 2, Qt::AlignLeft);
    // The empty fourth column takes the spare width, which keeps the three used columns packed to
    // the left.
    grid->setColumnStretch(3, 1);

    JvXPButton1 = new QPushButton("OK", this);
    JvXPButton1->setObjectName("JvXPButton1");
    JvXPButton1->setDefault(true);
    JvXPButton2 = new QPushButton("Cancel", this);
    JvXPButton2->setObjectName("JvXPButton2");
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(JvXPButton1);
    buttons->addWidget(JvXPButton2);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(GroupBox1, 1);
    layout->addLayout(buttons);

    connect(JvXPButton1, &QPushButton::clicked, this, &QDialog::accept);
    connect(JvXPButton2, &QPushButton::clicked, this, &QDialog::reject);
}

// The offsets are read from the edit's text, not from the UpDown's position, with 0 passed to
// editInteger alongside it.
int Tform_shadow::offsetX() const { return editInteger(Edit6->text(), 0); }
int Tform_shadow::offsetY() const { return editInteger(Edit7->text(), 0); }
Rgb Tform_shadow::colour() const { return ShadowColor->choice().resolved(); }

}  // namespace qm
