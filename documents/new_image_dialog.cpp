/*
 * Builds and runs the dialog that asks for the size, colour depth and fill of a new picture. The
 * constructor builds each group of widgets into named members, connects their signals, then calls
 * FormCreate, which sets the 320 x 240 starting size and draws the first preview. The shown
 * handlers each end in Preview, directly or through ComboBox1Change or Edit1Change, the two that
 * recompute ImageWidth and ImageHeight from the standard or custom fields. Preview refreshes the
 * size and file-size labels, the fill colour, the screen warning and the preview box, and disables
 * OK while sizeProblem reports a problem. Once the dialog is accepted, the caller reads
 * ImageWidth, ImageHeight and FillColor.
 */
#include "documents/new_image_dialog.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/whole_number.h"
#include "documents/new_image_glyphs.h"
#include "documents/new_image_size.h"

namespace qm {
namespace {

// Starting colour of the custom-colour swatch.
constexpr QColor kMoneyGreen(192, 220, 192);
// Size of the preview label inside the 188 x 148 screen frame; the preview image is clamped to it.
constexpr int kPreviewBoxWidth = 160, kPreviewBoxHeight = 120;

// The canvas swatch: a coloured panel that opens the colour dialog on a click.
class SwatchPanel : public QFrame {
public:
    using QFrame::QFrame;
    // Set by the owner; a press with nothing set does nothing.
    std::function<void()> clicked;

protected:
    // Any mouse press, of any button, runs the handler.
    void mousePressEvent(QMouseEvent*) override {
        if (clicked) clicked();
    }
};

// A caption for `value`, standing before it; its buddy for mnemonics and
// screen readers.
QLabel* captionFor(const QString& text, QWidget* value) {
    // Parented to the value's own parent so both live and are deleted with the same widget; value
    // should already have a parent, or the caption has none.
    auto* caption = new QLabel(text, value->parentWidget());
    caption->setBuddy(value);
    return caption;
}

QComboBox* dropDownList(QWidget* parent, const QStringList& items) {
    auto* box = new QComboBox(parent);
    box->addItems(items);
    return box;
}

int readNumber(const QLineEdit* edit, int fallback) {
    // Text that parseWholeNumber does not accept gives the fallback instead.
    return parseWholeNumber(edit->text().toStdString()).value_or(fallback);
}

}  // namespace

TNewImageForm::TNewImageForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Create a New Image");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The colour dialog returns an invalid colour when cancelled, which becomes nothing here;
    // Panel1DblClick asks for colours only through this function.
    chooseColor = [this](const QColor& initial) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(initial, this);
        if (!chosen.isValid()) return std::nullopt;
        return chosen;
    };
    // Laid out by layouts that start near the classic 544 x 408 pixels and
    // grow with the font, so that every caption and message shows whole.
    auto* form = new QGridLayout(this);
    // SetFixedSize gives the dialog its layout's size hint and keeps it from being resized, so it
    // grows with the font but the user cannot shrink it.
    form->setSizeConstraint(QLayout::SetFixedSize);
    form->setContentsMargins(8, 8, 11, 11);
    form->setHorizontalSpacing(11);
    auto* left = new QVBoxLayout;
    left->setSpacing(7);
    left->addWidget(buildImageTypeGroup());
    left->addWidget(buildCanvasGroup());
    left->addWidget(buildImageSizeGroup());
    left->addWidget(buildResolutionGroup());
    form->addLayout(left, 0, 0);
    form->addWidget(buildPreviewGroup(), 0, 1);
    // The labels and buttons span both columns of the bottom row.
    form->addLayout(buildLabelsAndButtons(), 1, 0, 1, 2);
    // Label6 exists only after buildPreviewGroup has run, so its bold font is set after the groups
    // are built.
    QFont bold = Label6->font();
    bold.setBold(true);
    Label6->setFont(bold);
    // The default choices set while building fire no handlers because nothing is connected until
    // here; FormCreate then sets the starting size and draws the first preview.
    connectHandlers();
    FormCreate();
}

QGroupBox* TNewImageForm::buildImageTypeGroup() {
    auto* group = new QGroupBox("Image type", this);
    auto* row = new QHBoxLayout(group);
    // Index 0 is colour and 1 black and white; ComboBox2Change and Preview test for index 0.
    ComboBox2 = dropDownList(group, {"Color (24 bit)", "Black and White (1 bit)"});
    ComboBox2->setAccessibleName("Image type");
    row->addStretch(1);
    row->addWidget(ComboBox2, 2);
    return group;
}

QGroupBox* TNewImageForm::buildCanvasGroup() {
    auto* group = new QGroupBox("Canvas", this);
    auto* grid = new QGridLayout(group);
    RadioButton1 = new QRadioButton("White", group);
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton("Custom color", group);
    auto* swatch = new SwatchPanel(group);
    swatch->setFixedSize(65, 17);
    // A press on the swatch opens the colour dialog through Panel1DblClick.
    swatch->clicked = [this] { Panel1DblClick(); };
    swatch->setFrameShape(QFrame::Box);
    swatch->setToolTip("Canvas color - Double Click to Edit");
    swatch->setAutoFillBackground(true);
    // Panel1 must be assigned before setSwatchColor, which writes into Panel1's palette.
    Panel1 = swatch;
    setSwatchColor(kMoneyGreen);
    grid->addWidget(RadioButton1, 0, 0);
    grid->addWidget(RadioButton2, 1, 0);
    grid->addWidget(swatch, 1, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    return group;
}

QGroupBox* TNewImageForm::buildImageSizeGroup() {
    auto* group = new QGroupBox("Image size", this);
    auto* grid = new QGridLayout(group);
    RadioButton3 = new QRadioButton("Standard", group);
    RadioButton3->setChecked(true);
    QStringList standardNames;
    for (const char* name : kStandardSizeNames) standardNames << name;
    ComboBox1 = dropDownList(group, standardNames);
    // The standard size shown at first; ComboBox1Change turns this index into pixels through
    // standardSize.
    ComboBox1->setCurrentIndex(3);
    ComboBox1->setAccessibleName("Standard size");
    RadioButton4 = new QRadioButton("Custom", group);

    Panel2 = new QWidget(group);
    // The custom fields start disabled because Standard is checked; RadioButton3Click and
    // RadioButton4Click switch which of the two is enabled.
    Panel2->setEnabled(false);
    auto* custom = new QGridLayout(Panel2);
    custom->setContentsMargins(0, 0, 0, 0);
    auto* widthIcon = new QLabel(Panel2);
    widthIcon->setPixmap(widthGlyph());
    widthIcon->setToolTip("Width");
    // Starting texts match the 320 x 240 that FormCreate sets.
    Edit1 = new QLineEdit("320", Panel2);
    Edit1->setAccessibleName("Width");
    widthIcon->setBuddy(Edit1);
    // Its index is cast straight to LengthUnit in Edit1Change, so the item order must follow that
    // enum.
    ComboBox3 = dropDownList(Panel2, {"Pixels", "Inches", "Cm"});
    ComboBox3->setAccessibleName("Unit");
    auto* heightIcon = new QLabel(Panel2);
    heightIcon->setPixmap(heightGlyph());
    heightIcon->setToolTip("Height");
    Edit2 = new QLineEdit("240", Panel2);
    Edit2->setAccessibleName("Height");
    heightIcon->setBuddy(Edit2);
    SpeedButton56 = new QToolButton(Panel2);
    SpeedButton56->setIcon(orientationGlyph());
    SpeedButton56->setIconSize({28, 16});
    SpeedButton56->setToolTip("Toggles between Landscape and Portrait");
    SpeedButton56->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Wide enough for six digits plus 10 pixels of padding, and never under 55 pixels.
    for (QLineEdit* edit : {Edit1, Edit2}) edit->setFixedWidth(std::max(55, edit->fontMetrics().horizontalAdvance("000000") + 10));
    custom->addWidget(widthIcon, 0, 0);
    custom->addWidget(Edit1, 0, 1);
    custom->addWidget(ComboBox3, 0, 2);
    custom->addWidget(heightIcon, 1, 0);
    custom->addWidget(Edit2, 1, 1);
    custom->addWidget(SpeedButton56, 1, 2);

    grid->addWidget(RadioButton3, 0, 0);
    grid->addWidget(ComboBox1, 0, 1);
    grid->addWidget(RadioButton4, 1, 0, Qt::AlignTop);
    grid->addWidget(Panel2, 1, 1);
    grid->setColumnStretch(1, 1);
    return group;
}

QGroupBox* TNewImageForm::buildResolutionGroup() {
    auto* group = new QGroupBox("Resolution", this);
    auto* row = new QHBoxLayout(group);
    Edit3 = new QLineEdit("72", group);
    Edit3->setAccessibleName("Resolution");
    // Wide enough for five digits plus padding, and never under 41 pixels.
    Edit3->setFixedWidth(std::max(41, Edit3->fontMetrics().horizontalAdvance("00000") + 10));
    // Its index is cast straight to ResolutionUnit, so the item order must follow that enum.
    ComboBox4 = dropDownList(group, {"Pixels/Inch", "Pixels/Cm"});
    ComboBox4->setAccessibleName("Resolution unit");
    row->addStretch(1);
    row->addWidget(Edit3);
    row->addSpacing(14);
    row->addWidget(ComboBox4);
    return group;
}

QGroupBox* TNewImageForm::buildPreviewGroup() {
    auto* group = new QGroupBox("Preview", this);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(18, 12, 18, 12);
    QStringList screenNames;
    for (const char* name : kScreenSizeNames) screenNames << name;
    ComboBox5 = dropDownList(group, screenNames);
    // Preview passes this index to screenSize.
    ComboBox5->setCurrentIndex(2);
    auto* screenLabel = captionFor("Screen (pixels)", ComboBox5);
    column->addWidget(screenLabel, 0, Qt::AlignHCenter);
    column->addWidget(ComboBox5, 0, Qt::AlignHCenter);
    column->addSpacing(12);

    auto* screen = new QFrame(group);
    screen->setFixedSize(188, 148);
    screen->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    screen->setAutoFillBackground(true);
    QPalette silver = screen->palette();
    silver.setColor(QPalette::Window, QColor(192, 192, 192));
    screen->setPalette(silver);
    Image3 = new QLabel(screen);
    // Placed 14 pixels in from the edges of the 188 x 148 frame, which leaves an equal border
    // around the 160 x 120 box: 188 - 160 = 28 and 148 - 120 = 28, split in half.
    Image3->setGeometry(14, 14, kPreviewBoxWidth, kPreviewBoxHeight);
    Image3->setAlignment(Qt::AlignCenter);
    auto* stand = new QLabel(group);
    stand->setPixmap(screenStandGlyph());
    column->addWidget(screen, 0, Qt::AlignHCenter);
    column->addWidget(stand, 0, Qt::AlignHCenter);

    Label6 = new QLabel("Exceeds screen size", group);
    Label6->setAlignment(Qt::AlignHCenter);
    // Hidden until needed, yet its room is kept so the dialog does not jump.
    QSizePolicy keepRoom = Label6->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    Label6->setSizePolicy(keepRoom);
    Label6->hide();
    column->addSpacing(12);
    column->addWidget(Label6);
    column->addStretch(1);
    return group;
}

QGridLayout* TNewImageForm::buildLabelsAndButtons() {
    auto* grid = new QGridLayout;
    grid->setContentsMargins(8, 8, 0, 0);
    grid->setHorizontalSpacing(12);
    // Starting texts, overwritten by Preview during FormCreate.
    Label5 = new QLabel("320 x 240 Pixels", this);
    Label2 = new QLabel("225 kB", this);
    grid->addWidget(new QLabel("Image size:", this), 0, 0);
    grid->addWidget(Label5, 0, 1);
    grid->addWidget(new QLabel("File size:", this), 1, 0);
    grid->addWidget(Label2, 1, 1);
    sizeProblemLabel = new QLabel(this);
    sizeProblemLabel->setStyleSheet("color: #c00000");
    sizeProblemLabel->setWordWrap(true);
    // Room for two lines of the longest message, so it shows whole.
    sizeProblemLabel->setMinimumHeight(2 * sizeProblemLabel->fontMetrics().lineSpacing());
    sizeProblemLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(sizeProblemLabel, 2, 0, 1, 2);
    BitBtn1 = new QPushButton("OK", this);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton("Cancel", this);
    for (QPushButton* button : {BitBtn1, BitBtn2})
        button->setMinimumSize(std::max(80, button->sizeHint().width()), 25);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    // The buttons take a third column beside the problem message, at the bottom right.
    grid->addLayout(buttons, 2, 2, Qt::AlignBottom | Qt::AlignRight);
    grid->setColumnStretch(1, 1);
    return grid;
}

void TNewImageForm::connectHandlers() {
    // Runs the handler only when a button becomes checked, so the uncheck that comes with checking
    // its partner does not run it a second time.
    const auto onCheck = [this](QRadioButton* button, void (TNewImageForm::*handler)()) {
        connect(button, &QRadioButton::toggled, this, [this, handler](bool checked) {
            if (checked) (this->*handler)();
        });
    };
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, &TNewImageForm::ComboBox2Change);
    onCheck(RadioButton1, &TNewImageForm::RadioButton1Click);
    // Both canvas buttons share one handler, which reads RadioButton2 to decide.
    onCheck(RadioButton2, &TNewImageForm::RadioButton1Click);
    onCheck(RadioButton3, &TNewImageForm::RadioButton3Click);
    onCheck(RadioButton4, &TNewImageForm::RadioButton4Click);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TNewImageForm::ComboBox1Change);
    connect(Edit1, &QLineEdit::textChanged, this, &TNewImageForm::Edit1Change);
    connect(Edit2, &QLineEdit::textChanged, this, &TNewImageForm::Edit2Change);
    connect(SpeedButton56, &QToolButton::clicked, this, &TNewImageForm::SpeedButton56Click);
    connect(Edit3, &QLineEdit::textChanged, this, &TNewImageForm::Edit3Change);
    connect(ComboBox4, &QComboBox::currentIndexChanged, this, &TNewImageForm::ComboBox4Change);
    connect(ComboBox5, &QComboBox::currentIndexChanged, this, &TNewImageForm::ComboBox5Change);
    // OK can be clicked only while enabled, which Preview allows only when sizeProblem finds
    // nothing.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TNewImageForm::FormCreate() {
    ImageWidth = 320;
    ImageHeight = 240;
    // The starting size is set directly rather than taken from the standard list; Preview then
    // fills every label and the preview box.
    Preview();
}

// The swatch colour lives only in the panel's palette, not in a member field.
QColor TNewImageForm::swatchColor() const { return Panel1->palette().color(QPalette::Window); }

void TNewImageForm::setSwatchColor(const QColor& colour) {
    QPalette palette = Panel1->palette();
    palette.setColor(QPalette::Window, colour);
    Panel1->setPalette(palette);
}

void TNewImageForm::ComboBox2Change() {
    const bool colour = ComboBox2->currentIndex() == 0;
    // In black and white the second canvas choice becomes black and the swatch is hidden.
    RadioButton2->setText(colour ? "Custom color" : "Black");
    Panel1->setVisible(colour);
    Preview();
}

void TNewImageForm::RadioButton1Click() {
    // The swatch takes clicks only while the second canvas choice is checked.
    Panel1->setEnabled(RadioButton2->isChecked());
    Preview();
}

void TNewImageForm::Panel1DblClick() {
    // A cancelled dialog keeps the old colour; the preview is redrawn either way.
    if (const auto chosen = chooseColor(swatchColor())) setSwatchColor(*chosen);
    Preview();
}

void TNewImageForm::RadioButton3Click() {
    ComboBox1->setEnabled(true);
    Panel2->setEnabled(false);
    // Recomputes the size from the chosen standard entry.
    ComboBox1Change();
}

void TNewImageForm::RadioButton4Click() {
    ComboBox1->setEnabled(false);
    Panel2->setEnabled(true);
    const int width = ImageWidth, height = ImageHeight;  // setting the texts recomputes them
    Edit1->setText(QString::number(width));
    Edit2->setText(QString::number(height));
    // The unit is reset to pixels so the copied pixel counts are read as pixels, then the size is
    // recomputed once all the fields agree.
    ComboBox3->setCurrentIndex(0);
    Edit1Change();
}

void TNewImageForm::ComboBox1Change() {
    // Standard sizes depend on resolution: the Edit3 number, or 72 if it cannot be read, in the
    // unit chosen in ComboBox4.
    const PixelSize size = standardSize(ComboBox1->currentIndex(), readNumber(Edit3, 72),
                                        static_cast<ResolutionUnit>(ComboBox4->currentIndex()));
    ImageWidth = size.width;
    ImageHeight = size.height;
    Preview();
}

void TNewImageForm::Edit1Change() {
    // Fields that cannot be read count as 100.
    const PixelSize size = customSize(readNumber(Edit1, 100), readNumber(Edit2, 100), readNumber(Edit3, 100),
                                      static_cast<LengthUnit>(ComboBox3->currentIndex()),
                                      static_cast<ResolutionUnit>(ComboBox4->currentIndex()));
    ImageWidth = size.width;
    ImageHeight = size.height;
    Preview();
}

void TNewImageForm::SpeedButton56Click() {
    // Swaps the texts, not the numbers, so the unit stays; each setText already fires the
    // text-changed handlers, and the closing Edit1Change computes the size with both texts
    // swapped.
    const QString width = Edit1->text();
    Edit1->setText(Edit2->text());
    Edit2->setText(width);
    Edit1Change();
}

void TNewImageForm::Edit3Change() {
    // A resolution change recomputes whichever size mode is active.
    if (RadioButton3->isChecked())
        ComboBox1Change();
    else
        Edit1Change();
}

void TNewImageForm::Preview() {
    const PixelSize size{ImageWidth, ImageHeight};
    Label5->setText(QString::fromStdString(pixelSizeLabel(size)));
    const bool colour = ComboBox2->currentIndex() == 0;
    Label2->setText(QString::fromStdString(fileSizeLabel(size, colour ? 24 : 1)));
    const PixelSize screen = screenSize(ComboBox5->currentIndex());

    QColor fill(Qt::white);
    // The fill is white unless the second canvas choice is checked: then it is the swatch colour
    // in colour mode and black in black and white.
    if (RadioButton2->isChecked()) fill = colour ? swatchColor() : QColor(Qt::black);
    // Kept as three bytes, which New1Click passes to the new picture.
    FillColor = {std::uint8_t(fill.red()), std::uint8_t(fill.green()), std::uint8_t(fill.blue())};
    Label6->setVisible(exceedsScreen(size, screen));

    // The box clips anything larger, so nothing beyond it is ever allocated.
    const PixelSize extent = previewExtent(size, screen);
    // A negative extent clamps to 0, which leaves the preview box empty.
    const int shownWidth = std::clamp(extent.width, 0, kPreviewBoxWidth);
    const int shownHeight = std::clamp(extent.height, 0, kPreviewBoxHeight);
    if (shownWidth > 0 && shownHeight > 0) {
        PreviewBitmap = QImage(shownWidth, shownHeight, QImage::Format_RGB888);
        PreviewBitmap.fill(fill);
        Image3->setPixmap(QPixmap::fromImage(PreviewBitmap));
    } else {
        PreviewBitmap = QImage();
        Image3->clear();
    }

    const auto problem = sizeProblem(size);
    sizeProblemLabel->setText(problem ? QString::fromStdString(*problem) : QString());
    // When there is a size problem its message shows in red and OK is disabled, so the dialog is
    // accepted only with a size that sizeProblem allows.
    BitBtn1->setEnabled(!problem);
}

}  // namespace qm
