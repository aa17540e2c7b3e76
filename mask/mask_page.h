#pragma once
#include <QWidget>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "app/apply_page.h"
#include "codecs/cached_picture_file.h"
#include "mask/mask_builder.h"
#include "mask/mask_styles.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTabWidget;

namespace qm {

class ColorButton;
class Prompts;
class ThumbnailStrip;

// The Mask page: mask style and strip, inversion, opacity and the background
// pages (colour, gradient, texture, file). Nothing here acts on the picture;
// Apply reads the page through maskOptions() and selectedMaskFile().
class MaskPage : public QWidget, public ApplyPage {
    Q_OBJECT
public:
    explicit MaskPage(std::filesystem::path dataDir, QWidget* parent = nullptr);
    ~MaskPage() override;

    // Refills the mask strip and MaskFiles from the chosen style's folder.
    void MaskComboBoxChange();
    // Fills the texture strip and TextureFiles from data/textures.
    void LoadTextureCollection();
    // Lets the user pick the "File" background.
    void btBackFileName2Click();

    // The file of the selected mask (entry 0 when none is selected);
    // nothing while the strip is empty. Apply runs the mask branch only
    // when this names an existing file.
    std::optional<std::filesystem::path> selectedMaskFile() const;
    // The page's settings as the mask build reads them.
    MaskOptions maskOptions() const;
    // Apply on this page: lays the background over the picture through the mask.
    Outcome applyTo(const Image& picture, Prompts& prompts) override;
    std::optional<Image> previewOn(const ReducedCopy& reduced) override;
    // Where the page asks its questions (a file to pick); real dialogs until set.
    void usePrompts(Prompts& prompts) { prompts_ = &prompts; }

    // Controls, named as the rest of the program refers to them.
    QLabel* styleLabel = nullptr;
    QComboBox* MaskComboBox = nullptr;
    QFrame* MaskMViewPanel = nullptr;
    ThumbnailStrip* MaskMView = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* CheckBoxKeepProportions = nullptr;  // "Keep proportions"
    QLabel* opacityLabel = nullptr;
    QSlider* TrackBar6 = nullptr;
    QGroupBox* backgroundGroup = nullptr;
    QTabWidget* PageControl2 = nullptr;
    QWidget *Back_Color = nullptr, *Back_Gradient = nullptr, *Back_Texture = nullptr, *Back_File = nullptr;
    ColorButton* BackColor = nullptr;
    QComboBox* GradientComboBox = nullptr;
    ColorButton *StartColor = nullptr, *EndColor = nullptr;
    ThumbnailStrip* TextureMView = nullptr;
    QLineEdit* BackFileName2 = nullptr;
    QPushButton* btBackFileName2 = nullptr;

    // Full paths, index-aligned with the entries of MaskMView and TextureMView.
    std::vector<std::filesystem::path> MaskFiles, TextureFiles;

signals:
    // A choice that changes what Apply would build.
    void previewWanted();

private:
    void buildLayout();
    void connectPreview();
    void buildBackgroundPages();
    Prompts& prompts();

    std::filesystem::path dataDir_;
    codecs::CachedPictureFile previewMask_, previewTile_;
    Prompts* prompts_ = nullptr;
    std::unique_ptr<Prompts> ownPrompts_;  // until usePrompts
};

}  // namespace qm
