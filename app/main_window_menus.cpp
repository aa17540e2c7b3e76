// The commands as actions, the main menu, the picture's pop-up menu and the
// wiring of every action to its handler.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>

#include "app/main_window.h"
#include "app/picture_view.h"
#include "app/zoom_step.h"
#include "core/transform.h"
#include "frame/frame_page.h"
#include "mask/mask_page.h"

namespace qm {

namespace {

// Creates an action owned by owner, stores it in the window field that slot refers to, and returns
// it so the caller can go on setting it up, as with Crop1. Handlers that read data call toInt on
// it.
QAction* command(QObject* owner, QAction*& slot, const char* name, const char* caption, QVariant data = {}) {
    slot = new QAction(QString::fromUtf8(caption), owner);
    slot->setObjectName(name);
    slot->setData(data);
    return slot;
}

// The menu's accessible name is its title.
QMenu* submenu(QWidget* parent, const char* name, const char* caption) {
    auto* menu = new QMenu(QString::fromUtf8(caption), parent);
    menu->setObjectName(name);
    menu->setAccessibleName(menu->title());
    return menu;
}

// A push button that runs `action` and is enabled with it.
void follow(QPushButton* button, QAction* action) {
    // Clicking the button triggers the action, so the action's handler runs exactly as it would
    // from a menu.
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    QObject::connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
    // QAction::changed only reports later changes, so the button takes the action's current state
    // here.
    button->setEnabled(action->isEnabled());
}

}  // namespace

// Every action is owned by the window, which makes it visible to the findChildren call in
// connectCommands. Actions missing from ruledActions_, such as New, Open and Exit, get no enabling
// rule here.
void TfFrame::buildActions() {
    command(this, New1, "New1", "New");
    command(this, NewfromClipboard1, "NewfromClipboard1", "New from Clipboard");
    command(this, Open1, "Open1", "Open");
    command(this, Save1, "Save1", "Save");
    command(this, Saveas1, "Saveas1", "Save as...");
    command(this, SelectSource1, "SelectSource1", "Select Source");
    command(this, Acquire1, "Acquire1", "Acquire");
    command(this, PrintSetup1, "PrintSetup1", "Print Setup");
    command(this, Print1, "Print1", "Print");
    command(this, Exit1, "Exit1", "Exit");
    command(this, UndoMenu, "UndoMenu", "Undo");
    command(this, FlipHorizontal, "FlipHorizontal", "Horizontal", int(FlipDirection::Horizontal));
    command(this, FlipVertical, "FlipVertical", "Vertical", int(FlipDirection::Vertical));
    // Clockwise is -90 and counterclockwise +90; Rotate receives this signed angle unchanged.
    command(this, N90Clockwise1, "N90Clockwise1", "90\u00b0 Clockwise", -90);
    command(this, N90Counterclockwise1, "N90Counterclockwise1", "90\u00b0 Counterclockwise", 90);
    command(this, N1801, "N1801", "180\u00b0", 180);
    command(this, ImageSize1, "ImageSize1", "Image Size...");
    command(this, CanvasSize1, "CanvasSize1", "Canvas Size...");
    // Being checkable, Crop1 toggles its checked state each time it is triggered; the tool bar
    // button and the Crop handler follow that state.
    command(this, Crop1, "Crop1", "Crop...")->setCheckable(true);
    command(this, Croptoselection1, "Croptoselection1", "Crop to selection");
    command(this, Deselect1, "Deselect1", "Deselect");
    command(this, Border1, "Border1", "Border");
    command(this, Shadow1, "Shadow1", "Shadow");
    command(this, Webpage1, "Webpage1", "Web page");
    command(this, About1, "About1", "About");
    command(this, Feedback1, "Feedback1", "Feedback");
    command(this, Pop1crop, "Pop1crop", "Crop To Selection");
    command(this, Pop1desel, "Pop1desel", "Deselect");
    // Each zoom action carries its ZoomStep as an int, and Zoom turns it back into a step.
    command(this, ZoomOut, "ZoomOut", "Zoom Out", int(ZoomStep::Out));
    command(this, Zoom100, "Zoom100", "Actual Size", int(ZoomStep::Actual));
    command(this, ZoomIn, "ZoomIn", "Zoom In", int(ZoomStep::In));
    command(this, Apply, "Apply", "Apply");
    command(this, ReloadImage, "ReloadImage", "Reload Image");

    using enum EnabledWhen;
    // Pairs each action with the state that must hold for it to be enabled. The menu and pop-up
    // versions of Crop to selection and Deselect share the same rule.
    ruledActions_ = {
        {ImageLoaded, Save1},       {ImageLoaded, Saveas1},     {ImageLoaded, Print1},
        {ImageLoaded, ZoomOut},     {ImageLoaded, Zoom100},     {ImageLoaded, ZoomIn},
        {ImageLoaded, N90Clockwise1}, {ImageLoaded, N90Counterclockwise1}, {ImageLoaded, N1801},
        {ImageLoaded, FlipHorizontal}, {ImageLoaded, FlipVertical}, {ImageLoaded, ImageSize1},
        {ImageLoaded, CanvasSize1}, {ImageLoaded, Apply},       {ImageLoaded, ReloadImage},
        {ImageLoaded, Crop1},       {ImageLoaded, Border1},     {ImageLoaded, Shadow1},
        {UndoHeld, UndoMenu},
        {ImageLoadedWithSelection, Pop1crop}, {ImageLoadedWithSelection, Pop1desel},
        {ImageLoadedWithSelection, Croptoselection1}, {ImageLoadedWithSelection, Deselect1},
    };
}

// Needs buildActions to have run and ImageView to exist, since it adds the actions to menus and
// hands the pop-up menu to the view.
void TfFrame::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu1");

    QMenu* file = submenu(bar, "File1", "File");
    file->addActions({New1, NewfromClipboard1, Open1});
    // Separators get object names too, like every other element of the menu.
    file->addSeparator()->setObjectName("N6");
    file->addActions({Save1, Saveas1});
    file->addSeparator()->setObjectName("N7");
    QMenu* acquire = submenu(file, "Acquireimage1", "Acquire image");
    acquire->addActions({SelectSource1, Acquire1});
    file->addMenu(acquire);
    file->addSeparator()->setObjectName("N8");
    file->addActions({PrintSetup1, Print1});
    file->addSeparator()->setObjectName("N9");
    file->addAction(Exit1);
    bar->addMenu(file);

    QMenu* edit = submenu(bar, "Edit1", "Edit");
    edit->addAction(UndoMenu);
    edit->addSeparator()->setObjectName("N3");
    QMenu* flip = submenu(edit, "Flip1", "Flip");
    flip->addActions({FlipHorizontal, FlipVertical});
    edit->addMenu(flip);
    QMenu* rotate = submenu(edit, "Rotate1", "Rotate");
    rotate->addActions({N90Clockwise1, N90Counterclockwise1, N1801});
    edit->addMenu(rotate);
    edit->addSeparator()->setObjectName("N4");
    edit->addActions({ImageSize1, CanvasSize1});
    edit->addSeparator()->setObjectName("N5");
    edit->addActions({Crop1, Croptoselection1, Deselect1});
    bar->addMenu(edit);

    QMenu* tools = submenu(bar, "ools1", "Tools");
    tools->addActions({Border1, Shadow1});
    bar->addMenu(tools);

    QMenu* help = submenu(bar, "Help1", "Help");
    help->addActions({Webpage1, About1});
    bar->addMenu(help);

    // A command on the menu bar itself, with no menu under it.
    bar->addAction(Feedback1);

    PopupCrop = new QMenu(this);
    PopupCrop->setObjectName("PopupCrop");
    PopupCrop->addActions({Pop1crop, Pop1desel});
    // The picture view opens this menu from its contextMenuEvent, whether the request comes from
    // the mouse or the keyboard.
    ImageView->setPopupMenu(PopupCrop);
    // Drawing the icons here as well means they appear whichever of buildToolBar and buildMenus
    // runs last, because drawToolIcons does nothing before the tool bar exists.
    drawToolIcons();
}

// Every command handler is connected through this, so the choice between running at once and
// running queued applies to all of them in the same way.
void TfFrame::whenTriggered(QAction* action, std::function<void()> run) {
    // run is moved into the connection's lambda, which keeps it for as long as the connection
    // exists.
    connect(action, &QAction::triggered, this, [this, run = std::move(run)] {
        // Assistive technology triggers an entry through the accessibility
        // bus and waits for the answer; a dialog the command opens must not
        // hold it. While such a tool is connected, the command runs from the
        // event loop once the trigger has returned.
        if (assistiveTechnology_.connected())
            QMetaObject::invokeMethod(this, run, Qt::QueuedConnection);
        else
            run();
    });
}

// Needs the actions, both pages, ImageView and the two push buttons to exist first; connecting
// twice would run each handler twice.
void TfFrame::connectCommands() {
    // Any command, and a change of page, ends a preview; connected first, so
    // that it has gone before the command runs.
    for (QAction* command : findChildren<QAction*>())
        connect(command, &QAction::triggered, ImageView, &PictureView::clearPreview);
    connect(PageControl1, &QTabWidget::currentChanged, ImageView, &PictureView::clearPreview);
    // Both pages ask for a preview through the same slot; showPreview uses sender() to ignore the
    // page that is not on screen.
    connect(FrameSheet, &FramePage::previewWanted, this, &TfFrame::showPreview);
    connect(MaskSheet, &MaskPage::previewWanted, this, &TfFrame::showPreview);
    // Adapts a member handler with no arguments to whenTriggered.
    const auto on = [this](QAction* action, void (TfFrame::*handler)()) {
        whenTriggered(action, [this, handler] { (this->*handler)(); });
    };
    // Passes the triggering action to the handler, so one handler can serve several actions and
    // read each one's data.
    const auto onWithAction = [this](QAction* action, void (TfFrame::*handler)(QAction*)) {
        whenTriggered(action, [this, handler, action] { (this->*handler)(action); });
    };
    on(New1, &TfFrame::New1Click);
    on(NewfromClipboard1, &TfFrame::NewfromClipboard1Click);
    on(Open1, &TfFrame::Open1Click);
    on(Save1, &TfFrame::Save1Click);
    on(Saveas1, &TfFrame::Saveas1Click);
    on(SelectSource1, &TfFrame::SelectSource1Click);
    on(Acquire1, &TfFrame::Acquire1Click);
    on(PrintSetup1, &TfFrame::PrintSetup1Click);
    on(Print1, &TfFrame::Print1Click);
    on(Exit1, &TfFrame::Exit1Click);
    on(UndoMenu, &TfFrame::UndoMenuClick);
    for (QAction* action : {FlipHorizontal, FlipVertical}) onWithAction(action, &TfFrame::Flip);
    for (QAction* action : {N90Clockwise1, N90Counterclockwise1, N1801}) onWithAction(action, &TfFrame::Rotate);
    on(ImageSize1, &TfFrame::ImageSize);
    on(CanvasSize1, &TfFrame::CanvasSize1Click);
    // Crop turns itself on or off when triggered; the command follows it.
    whenTriggered(Crop1, [this] { context_->run([this] { UpdateControls(); }); });
    // The menu entry and the pop-up entry run the same handler.
    for (QAction* action : {Croptoselection1, Pop1crop}) on(action, &TfFrame::CropToSel);
    for (QAction* action : {Deselect1, Pop1desel}) on(action, &TfFrame::Deselect);
    on(Border1, &TfFrame::Border1Click);
    on(Shadow1, &TfFrame::Shadow1Click);
    on(Webpage1, &TfFrame::Webpage1Click);
    on(About1, &TfFrame::About1Click);
    on(Feedback1, &TfFrame::Feedback1Click);
    on(Apply, &TfFrame::btnApplyClick);
    on(ReloadImage, &TfFrame::btnSourceImageClick);
    for (QAction* action : {ZoomOut, Zoom100, ZoomIn}) onWithAction(action, &TfFrame::Zoom);
    // The push buttons follow Apply and ReloadImage, so they are enabled only while the
    // ImageLoaded rule of those actions holds.
    follow(btnApply, Apply);
    follow(btnSourceImage, ReloadImage);
    // Every mouse move and release over the picture runs the selection display, including moves
    // made without a button held.
    connect(ImageView, &PictureView::mouseMoved, this, &TfFrame::ImageViewMouseMove);
    connect(ImageView, &PictureView::mouseReleased, this, &TfFrame::ImageViewMouseUp);
}

}  // namespace qm
