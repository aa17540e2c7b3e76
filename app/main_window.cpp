/*
 * Builds the main window and acts as the document's display. The constructor lays out the tool
 * bar, view, right panel, menus and status bar. It then creates one command object per feature
 * over a shared EditContext, wires the actions and loads the frame and mask pages. The order
 * matters: the actions exist before the commands that take them, and FormCreate runs last.
 * EditContext calls back RefreshStatus, UpdateControls and the other display methods after each
 * edit.
 */
#include "app/main_window.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "about/about_box.h"
#include "about/about_commands.h"
#include "app/error_text.h"
#include "app/file_drop.h"
#include "app/menu_keys.h"
#include "app/picture_view.h"
#include "documents/file_commands.h"
#include "documents/new_commands.h"
#include "documents/print_scan_commands.h"
#include "frame/frame_page.h"
#include "mask/mask_page.h"
#include "tools/decoration_commands.h"
#include "tools/size_commands.h"
#include "tools/tool_commands.h"

namespace qm {

TfFrame::TfFrame(std::filesystem::path dataDir, std::unique_ptr<Prompts> prompts, QWidget* parent)
    : QMainWindow(parent), prompts_(std::move(prompts)) {
    // Null prompts fall back to the real dialogs; everything below dereferences prompts_.
    if (!prompts_) prompts_ = std::make_unique<Prompts>();
    // The window is passed twice: as the parent for dialogs and as the display.
    context_ = std::make_unique<EditContext>(*this, *this, document_, *prompts_, std::move(dataDir));
    // The lambda returns the working image as it is when saving asks, not as it is now.
    prompts_->pictureToSave = [this] { return &document_.working(); };
    setObjectName("fFrame");
    setWindowTitle(kProductCaption);
    setMinimumHeight(600);
    resize(800, 600);
    // Centred on the primary screen's free area; with no screen, the window stays where the
    // toolkit put it.
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    buildActions();
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    buildToolBar();
    column->addWidget(Panel7);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    ImageView = new PictureView(document_, central);
    ImageView->setObjectName("ImageView");
    ImageView->setAccessibleName("Picture");
    row->addWidget(ImageView, 1);
    buildRightPanel();
    row->addWidget(Panel6);
    column->addLayout(row, 1);
    setCentralWidget(central);
    buildMenus();
    buildStatusBar();
    fitMinimumHeight();

    aboutBox = new AboutBox(this, [this](const QString& address) { this->prompts().openAddress(this, address); });
    fileCommands_ = std::make_unique<FileCommands>(*context_);
    newCommands_ = std::make_unique<NewCommands>(*context_);
    printScanCommands_ = std::make_unique<PrintScanCommands>(*context_);
    // Crop1 must already exist here, which buildActions ensures.
    toolCommands_ = std::make_unique<ToolCommands>(*context_, *Crop1);
    sizeCommands_ = std::make_unique<SizeCommands>(*context_);
    decorationCommands_ = std::make_unique<DecorationCommands>(*context_);
    aboutCommands_ = std::make_unique<AboutCommands>(*context_, *aboutBox);
    // The drop handler is owned by the window and opens a file the same way the command line does.
    new FileDrop(this, [this](const QString& path) { openDocument(path); });
    connectCommands();
    FormCreate();
}

TfFrame::~TfFrame() = default;

void TfFrame::FormCreate() {
    // The grips of the selection are the view's own look (black outline,
    // hollow, 3 pixels, at corners and side middles); see PictureView.
    document_.setCurrentFileName(Document::kUntitled);
    // Events are processed between the loads so the window can paint while each page reads its
    // data.
    try {
        FrameSheet->FrameComboBoxChange();
        QCoreApplication::processEvents();
        MaskSheet->MaskComboBoxChange();
        QCoreApplication::processEvents();
        MaskSheet->LoadTextureCollection();
        QCoreApplication::processEvents();
    } catch (...) {
        // A broken data folder must not keep the window from opening, nor
        // leave the commands that need a picture enabled.
        prompts().error(this, errorText(std::current_exception()));
    }
    UpdateControls();
    nameUnnamedButtons();
    new MenuBarKeys(this, menuBar());
}

void TfFrame::nameUnnamedButtons() {
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        // A label whose buddy the button is names it already.
        const QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
        // A button that already has a name, its own or one given through the accessibility
        // interface, is left alone.
        if (!button->accessibleName().isEmpty() || (face && !face->text(QAccessible::Name).isEmpty())) continue;
        const bool captionSaysNothing = button->text().isEmpty() || button->text() == "...";
        // Example: a "..." button with the tip "Choose file" is named "Choose file"; with neither
        // text nor tip, it takes its object name.
        QString name = captionSaysNothing && !button->toolTip().isEmpty() ? button->toolTip() : button->text();
        button->setAccessibleName(name.isEmpty() ? button->objectName() : name);
    }
}

void TfFrame::FormResize() {
    // Panel 2 gets what is left after 320 pixels: an 800-wide window gives 480. The null check
    // covers resizes that happen before the status bar exists.
    if (height() < 600) resize(width(), 600);
    if (statusPanels[2]) statusPanels[2]->setFixedWidth(std::max(0, width() - 320));
}

void TfFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TfFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Icons are redrawn on palette and style changes, and sizes are refit on font and style
    // changes. Panel6 is checked because change events can arrive before the panel is built.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) drawToolIcons();
    if ((event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) && Panel6) {
        fitRightPanel();
        fitMinimumHeight();
    }
}

void TfFrame::fitMinimumHeight() {
    // Example: if the layouts need 680 pixels, the minimum becomes 680 and a 600-high window grows
    // to it.
    setMinimumHeight(std::max(600, minimumSizeHint().height()));
    if (height() < minimumHeight()) resize(width(), minimumHeight());
}

void TfFrame::setStatusPanel(int index, const QString& text) {
    // A screen reader hears what the panel holds as well as the text; the
    // selection's text ("Selected: ...") says it already.
    static const char* const kHolds[4] = {"Zoom: ", "Size: ", "", "Web site: "};
    statusPanels[index]->setText(text);
    // Example: panel 0 showing "100%" is announced as "Zoom: 100%", and an empty panel 2 as "No
    // selection".
    statusPanels[index]->setAccessibleName(index == 2 && text.isEmpty() ? QString("No selection")
                                                                        : kHolds[index] + text);
}

void TfFrame::RefreshStatus() {
    // The zoom is cut to a whole number: 66.7 shows as "66%".
    setStatusPanel(0, QString::number(static_cast<long long>(document_.zoom())) + "%");
    setStatusPanel(1, QString("%1x%2").arg(document_.working().width()).arg(document_.working().height()));
}

void TfFrame::UpdateControls() {
    const ControlState state{document_.imageLoaded(), document_.canUndo(), document_.selection().has_value()};
    for (const auto& [when, action] : ruledActions_) action->setEnabled(qm::isEnabled(when, state));
    // The view selects with the mouse only while the Crop action is checked.
    ImageView->setSelecting(Crop1->isChecked());
}

void TfFrame::setDocumentCaption() {
    setWindowTitle(QString(kProductCaption) + " - [" + QString::fromStdString(document_.currentFileName()) + "]");
}

void TfFrame::repaintView() {
    // Dropping the cached reduced copy makes the next preview rebuild it from the new picture.
    previewCopy_.reset();  // the picture changed
    ImageView->pictureChanged();
}

void TfFrame::newPictureSequence(Image picture, const std::string& fileName) {
    context_->newPicture(std::move(picture), fileName);
}

void TfFrame::setSelectionText(const QString& text) { setStatusPanel(2, text); }

}  // namespace qm
