// The handlers of the menus and buttons: each runs its feature's command
// in the window's editing context, which reports what fails.
#include <QAction>

#include "about/about_commands.h"
#include "app/main_window.h"
#include "documents/file_commands.h"
#include "documents/new_commands.h"
#include "documents/print_scan_commands.h"
#include "tools/decoration_commands.h"
#include "tools/size_commands.h"
#include "tools/tool_commands.h"

namespace qm {

// Each handler passes its command to context_->run as a lambda, so the command runs in the
// window's editing context and not directly from the menu or button.
void TfFrame::New1Click() { context_->run([this] { newCommands_->New1Click(); }); }
void TfFrame::NewfromClipboard1Click() { context_->run([this] { newCommands_->NewfromClipboard1Click(); }); }
void TfFrame::Open1Click() { context_->run([this] { fileCommands_->Open1Click(); }); }
// The lambda captures path by reference, so it relies on run calling it before openDocument
// returns.
void TfFrame::openDocument(const QString& path) { context_->run([&] { fileCommands_->openDocument(path); }); }
void TfFrame::Save1Click() { context_->run([this] { fileCommands_->Save1Click(); }); }
void TfFrame::Saveas1Click() { context_->run([this] { fileCommands_->Saveas1Click(); }); }
void TfFrame::SelectSource1Click() { context_->run([this] { printScanCommands_->SelectSource1Click(); }); }
void TfFrame::Acquire1Click() { context_->run([this] { printScanCommands_->Acquire1Click(); }); }
void TfFrame::PrintSetup1Click() { context_->run([this] { printScanCommands_->PrintSetup1Click(); }); }
void TfFrame::Print1Click() { context_->run([this] { printScanCommands_->Print1Click(); }); }
// Exit is the only handler here that skips context_->run and closes the window directly.
void TfFrame::Exit1Click() { close(); }

void TfFrame::Flip(QAction* command) {
    // The direction is read from the action's data, which buildActions sets to
    // int(FlipDirection::Horizontal) or int(FlipDirection::Vertical).
    context_->run([this, command] { toolCommands_->Flip(FlipDirection(command->data().toInt())); });
}
void TfFrame::Rotate(QAction* command) {
    // The action's data is the angle in degrees that buildActions gave it: -90 for clockwise, 90
    // for counterclockwise and 180.
    context_->run([this, command] { toolCommands_->Rotate(command->data().toInt()); });
}
void TfFrame::ImageSize() { context_->run([this] { sizeCommands_->ImageSize(); }); }
void TfFrame::CanvasSize1Click() { context_->run([this] { sizeCommands_->CanvasSize1Click(); }); }
// The Crop action turns itself on or off; the window follows it.
void TfFrame::btnCropClick() { Crop1->trigger(); }
// Both Crop to selection and the pop-up's Crop To Selection reach this handler, because
// connectCommands binds both actions to it.
void TfFrame::CropToSel() { context_->run([this] { toolCommands_->CropToSel(); }); }
// Both Deselect entries, in the menu and in the pop-up, reach this handler.
void TfFrame::Deselect() { context_->run([this] { toolCommands_->Deselect(); }); }

void TfFrame::Border1Click() { context_->run([this] { decorationCommands_->Border1Click(); }); }
void TfFrame::Shadow1Click() { context_->run([this] { decorationCommands_->Shadow1Click(); }); }

void TfFrame::Webpage1Click() { context_->run([this] { aboutCommands_->Webpage1Click(); }); }
void TfFrame::About1Click() { context_->run([this] { aboutCommands_->About1Click(); }); }
void TfFrame::Feedback1Click() { context_->run([this] { aboutCommands_->Feedback1Click(); }); }

}  // namespace qm
