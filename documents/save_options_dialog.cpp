/*
 * Builds a form of save options for one file extension and commits it only on OK. The extension is
 * lowercased and picks one branch of controls. Each control starts from edited_, a copy of the
 * caller's options, and writes its changes into that copy. accept copies edited_ into the caller's
 * options_ reference, so Cancel leaves them as they were. A metadata checkbox is added for some
 * formats. The minimum width is set so the title fits in the title bar.
 */
#include "documents/save_options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace qm {

namespace {

using codecs::BmpFlavour;
using codecs::ChromaSubsampling;
using codecs::MetadataFilter;
using codecs::TiffCompression;

// Exact, case-sensitive comparison; the constructor lowercases the extension first.
bool isOneOf(const QString& extension, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (extension == QLatin1String(name)) return true;
    return false;
}

}  // namespace

SaveOptionsDialog::SaveOptionsDialog(QWidget* parent, const QString& extension, codecs::SaveOptions& options)
    : QDialog(parent), options_(options), edited_(options) {
    const QString kind = extension.toLower();
    // The title shows the extension in capitals, for example "Options for JPG files".
    setWindowTitle(QString("Options for %1 files").arg(kind.toUpper()));
    auto* column = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    column->addLayout(form);

    if (isOneOf(kind, {"jpg", "jpeg", "jpe"})) {
        auto* quality = new QSpinBox(this);
        quality->setRange(1, 100);
        quality->setValue(edited_.jpegQuality);
        connect(quality, &QSpinBox::valueChanged, this, [this](int v) { edited_.jpegQuality = v; });
        form->addRow("Quality:", quality);
        auto* progressive = new QCheckBox("Progressive", this);
        progressive->setChecked(edited_.jpegProgressive);
        connect(progressive, &QCheckBox::toggled, this, [this](bool on) { edited_.jpegProgressive = on; });
        form->addRow(progressive);
        auto* subsampling = new QComboBox(this);
        const std::pair<const char*, ChromaSubsampling> choices[] = {
            {"Automatic (4:4:4 from quality 90)", ChromaSubsampling::Automatic},
            {"4:4:4 (full colour)", ChromaSubsampling::Full444},
            {"4:2:2", ChromaSubsampling::Half422},
            {"4:2:0 (smallest)", ChromaSubsampling::Quarter420}};
        for (const auto& [name, value] : choices) {
            // Each item stores its enum value as int data, which the change handler reads back.
            // This keeps the list order independent of the enum's.
            subsampling->addItem(name, static_cast<int>(value));
            // Selects the item whose value matches the current option. If none matches, the first
            // item stays current while the stored value is unchanged until the user picks one.
            if (value == edited_.jpegSubsampling) subsampling->setCurrentIndex(subsampling->count() - 1);
        }
        // Connected after the initial selection, so building the list writes nothing into edited_.
        connect(subsampling, &QComboBox::currentIndexChanged, this, [this, subsampling](int) {
            edited_.jpegSubsampling = static_cast<ChromaSubsampling>(subsampling->currentData().toInt());
        });
        form->addRow("Chroma subsampling:", subsampling);
    } else if (kind == "png") {
        auto* level = new QSpinBox(this);
        level->setRange(0, 9);
        level->setValue(edited_.pngCompression);
        connect(level, &QSpinBox::valueChanged, this, [this](int v) { edited_.pngCompression = v; });
        form->addRow("Compression level:", level);
    } else if (isOneOf(kind, {"tif", "tiff"})) {
        auto* compression = new QComboBox(this);
        const std::pair<const char*, TiffCompression> choices[] = {
            {"None", TiffCompression::None},          {"LZW", TiffCompression::Lzw},
            {"Deflate", TiffCompression::Deflate},    {"PackBits", TiffCompression::PackBits},
            {"JPEG", TiffCompression::Jpeg},          {"CCITT Group 3 (black and white)", TiffCompression::FaxG3},
            {"CCITT Group 4 (black and white)", TiffCompression::FaxG4}};
        for (const auto& [name, value] : choices) {
            compression->addItem(name, static_cast<int>(value));
            if (value == edited_.tiffCompression) compression->setCurrentIndex(compression->count() - 1);
        }
        connect(compression, &QComboBox::currentIndexChanged, this, [this, compression](int) {
            edited_.tiffCompression = static_cast<TiffCompression>(compression->currentData().toInt());
        });
        form->addRow("Compression:", compression);
    } else if (kind == "bmp") {
        auto* flavour = new QComboBox(this);
        flavour->addItems({"Windows", "OS/2"});
        // Index 1 is OS/2 and any other flavour shows as Windows; a change writes back only these
        // two values.
        flavour->setCurrentIndex(edited_.bmpFlavour == BmpFlavour::Os2 ? 1 : 0);
        connect(flavour, &QComboBox::currentIndexChanged, this,
                [this](int i) { edited_.bmpFlavour = i == 1 ? BmpFlavour::Os2 : BmpFlavour::Windows; });
        form->addRow("Kind:", flavour);
    } else if (kind == "tga") {
        auto* rle = new QCheckBox("Run-length compression", this);
        rle->setChecked(edited_.tgaRle);
        connect(rle, &QCheckBox::toggled, this, [this](bool on) { edited_.tgaRle = on; });
        form->addRow(rle);
    } else if (isOneOf(kind, {"pxm", "ppm", "pgm", "pbm"})) {
        auto* ascii = new QCheckBox("Plain text (ASCII)", this);
        ascii->setChecked(edited_.pnmAscii);
        connect(ascii, &QCheckBox::toggled, this, [this](bool on) { edited_.pnmAscii = on; });
        form->addRow(ascii);
    } else if (isOneOf(kind, {"jp2", "j2k", "jpc", "j2c"})) {
        auto* rate = new QDoubleSpinBox(this);
        rate->setRange(0, 500);
        rate->setDecimals(1);
        rate->setValue(edited_.jpeg2000Rate);
        // At the minimum of 0 the box reads "Lossless", so 0 is how lossless is chosen here.
        rate->setSpecialValueText("Lossless");
        connect(rate, &QDoubleSpinBox::valueChanged, this, [this](double v) { edited_.jpeg2000Rate = v; });
        form->addRow("Compression ratio:", rate);
    } else if (kind == "webp") {
        auto* quality = new QSpinBox(this);
        quality->setRange(0, 100);
        quality->setValue(edited_.webpQuality);
        connect(quality, &QSpinBox::valueChanged, this, [this](int v) { edited_.webpQuality = v; });
        form->addRow("Quality:", quality);
        auto* lossless = new QCheckBox("Lossless", this);
        lossless->setChecked(edited_.webpLossless);
        connect(lossless, &QCheckBox::toggled, this, [this, quality](bool on) {
            edited_.webpLossless = on;
            quality->setEnabled(!on);
        });
        // The toggled handler does not run for the initial state, so the quality box's enabled
        // state is set here once.
        quality->setEnabled(!edited_.webpLossless);
        form->addRow(lossless);
    } else if (kind == "avif") {
        auto* quality = new QSpinBox(this);
        quality->setRange(0, 100);
        quality->setValue(edited_.avifQuality);
        connect(quality, &QSpinBox::valueChanged, this, [this](int v) { edited_.avifQuality = v; });
        form->addRow("Quality:", quality);
        auto* speed = new QSpinBox(this);
        speed->setRange(0, 10);
        speed->setValue(edited_.avifSpeed);
        speed->setToolTip("0 is slowest and smallest, 10 fastest");
        connect(speed, &QSpinBox::valueChanged, this, [this](int v) { edited_.avifSpeed = v; });
        form->addRow("Speed:", speed);
    } else {
        form->addRow(new QLabel("This kind of file has no options.", this));
    }
    // Only these formats get the metadata checkbox. It is ticked only for MetadataFilter::Nothing.
    // Toggling it sets either Nothing or Keep, so any other filter value is replaced once the box
    // is changed.
    if (isOneOf(kind, {"jpg", "jpeg", "jpe", "png", "tif", "tiff", "webp", "avif"})) {
        auto* leaveOut = new QCheckBox("Leave out metadata (camera, date, place, description)", this);
        leaveOut->setChecked(edited_.metadata == MetadataFilter::Nothing);
        connect(leaveOut, &QCheckBox::toggled, this,
                [this](bool on) { edited_.metadata = on ? MetadataFilter::Nothing : MetadataFilter::Keep; });
        form->addRow(leaveOut);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    // A title bar shows the title beside its buttons; room for both, so the
    // title is not cut in a small dialog.
    // Window managers draw titles in a bold face, often a size larger.
    constexpr int kTitleBarButtons = 120;
    QFont title = font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.25);
    // The bold title enlarged by a quarter is measured and room for the buttons is added. A title
    // 200 pixels wide gives a minimum width of 320.
    setMinimumWidth(QFontMetrics(title).horizontalAdvance(windowTitle()) + kTitleBarButtons);
}

void SaveOptionsDialog::accept() {
    // Copies every edited value into the caller's options at once, before closing.
    options_ = edited_;
    QDialog::accept();
}

}  // namespace qm
