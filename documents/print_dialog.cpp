/*
 * Shows a print preview beside margin, position and size settings, and prints the picture as
 * placed there. layout_ is the single source of the placement. showSettings copies it into the
 * widgets while showingSettings_ is set. readSettings copies the widgets back into it and asks the
 * preview to repaint, and the preview's paintRequested signal runs paintPage. Print either paints
 * straight onto the printer or, for PDF output, asks for a file, paints into an in-memory PDF and
 * writes that file as a whole.
 */
#include "documents/print_dialog.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGraphicsView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/prompts.h"
#include "codecs/registry.h"
#include "documents/print_setup.h"

namespace qm {
namespace {

// A millimetre spin box from 0 to `maximum`, with one decimal.
QDoubleSpinBox* millimetres(double maximum) {
    auto* box = new QDoubleSpinBox;
    box->setRange(0, maximum);
    box->setDecimals(1);
    box->setSuffix(" mm");
    return box;
}

// readSettings casts the current index to PrintAlignment, so the names must be listed in that
// enum's order.
QComboBox* alignmentBox(const QStringList& names) {
    auto* box = new QComboBox;
    box->addItems(names);
    return box;
}

}  // namespace

PrintPictureDialog::PrintPictureDialog(QImage picture, QPrinter& printer, Prompts& prompts, QWidget* parent)
    : QDialog(parent), picture_(std::move(picture)), printer_(printer), prompts_(prompts) {
    // No title of our own: the title bar stays empty. An empty title would
    // make the window system show the program's name instead.
    setWindowTitle(" ");
    setAccessibleName("Print");
    // Margins are ours, measured from the paper's edge.
    printer_.setFullPage(true);
    preview = new QPrintPreviewWidget(&printer_, this);
    preview->setMinimumSize(420, 500);
    // The focus goes to the view inside; that is what a screen reader names.
    if (auto* view = preview->findChild<QGraphicsView*>()) view->setAccessibleName("Page preview");
    // updatePreview makes the preview emit paintRequested, so every settings change repaints the
    // page through paintPage.
    connect(preview, &QPrintPreviewWidget::paintRequested, this, &PrintPictureDialog::paintPage);

    auto* buttons = new QDialogButtonBox;
    auto* print = buttons->addButton("Print", QDialogButtonBox::AcceptRole);
    print->setDefault(true);
    buttons->addButton(QDialogButtonBox::Close);
    // Only printPicture is connected to Print, not the box's accepted signal. The dialog therefore
    // closes only when printPicture calls accept, and stays open after a cancelled or failed PDF
    // save.
    connect(print, &QPushButton::clicked, this, &PrintPictureDialog::printPicture);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(preview, 1);
    top->addWidget(buildSettings());
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(top);
    whole->addWidget(buttons);

    // The custom height is derived from the default custom width before the first showSettings, so
    // the first display is in the picture's proportions.
    layout_.customHeight = proportionalHeight(picture_.width(), picture_.height(), layout_.customWidth);
    showSettings();
    showPrinterName();
}

QWidget* PrintPictureDialog::buildSettings() {
    auto* settings = new QWidget;
    auto* column = new QVBoxLayout(settings);
    column->setContentsMargins(0, 0, 0, 0);
    auto* printerRow = new QHBoxLayout;
    printerName = new QLabel;
    auto* setup = new QPushButton("Printer Setup...");
    connect(setup, &QPushButton::clicked, this, &PrintPictureDialog::printerSetup);
    printerRow->addWidget(printerName, 1);
    printerRow->addWidget(setup);
    column->addLayout(printerRow);
    column->addWidget(buildMarginsGroup());
    column->addWidget(buildPositionGroup());
    column->addWidget(buildSizeGroup());
    column->addStretch(1);
    return settings;
}

QWidget* PrintPictureDialog::buildMarginsGroup() {
    auto* group = new QGroupBox("Margins");
    auto* form = new QFormLayout(group);
    marginLeft = millimetres(1000);
    marginTop = millimetres(1000);
    marginRight = millimetres(1000);
    marginBottom = millimetres(1000);
    form->addRow("Left:", marginLeft);
    form->addRow("Top:", marginTop);
    form->addRow("Right:", marginRight);
    form->addRow("Bottom:", marginBottom);
    // A change to any margin rereads every setting.
    for (auto* box : {marginLeft, marginTop, marginRight, marginBottom})
        connect(box, &QDoubleSpinBox::valueChanged, this, &PrintPictureDialog::readSettings);
    return group;
}

QWidget* PrintPictureDialog::buildPositionGroup() {
    auto* group = new QGroupBox("Position on the page");
    auto* form = new QFormLayout(group);
    horizontalPosition = alignmentBox({"Left", "Center", "Right"});
    verticalPosition = alignmentBox({"Top", "Center", "Bottom"});
    form->addRow("Horizontal:", horizontalPosition);
    form->addRow("Vertical:", verticalPosition);
    for (auto* box : {horizontalPosition, verticalPosition})
        connect(box, &QComboBox::currentIndexChanged, this, &PrintPictureDialog::readSettings);
    return group;
}

QWidget* PrintPictureDialog::buildSizeGroup() {
    auto* group = new QGroupBox("Size on the page");
    auto* form = new QFormLayout(group);
    fitToPage = new QRadioButton("Fit to page");
    originalSize = new QRadioButton("Original size at");
    customSize = new QRadioButton("Custom size");
    pixelsPerInch = new QDoubleSpinBox;
    pixelsPerInch->setRange(1, 10000);
    pixelsPerInch->setDecimals(0);
    pixelsPerInch->setSuffix(" pixels/inch");
    // Its label is the radio button beside it.
    pixelsPerInch->setAccessibleName("Original size in pixels per inch");
    customWidth = millimetres(10000);
    customHeight = millimetres(10000);
    keepProportions = new QCheckBox("Keep proportions");
    keepProportions->setChecked(true);
    form->addRow(fitToPage);
    form->addRow(originalSize, pixelsPerInch);
    form->addRow(customSize);
    form->addRow("Width:", customWidth);
    form->addRow("Height:", customHeight);
    form->addRow(keepProportions);
    // toggled fires for the button turned off as well as the one turned on; reacting only when
    // checked runs readSettings once per switch.
    for (auto* button : {fitToPage, originalSize, customSize})
        connect(button, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked) readSettings();
        });
    connect(pixelsPerInch, &QDoubleSpinBox::valueChanged, this, &PrintPictureDialog::readSettings);
    // Width changes go through customWidthChanged so the height can follow when proportions are
    // kept.
    connect(customWidth, &QDoubleSpinBox::valueChanged, this, &PrintPictureDialog::customWidthChanged);
    connect(customHeight, &QDoubleSpinBox::valueChanged, this, &PrintPictureDialog::readSettings);
    return group;
}

// The height is taken as given here and not recomputed from the width.
void PrintPictureDialog::setPrintLayout(const PrintLayout& layout) {
    layout_ = layout;
    showSettings();
}

void PrintPictureDialog::showSettings() {
    // Each setValue below emits a change signal. Without this flag, readSettings would copy
    // widgets not yet updated back into layout_. For example, setting the left margin would
    // overwrite layout_.marginTop with the top box's old value.
    showingSettings_ = true;
    marginLeft->setValue(layout_.marginLeft);
    marginTop->setValue(layout_.marginTop);
    marginRight->setValue(layout_.marginRight);
    marginBottom->setValue(layout_.marginBottom);
    horizontalPosition->setCurrentIndex(int(layout_.horizontal));
    verticalPosition->setCurrentIndex(int(layout_.vertical));
    fitToPage->setChecked(layout_.size == PrintSize::FitToPage);
    originalSize->setChecked(layout_.size == PrintSize::OriginalSize);
    customSize->setChecked(layout_.size == PrintSize::Custom);
    pixelsPerInch->setValue(layout_.pixelsPerInch);
    // With the flag set, customWidthChanged skips the proportional height, so the stored
    // customHeight survives.
    customWidth->setValue(layout_.customWidth);
    customHeight->setValue(layout_.customHeight);
    showingSettings_ = false;
    // One read with all widgets in place sets which controls are enabled and refreshes the
    // preview.
    readSettings();
}

void PrintPictureDialog::readSettings() {
    if (showingSettings_) return;
    layout_.marginLeft = marginLeft->value();
    layout_.marginTop = marginTop->value();
    layout_.marginRight = marginRight->value();
    layout_.marginBottom = marginBottom->value();
    layout_.horizontal = PrintAlignment(horizontalPosition->currentIndex());
    layout_.vertical = PrintAlignment(verticalPosition->currentIndex());
    // If no radio button is checked, the size mode falls back to Custom.
    layout_.size = fitToPage->isChecked()      ? PrintSize::FitToPage
                   : originalSize->isChecked() ? PrintSize::OriginalSize
                                               : PrintSize::Custom;
    layout_.pixelsPerInch = pixelsPerInch->value();
    layout_.customWidth = customWidth->value();
    layout_.customHeight = customHeight->value();
    pixelsPerInch->setEnabled(layout_.size == PrintSize::OriginalSize);
    for (QWidget* widget : {static_cast<QWidget*>(customWidth), static_cast<QWidget*>(customHeight),
                            static_cast<QWidget*>(keepProportions)})
        widget->setEnabled(layout_.size == PrintSize::Custom);
    preview->updatePreview();
}

void PrintPictureDialog::customWidthChanged() {
    if (!showingSettings_ && keepProportions->isChecked()) {
        // The blocker keeps the height box from calling readSettings before the width is final;
        // readSettings runs once after this block instead.
        const QSignalBlocker blocker(customHeight);
        customHeight->setValue(proportionalHeight(picture_.width(), picture_.height(), customWidth->value()));
    }
    readSettings();
}

void PrintPictureDialog::printerSetup() {
    showPrintSetup(this, prompts_, printer_);
    // Full-page mode is set again after setup, so the margins stay measured from the paper's edge.
    printer_.setFullPage(true);
    showPrinterName();
    preview->updatePreview();
}

void PrintPictureDialog::showPrinterName() {
    const bool toFile = printer_.outputFormat() == QPrinter::PdfFormat;
    printerName->setText(toFile ? QString("Printer: PDF file") : "Printer: " + printer_.printerName());
}

void PrintPictureDialog::printPicture() {
    if (printer_.outputFormat() == QPrinter::PdfFormat) {
        if (!printToFile()) return;
    } else {
        // Paints directly onto the chosen printer; the preview used the same paintPage, so the
        // output matches it.
        paintPage(&printer_);
    }
    accept();
}

bool PrintPictureDialog::printToFile() {
    // The file is asked for on every print, the last one proposed; Print
    // Setup's file name is only the first proposal.
    const QString proposed = printer_.outputFileName().isEmpty() ? QString("picture.pdf") : printer_.outputFileName();
    // saveFile fills in save options, which a PDF does not use.
    codecs::SaveOptions unused;
    const auto path = prompts_.saveFile(this, proposed, "PDF files (*.pdf)", unused);
    // Returning false on a cancelled file prompt or a refused replacement keeps the dialog open.
    if (!path) return false;
    if (QFileInfo::exists(*path) &&
        !prompts_.confirm(this, "Confirm", *path + " already exists.\nDo you want to replace it?"))
        return false;
    // Stored so that the next print proposes this file.
    printer_.setOutputFileName(*path);

    // The page is made in memory and replaces the file only when complete.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setCreator("Quillmount");
        // The writer is given the printer's resolution and page layout, so paintPage places the
        // picture on the PDF page as in the preview.
        writer.setResolution(printer_.resolution());
        writer.setPageLayout(printer_.pageLayout());
        paintPage(&writer);
    }
    try {
        const QByteArray& bytes = pdf.data();
        codecs::writeFileAtomically(path->toStdString(), [&](codecs::ByteSink& sink) {
            sink.write(bytes.constData(), std::size_t(bytes.size()));
        });
    } catch (const std::exception& error) {
        // The error is shown and false keeps the dialog open.
        prompts_.error(this, QString::fromUtf8(error.what()));
        return false;
    }
    return true;
}

// placePicture works in paper millimetres, and the result is scaled to device dots. At 300 dots
// per inch that is 300 / 25.4 = 11.81 dots per mm, so a 100 mm width becomes about 1181 dots. The
// horizontal resolution scales both axes.
void PrintPictureDialog::paintPage(QPagedPaintDevice* printer) {
    QPainter painter;
    // If the device cannot be started, the error is shown and nothing is drawn.
    if (!painter.begin(printer)) {
        prompts_.error(this, "The printer could not be started");
        return;
    }
    const QRectF paper = printer->pageLayout().fullRect(QPageLayout::Millimeter);
    const PageRect place =
        placePicture(picture_.width(), picture_.height(), paper.width(), paper.height(), layout_);
    const double dotsPerMillimetre = printer->logicalDpiX() / 25.4;
    const QRectF target(place.x * dotsPerMillimetre, place.y * dotsPerMillimetre, place.width * dotsPerMillimetre,
                        place.height * dotsPerMillimetre);
    // A placement with no area is not drawn.
    if (!target.isEmpty()) painter.drawImage(target, picture_);
}

}  // namespace qm
