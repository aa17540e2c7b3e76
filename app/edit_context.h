#pragma once
#include <QString>
#include <filesystem>
#include <functional>
#include <string>

#include "app/document.h"
#include "app/prompts.h"
#include "codecs/save_options.h"

class QWidget;

namespace qm {

// What the window shows of the document; the main window draws it, the
// commands only say when it changed.
class DocumentDisplay {
public:
    virtual void repaintView() = 0;              // after the working image changed
    virtual void RefreshStatus() = 0;            // zoom and size panels
    virtual void UpdateControls() = 0;           // enabled states and the view's mouse mode
    virtual void setDocumentCaption() = 0;       // "Quillmount 1.1.1 - [name]"
    virtual void setSelectionText(const QString& text) = 0;  // status panel 2

protected:
    ~DocumentDisplay() = default;
};

// What happens to the selection when an edit ends.
enum class SelectionAfter {
    KeptWhileSizeHolds,  // dropped only when the picture's size changed
    Dropped,             // the pixels moved (a flip): the selection no longer marks what it did
};

// The narrow context every command of the window works in: the document,
// the prompts, the window to parent dialogs on, and the one way an edit of
// the working image ends. The features build their commands on it and
// never see the main window.
class EditContext {
public:
    EditContext(QWidget& window, DocumentDisplay& display, Document& document, Prompts& prompts,
                std::filesystem::path dataDir);

    Document& document() { return document_; }
    Prompts& prompts() { return prompts_; }
    QWidget* window() { return &window_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    codecs::SaveOptions& saveOptions() { return saveOptions_; }
    DocumentDisplay& display() { return display_; }

    // The end of an edit: `picture` becomes the working image (the command
    // saved its undo step when it started), then the selection, the view,
    // the status bar and the controls follow.
    void commit(Image picture, SelectionAfter selection = SelectionAfter::KeptWhileSizeHolds);
    // The same end for a change the document made itself (Undo, Reload
    // Image), from a picture that was `oldWidth` by `oldHeight`.
    void pictureRestored(int oldWidth, int oldHeight);
    // The new-picture sequence: the document takes the picture, then the
    // view, status, caption and controls follow.
    // `metadata` is what the picture's file carried; new pictures have none.
    void newPicture(Image picture, const std::string& fileName, codecs::Metadata metadata = {});

    // "Selected: WxH" while a selection exists, empty otherwise; and the
    // commands that need one.
    void showSelection();
    void dropSelection();

    // Runs one command: a failure escaping it is reported in an error box
    // and the program goes on. Every control's signal goes through here.
    void run(const std::function<void()>& command);

private:
    QWidget& window_;
    DocumentDisplay& display_;
    Document& document_;
    Prompts& prompts_;
    std::filesystem::path dataDir_;
    codecs::SaveOptions saveOptions_;
};

}  // namespace qm
