#pragma once
#include <QMainWindow>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/assistive_technology.h"
#include "app/control_rules.h"
#include "app/document.h"
#include "app/edit_context.h"
#include "app/prompts.h"
#include "core/reduced_copy.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QToolButton;
class QWidget;

namespace qm {

class AboutBox;
class AboutCommands;
class FileCommands;
class FramePage;
class MaskPage;
class NewCommands;
class PictureView;
class PrintScanCommands;
class SizeCommands;
class DecorationCommands;
class ToolCommands;

// The main window: its layout, its menus and tool bar, and the wiring of
// each command to the feature that carries it out. The features work in
// the window's EditContext and never see the window itself.
class TfFrame : public QMainWindow, public DocumentDisplay {
    Q_OBJECT
public:
    static constexpr const char* kProductCaption = "Quillmount 1.1.1";

    // `prompts` answers every question the window asks; null means real dialogs.
    explicit TfFrame(std::filesystem::path dataDir, std::unique_ptr<Prompts> prompts = nullptr,
                     QWidget* parent = nullptr);
    ~TfFrame() override;

    Document& document() { return document_; }
    const Document& document() const { return document_; }
    Prompts& prompts() { return *prompts_; }
    EditContext& context() { return *context_; }
    const std::filesystem::path& dataDir() const { return context_->dataDir(); }

    // What the window shows of the document.
    void RefreshStatus() override;
    void UpdateControls() override;
    void setDocumentCaption() override;
    void repaintView() override;
    void setSelectionText(const QString& text) override;
    void newPictureSequence(Image picture, const std::string& fileName);

    // The handlers, named as the menus and buttons name them; each runs its
    // feature's command. The controls call them through EditContext::run.
    // --- File menu (documents/)
    void New1Click();
    void NewfromClipboard1Click();
    void Open1Click();
    // Opens the file as Open does once a file is chosen (the command line, a
    // drop); a file that cannot be read is reported in the error box.
    void openDocument(const QString& path);
    void Save1Click();
    void Saveas1Click();
    void SelectSource1Click();
    void Acquire1Click();
    void PrintSetup1Click();
    void Print1Click();
    void Exit1Click();
    // --- Edit menu (app/ and tools/)
    void UndoMenuClick();
    void Flip(QAction* command);    // the action's data says which way
    void Rotate(QAction* command);  // the action's data says how far
    void ImageSize();
    void CanvasSize1Click();
    void btnCropClick();
    void CropToSel();
    void Deselect();
    // --- Tools menu (tools/)
    void Border1Click();
    void Shadow1Click();
    // --- Help and Feedback (about/)
    void Webpage1Click();
    void About1Click();
    void Feedback1Click();
    // --- Panel, tool bar and view (app/)
    void btnApplyClick();
    void btnSourceImageClick();
    void Zoom(QAction* command);  // the action's data says which step
    void ImageViewMouseMove();
    void ImageViewMouseUp();
    // Shows in the view what Apply would build with the page's choices, on a
    // copy of the picture reduced to the view; any command ends it.
    void showPreview();

    // The commands. A tool button runs the same action as its menu entry.
    QAction *New1 = nullptr, *NewfromClipboard1 = nullptr, *Open1 = nullptr, *Save1 = nullptr,
            *Saveas1 = nullptr, *SelectSource1 = nullptr, *Acquire1 = nullptr, *PrintSetup1 = nullptr,
            *Print1 = nullptr, *Exit1 = nullptr;
    QAction *UndoMenu = nullptr, *FlipHorizontal = nullptr, *FlipVertical = nullptr,
            *N90Clockwise1 = nullptr, *N90Counterclockwise1 = nullptr, *N1801 = nullptr,
            *ImageSize1 = nullptr, *CanvasSize1 = nullptr, *Crop1 = nullptr, *Croptoselection1 = nullptr,
            *Deselect1 = nullptr;
    QAction *Border1 = nullptr, *Shadow1 = nullptr;
    QAction *Webpage1 = nullptr, *About1 = nullptr, *Feedback1 = nullptr;
    QAction *Pop1crop = nullptr, *Pop1desel = nullptr;
    // Commands with a button only.
    QAction *ZoomOut = nullptr, *Zoom100 = nullptr, *ZoomIn = nullptr, *Apply = nullptr, *ReloadImage = nullptr;

    // Controls, named as the rest of the program refers to them.
    QWidget* Panel7 = nullptr;  // tool bar
    QToolButton *btnNew = nullptr, *btnOpen = nullptr, *btnSave = nullptr, *btnPrint = nullptr,
                *btnUndo = nullptr, *btnZoomOut = nullptr, *btnZoom100 = nullptr, *btnZoomIn = nullptr,
                *btnRotateLeft = nullptr, *btnRotateRight = nullptr, *btnFlipHor = nullptr,
                *btnFlipVert = nullptr, *btnImageSize = nullptr, *btnCrop = nullptr;
    QMenu* PopupCrop = nullptr;
    QWidget* Panel6 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    FramePage* FrameSheet = nullptr;
    MaskPage* MaskSheet = nullptr;
    QPushButton *btnApply = nullptr, *btnSourceImage = nullptr;
    PictureView* ImageView = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* statusPanels[4] = {};
    AboutBox* aboutBox = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FormCreate();
    void FormResize();
    void buildActions();
    void buildToolBar();
    void buildMenus();
    void buildRightPanel();
    void fitRightPanel();  // again whenever the font changes
    // At least 600 high, and never so low that the layouts squeeze the pages
    // into overlapping rows; again whenever the font changes.
    void fitMinimumHeight();
    void buildStatusBar();
    void connectCommands();
    // Connects `action` to `run`; see there for when it runs.
    void whenTriggered(QAction* action, std::function<void()> run);
    void drawToolIcons();  // again whenever the palette changes
    // Screen readers need a name on every button; the caption, or the hint
    // where the caption says nothing.
    void nameUnnamedButtons();
    void setStatusPanel(int index, const QString& text);

    std::unique_ptr<Prompts> prompts_;
    Document document_;
    std::unique_ptr<EditContext> context_;
    std::unique_ptr<FileCommands> fileCommands_;
    std::unique_ptr<NewCommands> newCommands_;
    std::unique_ptr<PrintScanCommands> printScanCommands_;
    std::unique_ptr<ToolCommands> toolCommands_;
    std::unique_ptr<SizeCommands> sizeCommands_;
    std::unique_ptr<DecorationCommands> decorationCommands_;
    std::unique_ptr<AboutCommands> aboutCommands_;
    // The working picture reduced for previews, kept while it stays the
    // same picture and the view the same size.
    std::optional<ReducedCopy> previewCopy_;
    QSize previewCopyBox_;
    // The commands whose enabled state follows the document.
    std::vector<std::pair<EnabledWhen, QAction*>> ruledActions_;
    AssistiveTechnology assistiveTechnology_;
};

}  // namespace qm
