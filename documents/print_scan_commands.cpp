// Print Setup, Print, Select Source and Acquire.
#include "documents/print_scan_commands.h"

#include "app/edit_context.h"
#include "app/wait_cursor.h"
#include "core/draw.h"
#include "documents/print_dialog.h"
#include "documents/print_setup.h"
#include "documents/scan_dialog.h"
#include "documents/scanner.h"
#include "widgets/picture_qimage.h"

namespace qm {

// Lists the scanners and lets the user pick one. The choice stays in selectedScanSource_ and is
// used by every later Acquire.
void PrintScanCommands::SelectSource1Click() {
    std::optional<WaitCursor> hourglass(std::in_place);  // while the scanners are listed
    ScannerSearchDialog search(context_.window());
    const ScannerSearchDialog::Found found = search.search(true);
    SelectSourceDialog dialog(found.devices, selectedScanSource_, context_.window());
    // The hourglass goes before the modal dialog runs, so it is not shown while the user chooses.
    hourglass.reset();
    if (context_.prompts().exec(dialog) != QDialog::Accepted) return;
    // Accepting with nothing selected keeps the previous source.
    if (const auto device = dialog.selectedDevice()) selectedScanSource_ = *device;
}

void PrintScanCommands::Acquire1Click() {
    const WaitCursor hourglass;
    ScannerSearchDialog search(context_.window());
    const ScannerSearchDialog::Found found = search.search(selectedScanSource_.empty());
    std::string device = selectedScanSource_;
    // With no source chosen, the first scanner found is used.
    if (device.empty() && !found.devices.empty()) device = found.devices.front().name;
    if (!device.empty()) {
        ScanProgressDialog progress(QString::fromStdString(device), context_.window());
        // A scanned picture opens as a new untitled document and returns at once. Without a
        // device, or when the scan gives nothing, only the controls are refreshed.
        if (auto picture = progress.scan(*found.session, device)) {
            context_.newPicture(std::move(*picture), Document::kUntitled);
            return;
        }
    }
    context_.display().UpdateControls();
}

void PrintScanCommands::PrintSetup1Click() {
    showPrintSetup(context_.window(), context_.prompts(), currentPrinter());
}

void PrintScanCommands::Print1Click() {
    std::optional<WaitCursor> hourglass(std::in_place);  // while the picture is copied for the dialog
    const Document& document = context_.document();
    const Image& working = document.working();
    // With a selection, only its rectangle is printed; otherwise the whole working image is.
    Image picture = document.selection() ? copyRect(working, document.selection()->rect()) : working;
    // Alpha is dropped on the copy before conversion, so the document itself is unchanged.
    picture.dropAlpha();
    PrintPictureDialog dialog(toQImage(picture), currentPrinter(), context_.prompts(), context_.window());
    hourglass.reset();
    context_.prompts().exec(dialog);
}

}  // namespace qm
