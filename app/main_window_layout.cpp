// The tool bar, the right-hand panel and the status bar.
#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/main_window.h"
#include "about/web_links.h"
#include "app/tool_icons.h"
#include "frame/frame_page.h"
#include "mask/mask_page.h"

namespace qm {

namespace {

// One tool bar button: which window fields receive its button and hold its action, its object
// name, its left edge in pixels, the hint used as tooltip and accessible name, and the glyph its
// icon is drawn from.
struct ToolSlot {
    // A pointer to a TfFrame member; buildToolBar writes the created button through it, so the
    // window's own field ends up holding that button.
    QToolButton* TfFrame::*button;
    QAction* TfFrame::*action;  // the command, shared with its menu entry
    const char* name;
    // The left edge, counted from the tool bar's left side; buildToolBar turns the difference
    // between neighbouring slots into spacing.
    int x;
    const char* hint;
    ToolGlyph glyph;
};

// Buttons of one group stand 2 pixels apart, groups 10 pixels apart.
const ToolSlot kToolBar[] = {
    {&TfFrame::btnNew, &TfFrame::New1, "btnNew", 4, "New", ToolGlyph::New},
    {&TfFrame::btnOpen, &TfFrame::Open1, "btnOpen", 46, "Open", ToolGlyph::Open},
    {&TfFrame::btnSave, &TfFrame::Save1, "btnSave", 88, "Save", ToolGlyph::Save},
    {&TfFrame::btnPrint, &TfFrame::Print1, "btnPrint", 130, "Print", ToolGlyph::Print},
    {&TfFrame::btnUndo, &TfFrame::UndoMenu, "btnUndo", 180, "Undo", ToolGlyph::Undo},
    {&TfFrame::btnZoomOut, &TfFrame::ZoomOut, "btnZoomOut", 230, "Zoom Out", ToolGlyph::ZoomOut},
    {&TfFrame::btnZoom100, &TfFrame::Zoom100, "btnZoom100", 272, "Actual Size", ToolGlyph::ZoomActual},
    {&TfFrame::btnZoomIn, &TfFrame::ZoomIn, "btnZoomIn", 314, "Zoom In", ToolGlyph::ZoomIn},
    {&TfFrame::btnRotateLeft, &TfFrame::N90Counterclockwise1, "btnRotateLeft", 364, "Rotate Left ( 90\u00b0 Counterclockwise )", ToolGlyph::RotateLeft},
    {&TfFrame::btnRotateRight, &TfFrame::N90Clockwise1, "btnRotateRight", 406, "Rotate Right ( 90\u00b0 Clockwise )", ToolGlyph::RotateRight},
    {&TfFrame::btnFlipHor, &TfFrame::FlipHorizontal, "btnFlipHor", 456, "Flip Horizontal", ToolGlyph::FlipHorizontal},
    {&TfFrame::btnFlipVert, &TfFrame::FlipVertical, "btnFlipVert", 498, "Flip Vertical", ToolGlyph::FlipVertical},
    {&TfFrame::btnImageSize, &TfFrame::ImageSize1, "btnImageSize", 548, "Change Image Size", ToolGlyph::ImageSize},
    {&TfFrame::btnCrop, &TfFrame::Crop1, "btnCrop", 598, "Crop", ToolGlyph::Crop},
};

// Icons are 26 pixels square inside 40-pixel buttons, which leaves a 7-pixel border around each
// icon.
constexpr int kToolIconSize = 26;
constexpr int kToolButtonSize = 40;

}  // namespace

// Lays the buttons out left to right so that each starts at its slot's x. For example, New at 4
// ends at 44, so Open at 46 gets 2 pixels of spacing, and Print ends at 170, so Undo at 180 gets
// 10.
void TfFrame::buildToolBar() {
    Panel7 = new QWidget(this);
    Panel7->setObjectName("Panel7");
    Panel7->setAccessibleName("Tool bar");
    Panel7->setFixedHeight(48);
    auto* row = new QHBoxLayout(Panel7);
    // The left margin equals the first slot's x, and end starts at that same value, so the first
    // button gets 0 spacing and still lands at x.
    row->setContentsMargins(kToolBar[0].x, 4, 4, 4);
    row->setSpacing(0);
    int end = kToolBar[0].x;
    for (const ToolSlot& slot : kToolBar) {
        // Each action must already exist, because this line dereferences it; buildActions has to
        // run before buildToolBar.
        QAction* action = this->*slot.action;
        // The hint is the button's tooltip; the menu shows its own caption
        // and no tooltip, nor the tool bar's icon.
        action->setToolTip(QString::fromUtf8(slot.hint));
        action->setIconVisibleInMenu(false);
        auto* button = new QToolButton(Panel7);
        button->setObjectName(slot.name);
        // As the default action, the action supplies the button's icon, tooltip and enabled state,
        // and the button triggers the action when clicked.
        button->setDefaultAction(action);
        button->setAccessibleName(QString::fromUtf8(slot.hint));
        button->setAutoRaise(true);
        button->setFixedSize(kToolButtonSize, kToolButtonSize);
        row->addSpacing(slot.x - end);  // 2 pixels within a group, 10 between groups
        row->addWidget(button);
        // end is the right edge of the button just placed, and the next slot's spacing is measured
        // from it.
        end = slot.x + kToolButtonSize;
        button->setIconSize(QSize(kToolIconSize, kToolIconSize));
        button->setFocusPolicy(Qt::TabFocus);
        // Fills the window's field for this button, such as btnNew, through the member pointer.
        this->*slot.button = button;
    }
    // The trailing stretch takes up any extra width, so the buttons stay at their x positions on
    // the left.
    row->addStretch(1);
    drawToolIcons();
}

// Draws every tool bar icon, and the two pop-up icons at 16 pixels, from the window's current
// palette. It does nothing until buildToolBar has created Panel7, and it skips pop-up actions that
// are still null.
void TfFrame::drawToolIcons() {
    if (!Panel7) return;
    for (const ToolSlot& slot : kToolBar)
        (this->*slot.action)->setIcon(drawToolIcon(slot.glyph, palette(), kToolIconSize));
    if (Pop1crop) Pop1crop->setIcon(drawToolIcon(ToolGlyph::Crop, palette(), 16));
    if (Pop1desel) Pop1desel->setIcon(drawToolIcon(ToolGlyph::Deselect, palette(), 16));
}

// Builds a tab widget holding the Frame and Mask pages, which share the window's data directory
// and prompts, with an Apply and a Reload Image button below it.
void TfFrame::buildRightPanel() {
    Panel6 = new QWidget(this);
    Panel6->setObjectName("Panel6");
    Panel6->setAccessibleName("Frame and mask");
    // 276 pixels wide at the classic font; wider when the pages need it.
    auto* column = new QVBoxLayout(Panel6);
    column->setContentsMargins(2, 2, 1, 4);
    column->setSpacing(14);
    PageControl1 = new QTabWidget(Panel6);
    PageControl1->setObjectName("PageControl1");
    column->addWidget(PageControl1, 1);
    FrameSheet = new FramePage(dataDir(), PageControl1);
    FrameSheet->setObjectName("FrameSheet");
    FrameSheet->usePrompts(prompts());
    MaskSheet = new MaskPage(dataDir(), PageControl1);
    MaskSheet->setObjectName("MaskSheet");
    MaskSheet->usePrompts(prompts());
    PageControl1->addTab(FrameSheet, "Frame");
    PageControl1->addTab(MaskSheet, "Mask");
    // Mask is the page shown first, even though it is the second tab.
    PageControl1->setCurrentWidget(MaskSheet);

    btnApply = new QPushButton("Apply", Panel6);
    btnApply->setObjectName("btnApply");
    // The width is at least 100 pixels, or whatever the caption needs at the current font if that
    // is more; the height is at least 25.
    btnApply->setMinimumSize(std::max(100, btnApply->sizeHint().width()), 25);
    btnSourceImage = new QPushButton("Reload Image", Panel6);
    btnSourceImage->setObjectName("btnSourceImage");
    btnSourceImage->setMinimumSize(std::max(94, btnSourceImage->sizeHint().width()), 25);
    auto* buttons = new QHBoxLayout;
    // The 27-pixel side margins and 23-pixel gap centre the pair of buttons under the 276-pixel
    // panel.
    buttons->setContentsMargins(27, 0, 27, 0);
    buttons->setSpacing(23);
    for (QPushButton* button : {btnApply, btnSourceImage}) {
        // Screen readers get the button's caption as its accessible name.
        button->setAccessibleName(button->text());
        buttons->addWidget(button);
    }
    column->addLayout(buttons);
    // This runs after every child has been added, so that minimumSizeHint counts the pages and the
    // buttons.
    fitRightPanel();
}

void TfFrame::fitRightPanel() {
    // 276 pixels wide at the classic font; as wide as the pages need at a
    // larger one, and no wider.
    Panel6->setFixedWidth(std::max(276, Panel6->minimumSizeHint().width()));
}

// Creates four sunken label panels 70, 70, 480 and 50 pixels wide; only the third is left-aligned,
// and the web site text goes into the last one.
void TfFrame::buildStatusBar() {
    StatusBar1 = statusBar();
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    // The bar is at least 19 pixels high, or taller if the style's size hint asks for more.
    StatusBar1->setFixedHeight(std::max(19, StatusBar1->sizeHint().height()));
    const int widths[4] = {70, 70, 480, 50};
    for (int i = 0; i < 4; ++i) {
        auto* panel = new QLabel(StatusBar1);
        panel->setObjectName(QString("StatusPanel%1").arg(i));
        panel->setAlignment(i == 2 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        if (i == 3) {
            // The last panel takes what is left of the bar, as a status
            // bar's last panel does, so the address is not cut off.
            panel->setMinimumWidth(widths[i]);
            StatusBar1->addWidget(panel, 1);
        } else {
            // The first three panels keep their exact widths; only the last one grows.
            panel->setFixedWidth(widths[i]);
            StatusBar1->addWidget(panel);
        }
        // statusPanels is indexed 0 to 3 in the same order, which is how setStatusPanel(3, …)
        // reaches the last panel.
        statusPanels[i] = panel;
    }
    setStatusPanel(3, QString::fromStdString(webSiteText()));
}

}  // namespace qm
