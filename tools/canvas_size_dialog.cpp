/*
 * Runs the Canvas Size dialog over a private copy of the source image: a new width and height, the
 * picture's place and a canvas colour, with a scaled preview redrawn on every change. Each
 * activation, and the constructor, resets all fields to the source's size, a white canvas and the
 * centred place. Preview() records the clamped values it drew in previewed_, and result() builds
 * the full-size image from that record. This is why both buttons preview before closing. While the
 * aspect box is checked, the two spin boxes set each other through canvasAspectSide.
 */
#include "tools/canvas_size_dialog.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include "tools/read_only_edit.h"
#include "tools/typed_spin_box.h"
#include "widgets/color_button.h"

namespace qm {

namespace {

QSpinBox* sideSpin(QWidget* parent, const char* name) {
    // The aspect-ratio exchange runs on whole numbers, not on each digit.
    auto* spin = new TypedSpinBox(parent);
    spin->setObjectName(name);
    // The spin box itself holds typed values within 1 ... 9999.
    spin->setRange(kMinCanvasSide, kMaxCanvasSide);
    return spin;
}

}  // namespace

TfCanvasSize::TfCanvasSize(const Image& source, QWidget* parent) : ActivationDialog(parent), sourceCopy_(source) {
    setObjectName("fCanvasSize");
    setWindowTitle("Canvas Size");
    setFixedSize(337, 387);

    Image201 = new QLabel(this);
    Image201->setObjectName("Image201");
    Image201->setFixedSize(kPreviewBoxWidth, kPreviewBoxHeight);
    Image201->setAlignment(Qt::AlignCenter);
    Image201->setAccessibleName("Preview");

    ComboBox202 = new QComboBox(this);
    ComboBox202->setObjectName("ComboBox202");
    // The list sets its entries off from the frame by a blank.
    for (const auto& place : kCanvasAnchors) ComboBox202->addItem(" " + QString::fromUtf8(place.caption));
    ComboBox202->setMaxVisibleItems(9);
    CanvasColor = new ColorButton(this);
    CanvasColor->setObjectName("CanvasColor");
    CanvasColor->setToolTip("Canvas color");
    auto* placement = new QGridLayout;
    auto* placementCaption = new QLabel("Placement:", this);
    placementCaption->setBuddy(ComboBox202);
    auto* colorCaption = new QLabel("Canvas Color:", this);
    colorCaption->setBuddy(CanvasColor);
    placement->addWidget(placementCaption, 0, 0);
    placement->addWidget(ComboBox202, 0, 1);
    placement->addWidget(colorCaption, 1, 0);
    placement->addWidget(CanvasColor, 1, 1, Qt::AlignLeft);
    placement->setColumnStretch(2, 1);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* sizes = new QGridLayout;
    auto* current = new QLabel("Current", this);
    current->setToolTip("Old value");
    sizes->addWidget(current, 0, 1, Qt::AlignRight);
    sizes->addWidget(new QLabel("New", this), 0, 2, Qt::AlignHCenter);
    Edit201 = readOnlyEdit(this, "Edit201");
    Edit202 = readOnlyEdit(this, "Edit202");
    SpinEdit201 = sideSpin(this, "SpinEdit201");
    SpinEdit202 = sideSpin(this, "SpinEdit202");
    // The row label is the buddy of the spin box that takes the new value;
    // both fields of a row also get their row and column as their name.
    const struct {
        const char *label, *side;
        QLineEdit* current;
        QSpinBox* spin;
    } rows[] = {{"Width:", "width", Edit201, SpinEdit201}, {"Height:", "height", Edit202, SpinEdit202}};
    // Row 0 holds the column headings, so the sides take rows 1 and 2 and the aspect box row 3.
    int row = 1;
    for (const auto& r : rows) {
        auto* caption = new QLabel(r.label, this);
        caption->setBuddy(r.spin);
        r.current->setAccessibleName(QString("Current ") + r.side);
        r.spin->setAccessibleName(QString("New ") + r.side);
        sizes->addWidget(caption, row, 0);
        sizes->addWidget(r.current, row, 1);
        sizes->addWidget(r.spin, row, 2);
        ++row;
    }
    CheckBox201 = new QCheckBox("Maintain aspect ratio", this);
    CheckBox201->setObjectName("CheckBox201");
    CheckBox201->setChecked(true);
    sizes->addWidget(CheckBox201, 3, 0, 1, 3);

    btReset = new QPushButton(style()->standardIcon(QStyle::SP_BrowserReload), "Reset", this);
    btReset->setObjectName("btReset");
    JvXPButton1 = new QPushButton("OK", this);
    JvXPButton1->setObjectName("JvXPButton1");
    JvXPButton1->setDefault(true);
    JvXPButton2 = new QPushButton("Cancel", this);
    JvXPButton2->setObjectName("JvXPButton2");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btReset);
    buttons->addStretch();
    buttons->addWidget(JvXPButton1);
    buttons->addWidget(JvXPButton2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Image201, 0, Qt::AlignHCenter);
    layout->addLayout(placement);
    layout->addWidget(line);
    layout->addLayout(sizes);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(btReset, &QPushButton::clicked, this, [this] { btResetClick(); });
    // Both buttons refresh the preview before they close the dialog.
    connect(JvXPButton1, &QPushButton::clicked, this, [this] { Preview(); accept(); });
    connect(JvXPButton2, &QPushButton::clicked, this, [this] { Preview(); reject(); });
    connect(ComboBox202, &QComboBox::currentIndexChanged, this, [this] { Preview(); });
    connect(CanvasColor, &ColorButton::choiceChanged, this, [this] { Preview(); });
    // A spin box reports only real changes, so the aspect-ratio exchange
    // between the two ends when a side is set to what it shows. Typed digits
    // count once the number is complete (TypedSpinBox).
    connect(SpinEdit201, &QSpinBox::valueChanged, this, [this] { SpinEdit201Change(); });
    connect(SpinEdit202, &QSpinBox::valueChanged, this, [this] { SpinEdit202Change(); });
    // Filling the fields here means previewed_ and the preview already hold the source's values
    // before the dialog is first shown.
    FormActivate();
}

void TfCanvasSize::btResetClick() {
    // Example with a 400 x 300 source and the aspect box checked. Setting the width to 400, if it
    // changes, makes SpinEdit201Change set the height to 300. That height change sets the width to
    // 400 again, which is no change, so the exchange stops and the next line finds 300 already
    // there.
    SpinEdit201->setValue(sourceCopy_.width());
    SpinEdit202->setValue(sourceCopy_.height());
    setEditText(Edit201, QString::number(sourceCopy_.width()));
    setEditText(Edit202, QString::number(sourceCopy_.height()));
    // The canvas colour goes back to white.
    CanvasColor->setChoice(ColorChoice::of({255, 255, 255}));
    // Centered is entry 4 of the list.
    ComboBox202->setCurrentIndex(int(CanvasAnchor::Center));
    // Called outright, because a reset that changes nothing fires no signal and would leave
    // previewed_ stale.
    Preview();
}

void TfCanvasSize::SpinEdit201Change() {
    if (CheckBox201->isChecked())
        SpinEdit202->setValue(canvasAspectSide(SpinEdit201->value(), sourceCopy_.width(), sourceCopy_.height()));
    Preview();
}

void TfCanvasSize::SpinEdit202Change() {
    if (CheckBox201->isChecked())
        SpinEdit201->setValue(canvasAspectSide(SpinEdit202->value(), sourceCopy_.height(), sourceCopy_.width()));
    Preview();
}

// An empty list reports index -1, which maps to TopLeft.
CanvasAnchor TfCanvasSize::anchor() const { return CanvasAnchor(std::max(ComboBox202->currentIndex(), 0)); }
Rgb TfCanvasSize::canvasColour() const { return CanvasColor->choice().resolved(); }

void TfCanvasSize::Preview() {
    // Clamping again keeps the recorded size in range whatever the spin boxes hold.
    previewed_ = {clampCanvasSide(SpinEdit201->value()), clampCanvasSide(SpinEdit202->value()), anchor(),
                  canvasColour()};
    const PreviewSize size = previewSize(previewed_.width, previewed_.height);
    // An empty preview size clears the label instead of drawing a zero-sized image.
    if (size.width <= 0 || size.height <= 0) {
        Image201->clear();
        return;
    }
    QImage shown(size.width, size.height, QImage::Format_RGB888);
    shown.fill(Qt::black);
    // A preview of 2 pixels or less on a side is all frame, so only the black fill shows.
    if (size.width > 2 && size.height > 2) {
        // The canvas scaled into the frame: its colour, then the picture at
        // its place, scaled alike and cut at the canvas's edges.
        const QRect inner(1, 1, size.width - 2, size.height - 2);
        const Rgb c = previewed_.colour;
        QPainter painter(&shown);
        painter.fillRect(inner, QColor(c.r, c.g, c.b));
        painter.setClipRect(inner);
        painter.translate(inner.topLeft());
        // Maps canvas pixels onto the inner area: a 400-wide canvas in a 100-wide inner area gives
        // 0.25, which quarters every drawn coordinate.
        painter.scale(double(inner.width()) / previewed_.width, double(inner.height()) / previewed_.height);
        // A 400-wide picture centred on a 200-wide canvas starts at x = -100, drawn at -25 after
        // scaling, and the clip cuts off what lies left of the frame.
        const Point at = anchorOrigin(previewed_.anchor, sourceCopy_.width(), sourceCopy_.height(), previewed_.width,
                                      previewed_.height);
        // Wraps the copy's bytes without copying them, read as rows of width * 3 RGB bytes with no
        // padding; the wrapper lives only inside this block.
        const QImage picture(reinterpret_cast<const uchar*>(sourceCopy_.data()), sourceCopy_.width(),
                             sourceCopy_.height(), sourceCopy_.width() * 3, QImage::Format_RGB888);
        painter.drawImage(QPoint(at.x, at.y), picture);
    }
    Image201->setPixmap(QPixmap::fromImage(shown));
}

Image TfCanvasSize::result() const {
    // Built from the recorded values rather than the spin boxes, so the result is the picture the
    // last preview showed.
    return placeOnCanvas(sourceCopy_, previewed_.width, previewed_.height, previewed_.anchor, previewed_.colour);
}

}  // namespace qm
