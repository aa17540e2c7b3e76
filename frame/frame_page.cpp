/*
 * Builds the frame settings page and reads its controls back as the inputs for framing. Choosing a
 * style fills the thumbnail strip with that style's pattern files, each drawn on the strip's
 * loading thread as a small framed corner. Picking a thumbnail or a file copies that pattern's
 * height into both thickness boxes. patternChoice and frameOptions turn the controls into what
 * Apply uses, and every control that changes the result emits previewWanted. buildLayout must run
 * before any connection is made, because the connections use the widgets it creates.
 */
#include "frame/frame_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "app/prompts.h"
#include "codecs/header_size.h"
#include "codecs/registry.h"
#include "frame/frame_pattern_file.h"
#include "frame/frame_thumbnail.h"
#include "frame/frame_pattern_folders.h"
#include "frame/frame_styles.h"
#include "widgets/picture_file_filter.h"
#include "widgets/picture_qimage.h"
#include "widgets/thumbnail_strip.h"

namespace qm {

FramePage::FramePage(std::filesystem::path dataDir, QWidget* parent)
    : QWidget(parent), dataDir_(std::move(dataDir)) {
    buildLayout();
    // This combo box signal is connected again in connectPreview. Qt calls slots in connection
    // order, so the strip is refilled before previewWanted goes out for the same change.
    connect(FrameComboBox, &QComboBox::currentIndexChanged, this, [this] { FrameComboBoxChange(); });
    connect(FrameMView, &ThumbnailStrip::imageSelected, this, &FramePage::FrameMViewImageSelect);
    connect(btBackFileName, &QPushButton::clicked, this, &FramePage::btBackFileNameClick);
    connectPreview();
}

void FramePage::connectPreview() {
    const auto wanted = [this] { emit previewWanted(); };
    // A radio button going off is followed by its partner going on.
    const auto whenChecked = [this](bool on) {
        if (on) emit previewWanted();
    };
    connect(FrameComboBox, &QComboBox::currentIndexChanged, this, wanted);
    connect(FrameMView, &ThumbnailStrip::imageSelected, this, wanted);
    for (QRadioButton* choice : {RadioButton4, RadioButton3, RadioButton1, RadioButton2, RadioButtonPercent,
                                 RadioButtonFrameInsideImage, RadioButtonFrameOutsideImage})
        connect(choice, &QRadioButton::toggled, this, whenChecked);
    for (QCheckBox* option : {CheckBox1, CheckBoxFitRepeats}) connect(option, &QCheckBox::toggled, this, wanted);
    // editingFinished fires when Return is pressed or focus leaves the box, so a half-typed path
    // is not sent for a preview at every keystroke.
    connect(BackFileName, &QLineEdit::editingFinished, this, wanted);
    // textEdited fires only for the user's typing. The setText calls in showThicknessOf therefore
    // ask for no preview of their own.
    connect(CustomWidth, &QLineEdit::textEdited, this, wanted);
    // valueChanged fires for programmatic changes too, including each step of the spin box.
    connect(PercentWidth, &QDoubleSpinBox::valueChanged, this, wanted);
}

namespace {

// Each pattern as a small framed corner, which shows its profile and its
// mitre however long or thin it is. Runs on the strip's loading thread.
QImage framedCornerOf(const std::filesystem::path& file, QSize cell, Rgb mat) {
    // Any failure to read or draw the pattern gives a null QImage, so no exception leaves the
    // loading thread.
    try {
        codecs::ReadHints hints;
        hints.keepAlpha = true;  // drawn opaque with its stored colours, as the frame draws it
        // The size is read from the header, so an oversized pattern is refused before it is
        // decoded.
        if (const auto size = codecs::pictureSizeFromHeader(file)) {
            // Rejects a pattern with too many pixels. It also rejects a zero or negative height,
            // which would otherwise be divided by just below.
            if (size->width * size->height > kMaxPatternPixels || size->height <= 0) return {};
            // A reduced decode that still leaves the thickness twice what the corner shows.
            hints.minimumSide = int(std::min<std::int64_t>(size->width * std::max(cell.width(), cell.height()) / size->height, 65535));
        }
        Image pattern = codecs::readImage(file, hints);
        // The alpha is dropped after decoding with keepAlpha, so the corner shows the stored
        // colours opaque.
        pattern.dropAlpha();
        return toQImage(framedCornerThumbnail(pattern, cell.width(), cell.height(), mat));
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

FramePage::~FramePage() = default;

void FramePage::buildLayout() {
    // Laid out by layouts that start from the classic pixel sizes and grow
    // with the font, so no caption is cut at large desktop fonts.
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(8, 5, 8, 5);
    page->setSpacing(6);

    patternGroup = new QGroupBox(" Pattern ", this);
    auto* pattern = new QGridLayout(patternGroup);
    pattern->setContentsMargins(10, 6, 10, 8);
    pattern->setVerticalSpacing(4);
    RadioButton4 = new QRadioButton("basic collection", patternGroup);
    RadioButton4->setObjectName("RadioButton4");
    RadioButton4->setChecked(true);
    pattern->addWidget(RadioButton4, 0, 0, 1, 3);
    styleLabel = new QLabel("Style:", patternGroup);
    FrameComboBox = new QComboBox(patternGroup);
    FrameComboBox->setObjectName("FrameComboBox");
    FrameComboBox->setMinimumWidth(89);
    FrameComboBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (const auto& style : kFrameStyles) FrameComboBox->addItem(style.caption);
    // The style is set before any slot is connected, so this initial choice triggers neither a
    // refill nor a preview.
    FrameComboBox->setCurrentIndex(kStartFrameStyle);
    styleLabel->setBuddy(FrameComboBox);
    pattern->addWidget(styleLabel, 1, 1, Qt::AlignRight);
    pattern->addWidget(FrameComboBox, 1, 2);
    pattern->setColumnStretch(0, 1);

    FrameMViewPanel = new QFrame(patternGroup);
    FrameMViewPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    FrameMViewPanel->setMinimumSize(225, 161);
    auto* panelLayout = new QVBoxLayout(FrameMViewPanel);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    FrameMView = new ThumbnailStrip(FrameMViewPanel);
    FrameMView->setObjectName("FrameMView");
    FrameMView->setAccessibleName("Frame patterns");
    FrameMView->setThumbnailSize({100, 135});
    const QColor base = palette().color(QPalette::Base);
    // The mat colour is taken from the palette here and captured by value. The loading thread then
    // reads no widget state.
    const Rgb mat{std::uint8_t(base.red()), std::uint8_t(base.green()), std::uint8_t(base.blue())};
    FrameMView->setPictureSource(
        [mat](const std::filesystem::path& file, QSize cell) { return framedCornerOf(file, cell, mat); });
    panelLayout->addWidget(FrameMView);
    pattern->addWidget(FrameMViewPanel, 2, 0, 1, 3);

    RadioButton3 = new QRadioButton("file:", patternGroup);
    RadioButton3->setObjectName("RadioButton3");
    pattern->addWidget(RadioButton3, 3, 0, 1, 3);
    auto* fileRow = new QHBoxLayout;
    fileRow->setContentsMargins(14, 0, 0, 0);
    BackFileName = new QLineEdit(patternGroup);
    BackFileName->setObjectName("BackFileName");
    BackFileName->setAccessibleName("Pattern file");
    btBackFileName = new QPushButton("...", patternGroup);
    btBackFileName->setObjectName("btBackFileName");
    btBackFileName->setAccessibleName("Choose the pattern file");
    QFont bold = btBackFileName->font();
    bold.setBold(true);
    btBackFileName->setFont(bold);
    // At least 23 px wide, or the width of "..." plus 10 when the font is larger.
    btBackFileName->setFixedWidth(std::max(23, btBackFileName->fontMetrics().horizontalAdvance("...") + 10));
    fileRow->addWidget(BackFileName, 1);
    fileRow->addWidget(btBackFileName);
    pattern->addLayout(fileRow, 4, 0, 1, 3);
    page->addWidget(patternGroup, 1);

    CheckBox1 = new QCheckBox("Rotate 180\u00b0", this);
    CheckBox1->setObjectName("CheckBox1");
    CheckBoxFitRepeats = new QCheckBox("Fit whole repeats", this);
    CheckBoxFitRepeats->setObjectName("CheckBoxFitRepeats");
    CheckBoxFitRepeats->setToolTip("A whole number of repeats on each edge, so that the ornaments meet every corner alike");
    auto* options = new QHBoxLayout;
    options->addWidget(CheckBox1);
    options->addStretch(1);
    options->addWidget(CheckBoxFitRepeats);
    page->addLayout(options);

    auto* groups = new QHBoxLayout;
    groups->setSpacing(7);
    widthGroup = new QGroupBox("Frame width (pixels) ", this);
    auto* width = new QGridLayout(widthGroup);
    width->setContentsMargins(10, 6, 8, 6);
    RadioButton1 = new QRadioButton("original", widthGroup);
    RadioButton1->setObjectName("RadioButton1");
    RadioButton1->setChecked(true);
    OriginalWidth = new QLineEdit("10", widthGroup);
    OriginalWidth->setObjectName("OriginalWidth");
    OriginalWidth->setAccessibleName("Original frame width");
    // Read-only and painted in the button colour. It only reports the pattern's own height, which
    // showThicknessOf fills in.
    OriginalWidth->setReadOnly(true);
    QPalette face = OriginalWidth->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    OriginalWidth->setPalette(face);
    RadioButton2 = new QRadioButton("custom", widthGroup);
    RadioButton2->setObjectName("RadioButton2");
    CustomWidth = new QLineEdit("10", widthGroup);
    CustomWidth->setObjectName("CustomWidth");
    CustomWidth->setAccessibleName("Custom frame width");
    for (QLineEdit* edit : {OriginalWidth, CustomWidth})
        edit->setFixedWidth(std::max(28, edit->fontMetrics().horizontalAdvance("0000") + 10));
    width->addWidget(RadioButton1, 0, 0);
    width->addWidget(OriginalWidth, 0, 1);
    width->addWidget(RadioButton2, 1, 0);
    width->addWidget(CustomWidth, 1, 1);
    // The thickness as a share of the picture's shorter side, the whole
    // pattern scaled with it: what suits camera-size photographs.
    RadioButtonPercent = new QRadioButton("scaled", widthGroup);
    RadioButtonPercent->setObjectName("RadioButtonPercent");
    RadioButtonPercent->setToolTip("The thickness in % of the picture's shorter side, the whole pattern scaled with it");
    PercentWidth = new QDoubleSpinBox(widthGroup);
    PercentWidth->setObjectName("PercentWidth");
    PercentWidth->setAccessibleName("Scaled frame width in percent");
    PercentWidth->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // The spin box is limited to the range that FrameOptions documents for percentOfPicture.
    PercentWidth->setRange(kMinFramePercent, kMaxFramePercent);
    PercentWidth->setDecimals(1);
    PercentWidth->setSingleStep(0.5);
    PercentWidth->setSuffix("%");
    PercentWidth->setValue(kDefaultFramePercent);
    PercentWidth->setToolTip(RadioButtonPercent->toolTip());
    PercentWidth->setFixedWidth(std::max(38, PercentWidth->fontMetrics().horizontalAdvance("25.0%") + 10));
    width->addWidget(RadioButtonPercent, 2, 0);
    width->addWidget(PercentWidth, 2, 1);
    groups->addWidget(widthGroup);

    positionGroup = new QGroupBox(" Frame position ", this);
    auto* position = new QVBoxLayout(positionGroup);
    position->setContentsMargins(10, 6, 8, 6);
    RadioButtonFrameInsideImage = new QRadioButton("Frame inside image", positionGroup);
    RadioButtonFrameInsideImage->setObjectName("RadioButtonFrameInsideImage");
    RadioButtonFrameInsideImage->setChecked(true);
    RadioButtonFrameOutsideImage = new QRadioButton("Frame outside image", positionGroup);
    RadioButtonFrameOutsideImage->setObjectName("RadioButtonFrameOutsideImage");
    position->addWidget(RadioButtonFrameInsideImage);
    position->addWidget(RadioButtonFrameOutsideImage);
    groups->addWidget(positionGroup, 1);
    page->addLayout(groups);
    // Captions never shrink below their text.
    for (QAbstractButton* button : findChildren<QAbstractButton*>())
        if (button->isCheckable()) button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
}

void FramePage::FrameComboBoxChange() {
    // The clamp keeps the index valid even for -1, which an empty combo box reports.
    const int index = std::clamp(FrameComboBox->currentIndex(), 0, int(kFrameStyles.size()) - 1);
    FramePatternFiles = listFramePatterns(dataDir_, kFrameStyles[std::size_t(index)]);
    FrameMView->setFiles(FramePatternFiles);
    // Selecting entry 0 is the program's doing and shows no thickness, but
    // the window opens showing the thickness of its first pattern.
    if (!filledOnce_) {
        filledOnce_ = true;
        if (!FramePatternFiles.empty()) showThicknessOf(FramePatternFiles.front());
    }
}

void FramePage::FrameMViewImageSelect(int idx) {
    // Ignores indices outside the current file list, such as a selection from before a refill.
    if (idx < 0 || idx >= int(FramePatternFiles.size())) return;
    showThicknessOf(FramePatternFiles[std::size_t(idx)]);
}

void FramePage::btBackFileNameClick() {
    // No path means the dialog was cancelled, and the box and thickness stay as they were.
    const auto path = prompts().openFile(this, readablePictureFilter());
    if (!path) return;
    BackFileName->setText(*path);
    BackFileName->setToolTip(*path);
    showThicknessOf(std::filesystem::path(path->toStdString()));
    emit previewWanted();
}

void FramePage::showThicknessOf(const std::filesystem::path& file) {
    std::error_code ec;
    // The error_code overload makes a missing or unreadable path simply return, leaving the boxes
    // unchanged.
    if (!std::filesystem::is_regular_file(file, ec)) return;
    // The header tells the height without decoding the picture; only a file
    // whose header tells nothing, and that is small, is decoded for it.
    std::int64_t height = 0;
    if (const auto size = codecs::pictureSizeFromHeader(file)) {
        height = size->height;
    } else if (std::filesystem::file_size(file, ec) <= ThumbnailStrip::kUnmeasuredByteLimit && !ec) {
        try {
            height = codecs::readImage(file).height();
        } catch (const std::exception&) {
            // Apply says what is wrong with the file; the boxes keep their numbers.
        }
    }
    // A zero height, a failed read or a height above kMaxSide leaves both boxes as they were.
    if (height <= 0 || height > kMaxSide) return;
    OriginalWidth->setText(QString::number(height));
    CustomWidth->setText(QString::number(height));
}

std::optional<FramePage::PatternChoice> FramePage::patternChoice() const {
    // The file option wins over the collection. Its text is returned as typed, even when empty,
    // and loadFramePattern deals with it.
    if (RadioButton3->isChecked()) return PatternChoice{BackFileName->text().toStdString(), PatternOrigin::UserFile};
    const int index = FrameMView->selectedOrFirst();
    // An index outside the list, as when the style folder holds no patterns, gives nullopt. Apply
    // reads that as nothing to frame with.
    if (index < 0 || index >= int(FramePatternFiles.size())) return std::nullopt;
    return PatternChoice{FramePatternFiles[std::size_t(index)].string(), PatternOrigin::Collection};
}

FrameOptions FramePage::frameOptions() const {
    FrameOptions options;
    options.position = RadioButtonFrameOutsideImage->isChecked() ? FramePosition::Outside : FramePosition::Inside;
    // The three thickness radios share widthGroup, so at most one is checked. "original" sets
    // neither field, which keeps the pattern's height.
    if (RadioButton2->isChecked()) options.customThickness = CustomWidth->text().toStdString();
    if (RadioButtonPercent->isChecked()) options.percentOfPicture = PercentWidth->value();
    options.rotate180 = CheckBox1->isChecked();
    options.fitWholeRepeats = CheckBoxFitRepeats->isChecked();
    return options;
}

Prompts& FramePage::prompts() {
    // Prompts given from outside are used first. Otherwise the page creates its own on first use
    // and keeps it.
    if (prompts_) return *prompts_;
    if (!ownPrompts_) ownPrompts_ = std::make_unique<Prompts>();
    return *ownPrompts_;
}

}  // namespace qm
