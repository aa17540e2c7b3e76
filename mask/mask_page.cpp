/*
 * Builds the Mask page's controls and turns their state into the mask file and MaskOptions that
 * the build reads. The constructor lays out the page, then links the style box to
 * MaskComboBoxChange and links every control that alters the build to previewWanted.
 * MaskComboBoxChange and LoadTextureCollection refill a strip and its path list together, so a
 * strip index is also an index into MaskFiles or TextureFiles. selectedMaskFile and maskOptions
 * only read the widgets and never touch a picture. The file dialog goes through prompts(), which
 * makes a Prompts of its own unless usePrompts has supplied one.
 */
#include "mask/mask_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/prompts.h"
#include "codecs/registry.h"
#include "core/collection.h"
#include "widgets/color_button.h"
#include "widgets/picture_file_filter.h"
#include "widgets/thumbnail_strip.h"

namespace qm {

namespace {

// Sets the object name and hands back the same widget, so a control can be created, named and
// stored in one expression.
template <typename Widget>
Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

// A caption for `value`, which it names for screen readers and mnemonics.
QLabel* captionFor(const QString& text, QWidget* value) {
    // The caption gets the value's parent widget, so the value needs its parent before this call.
    // setBuddy lets the caption's mnemonic move focus to the value.
    auto* caption = new QLabel(text, value->parentWidget());
    caption->setBuddy(value);
    return caption;
}

// The "..." button beside a file name, as wide as its bold dots need.
void makeBrowseButton(QPushButton* button) {
    // The width is the advance of "..." in bold plus 10, and never less than 23 pixels; a 9-pixel
    // advance gives 19, which rises to 23.
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    button->setFixedWidth(std::max(23, button->fontMetrics().horizontalAdvance("...") + 10));
}

// Index into `files` of the strip's selection, entry 0 when none is selected.
std::optional<std::filesystem::path> selectedFile(const ThumbnailStrip& strip,
                                                  const std::vector<std::filesystem::path>& files) {
    // selectedOrFirst gives a negative index for an empty strip. The bounds check turns that, or
    // an index past the end of `files`, into no file rather than an out-of-range read.
    const int index = strip.selectedOrFirst();
    if (index < 0 || index >= int(files.size())) return std::nullopt;
    return files[std::size_t(index)];
}

}  // namespace

MaskPage::MaskPage(std::filesystem::path dataDir, QWidget* parent)
    : QWidget(parent), dataDir_(std::move(dataDir)) {
    buildLayout();
    // This link is made before connectPreview's links, and Qt calls slots in the order they were
    // connected. So a style change refills MaskFiles and the strip before previewWanted reaches
    // the preview.
    connect(MaskComboBox, &QComboBox::currentIndexChanged, this, [this] { MaskComboBoxChange(); });
    connect(btBackFileName2, &QPushButton::clicked, this, &MaskPage::btBackFileName2Click);
    connectPreview();
}

void MaskPage::connectPreview() {
    // One lambda serves every signal below, so each change only asks for a preview; the preview
    // then reads the whole page again.
    const auto wanted = [this] { emit previewWanted(); };
    connect(MaskComboBox, &QComboBox::currentIndexChanged, this, wanted);
    for (ThumbnailStrip* strip : {MaskMView, TextureMView}) connect(strip, &ThumbnailStrip::imageSelected, this, wanted);
    for (QCheckBox* option : {CheckBox2, CheckBoxKeepProportions}) connect(option, &QCheckBox::toggled, this, wanted);
    connect(TrackBar6, &QSlider::valueChanged, this, wanted);
    connect(PageControl2, &QTabWidget::currentChanged, this, wanted);
    connect(GradientComboBox, &QComboBox::currentIndexChanged, this, wanted);
    for (ColorButton* colour : {BackColor, StartColor, EndColor}) connect(colour, &ColorButton::choiceChanged, this, wanted);
    connect(BackFileName2, &QLineEdit::editingFinished, this, wanted);
}

MaskPage::~MaskPage() = default;

void MaskPage::buildLayout() {
    // Layouts that start from the classic pixel sizes and grow with the
    // font, so no caption is cut at large desktop fonts.
    auto* page = new QGridLayout(this);
    // Grid rows: 0 holds the style caption and box, 1 the mask strip across all three columns, 2
    // the mask options and opacity, 3 the background group.
    page->setContentsMargins(8, 8, 8, 5);
    page->setVerticalSpacing(6);
    MaskComboBox = named(new QComboBox(this), "MaskComboBox");
    for (const MaskStyle& style : kMaskStyles) MaskComboBox->addItem(style.caption);
    styleLabel = captionFor("Style:", MaskComboBox);
    page->addWidget(styleLabel, 0, 0);
    page->addWidget(MaskComboBox, 0, 1, 1, 2);

    MaskMViewPanel = named(new QFrame(this), "MaskMViewPanel");
    MaskMViewPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    MaskMViewPanel->setMinimumSize(249, 126);
    auto* panelLayout = new QVBoxLayout(MaskMViewPanel);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    MaskMView = new ThumbnailStrip(MaskMViewPanel);
    MaskMView->setObjectName("MaskMView");
    MaskMView->setAccessibleName("Masks");
    MaskMView->setThumbnailSize({100, 100});
    panelLayout->addWidget(MaskMView);
    page->addWidget(MaskMViewPanel, 1, 0, 1, 3);

    CheckBox2 = named(new QCheckBox("Invert mask", this), "CheckBox2");
    // The mask fitted inside the picture, centred, instead of stretched to it.
    CheckBoxKeepProportions = named(new QCheckBox("Keep proportions", this), "CheckBoxKeepProportions");
    CheckBoxKeepProportions->setToolTip("The mask keeps its shape, fitted inside the picture and centred");
    TrackBar6 = named(new QSlider(Qt::Horizontal, this), "TrackBar6");
    TrackBar6->setMinimumWidth(148);
    // The 0..100 range keeps MaskOptions::opacity inside its per-cent range, and the value of 100
    // matches that field's default.
    TrackBar6->setRange(0, 100);
    TrackBar6->setTickInterval(10);
    TrackBar6->setTickPosition(QSlider::TicksBelow);
    TrackBar6->setPageStep(10);
    TrackBar6->setValue(100);
    opacityLabel = captionFor("Opacity:", TrackBar6);
    auto* opacity = new QVBoxLayout;
    opacity->setSpacing(0);
    opacity->addWidget(opacityLabel);
    opacity->addWidget(TrackBar6);
    auto* maskOptions = new QVBoxLayout;
    maskOptions->setSpacing(0);
    maskOptions->addWidget(CheckBox2);
    maskOptions->addWidget(CheckBoxKeepProportions);
    page->addLayout(maskOptions, 2, 0, 1, 2, Qt::AlignBottom);
    page->addLayout(opacity, 2, 2);
    // Column 2 holds the opacity slider, so any extra width goes to the slider.
    page->setColumnStretch(2, 1);

    backgroundGroup = named(new QGroupBox(" Background ", this), "backgroundGroup");
    auto* background = new QVBoxLayout(backgroundGroup);
    background->setContentsMargins(8, 4, 8, 8);
    PageControl2 = named(new QTabWidget(backgroundGroup), "PageControl2");
    PageControl2->setMinimumHeight(155);
    // The four page tabs have to fit side by side in the narrow panel.
    PageControl2->setStyleSheet("QTabBar::tab { padding: 4px 6px; }");
    background->addWidget(PageControl2);
    page->addWidget(backgroundGroup, 3, 0, 1, 3);
    // Row 1 is the mask strip, so any extra height goes to the thumbnails rather than to the
    // options or the background tabs.
    page->setRowStretch(1, 1);
    buildBackgroundPages();
    // Captions never shrink below their text.
    for (QAbstractButton* button : findChildren<QAbstractButton*>())
        if (button->isCheckable()) button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
}

void MaskPage::buildBackgroundPages() {
    // The four background pages are created without a parent. addTab at the end of this method
    // makes the tab widget their owner.
    Back_Color = new QWidget;
    auto* colour = new QVBoxLayout(Back_Color);
    colour->setContentsMargins(23, 16, 23, 8);
    BackColor = named(new ColorButton(Back_Color), "BackColor");
    BackColor->setMinimumWidth(170);
    BackColor->setToolTip("Background Color");
    colour->addWidget(BackColor);
    colour->addStretch(1);

    Back_Gradient = new QWidget;
    auto* gradient = new QGridLayout(Back_Gradient);
    gradient->setContentsMargins(20, 12, 20, 8);
    GradientComboBox = named(new QComboBox(Back_Gradient), "GradientComboBox");
    GradientComboBox->addItems({"vertical", "horizontal"});
    StartColor = named(new ColorButton(Back_Gradient), "StartColor");
    // White here matches MaskOptions' default startColor, and EndColor is left at the default
    // choice, as endColor is; the page's initial state and the defaults agree.
    StartColor->setChoice(ColorChoice::of({255, 255, 255}));
    EndColor = named(new ColorButton(Back_Gradient), "EndColor");
    // Each caption is paired with its control; the loop puts captions in column 0 and controls in
    // column 1. Stretching empty row 3 keeps the three rows packed at the top.
    const std::pair<const char*, QWidget*> rows[] = {
        {"Mode:", GradientComboBox}, {"Start Color", StartColor}, {"End Color", EndColor}};
    for (int row = 0; row < 3; ++row) {
        gradient->addWidget(captionFor(rows[row].first, rows[row].second), row, 0);
        gradient->addWidget(rows[row].second, row, 1);
    }
    gradient->setColumnStretch(1, 1);
    gradient->setRowStretch(3, 1);

    Back_Texture = new QWidget;
    auto* texture = new QVBoxLayout(Back_Texture);
    texture->setContentsMargins(0, 0, 0, 0);
    TextureMView = named(new ThumbnailStrip(Back_Texture), "TextureMView");
    TextureMView->setAccessibleName("Textures");
    TextureMView->setThumbnailSize({105, 105});
    TextureMView->centreNarrowPictures();
    texture->addWidget(TextureMView);

    Back_File = new QWidget;
    auto* file = new QHBoxLayout(Back_File);
    file->setContentsMargins(8, 18, 8, 8);
    file->setAlignment(Qt::AlignTop);
    BackFileName2 = named(new QLineEdit(Back_File), "BackFileName2");
    BackFileName2->setAccessibleName("Background file");
    btBackFileName2 = named(new QPushButton("...", Back_File), "btBackFileName2");
    btBackFileName2->setAccessibleName("Choose the background file");
    makeBrowseButton(btBackFileName2);
    file->addWidget(BackFileName2, 1);
    file->addWidget(btBackFileName2);

    // maskOptions tells the pages apart by widget pointer, not by tab index, so the order of the
    // tabs does not change the mapping. Opening on the Gradient page matches the default
    // MaskBackground::Gradient.
    PageControl2->addTab(Back_Color, "Color");
    PageControl2->addTab(Back_Gradient, "Gradient");
    PageControl2->addTab(Back_Texture, "Texture");
    PageControl2->addTab(Back_File, "File");
    PageControl2->setCurrentWidget(Back_Gradient);
}

void MaskPage::MaskComboBoxChange() {
    // currentIndex is -1 while the box is empty, and the clamp then picks style 0. The clamp needs
    // kMaskStyles to be non-empty.
    const int index = std::clamp(MaskComboBox->currentIndex(), 0, int(kMaskStyles.size()) - 1);
    // MaskFiles is replaced before the strip gets the same list, so the strip's indices and
    // MaskFiles always line up.
    MaskFiles = listCollection(maskStyleFolder(dataDir_, kMaskStyles[std::size_t(index)]));
    MaskMView->setFiles(MaskFiles);
}

void MaskPage::LoadTextureCollection() {
    // Textures come from the "textures" folder under the data directory that was given to the
    // constructor.
    TextureFiles = listCollection(dataDir_ / "textures");
    TextureMView->setFiles(TextureFiles);
}

void MaskPage::btBackFileName2Click() {
    // If the dialog is cancelled, the typed name and the preview stay as they were.
    const auto path = prompts().openFile(this, readablePictureFilter());
    if (!path) return;
    BackFileName2->setText(*path);
    // setText does not emit editingFinished, so the preview that the line edit would ask for is
    // requested here explicitly.
    BackFileName2->setToolTip(*path);
    emit previewWanted();
}

std::optional<std::filesystem::path> MaskPage::selectedMaskFile() const { return selectedFile(*MaskMView, MaskFiles); }

MaskOptions MaskPage::maskOptions() const {
    MaskOptions options;
    options.opacity = TrackBar6->value();
    options.invertMask = CheckBox2->isChecked();
    options.keepProportions = CheckBoxKeepProportions->isChecked();
    // Any page other than Color, Texture or File, including a null current widget when no tab
    // exists, reads as Gradient.
    const QWidget* page = PageControl2->currentWidget();
    options.background = page == Back_Color     ? MaskBackground::Color
                         : page == Back_Texture ? MaskBackground::Texture
                         : page == Back_File    ? MaskBackground::File
                                                : MaskBackground::Gradient;
    options.backColor = BackColor->choice();
    // Index 1 is "horizontal"; every other index, including -1 for an empty box, gives Vertical.
    options.gradient = GradientComboBox->currentIndex() == 1 ? GradientDirection::Horizontal : GradientDirection::Vertical;
    options.startColor = StartColor->choice();
    options.endColor = EndColor->choice();
    // There is no texture while the texture strip is empty, and the build then treats the texture
    // as missing.
    options.texture = selectedFile(*TextureMView, TextureFiles);
    // The text is taken as typed, not checked or resolved here; toStdString converts it to UTF-8.
    options.backgroundFile = BackFileName2->text().toStdString();
    return options;
}

// A Prompts given through usePrompts wins from then on, even if the page's own one was already
// created.
Prompts& MaskPage::prompts() {
    if (prompts_) return *prompts_;
    if (!ownPrompts_) ownPrompts_ = std::make_unique<Prompts>();
    return *ownPrompts_;
}

}  // namespace qm
