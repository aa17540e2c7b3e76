// Open, Save and Save as.
#include <QStringList>
#include "documents/file_commands.h"

#include "app/edit_context.h"
#include "app/wait_cursor.h"
#include "codecs/frames_note.h"
#include "codecs/registry.h"
#include "core/error.h"
#include "documents/file_filters.h"
#include "documents/safe_save.h"
#include "documents/save_name.h"

namespace qm {

namespace {

// "All graphics (*.tif *.tiff ...)": the description, then the patterns in
// the last brackets, where the file dialog looks for them.
QString dialogFilter(const std::vector<FileFilter>& filters) {
    QStringList entries;
    for (const FileFilter& filter : filters) {
        QString patterns = QString::fromUtf8(filter.patterns.data(), filter.patterns.size());
        entries << QString::fromUtf8(filter.description.data(), filter.description.size()) + " (" +
                       patterns.replace(';', ' ') + ")";
    }
    return entries.join(";;");
}

std::filesystem::path toPath(const QString& name) { return std::filesystem::path(name.toStdString()); }

}  // namespace

void FileCommands::Open1Click() {
    const std::optional<QString> chosen = context_.prompts().openFile(context_.window(), dialogFilter(openFilters()));
    if (chosen) openDocument(*chosen);
}

void FileCommands::openDocument(const QString& path) {
    // Read first: a file that cannot be read leaves the document, its name,
    // its undo step and the caption as they were; the error box says why.
    codecs::Picture picture;
    try {
        const WaitCursor hourglass;
        picture = codecs::readPicture(toPath(path));
    } catch (const Error& error) {
        throw Error("Could not open " + path.toStdString() + ": " + error.reason());
    }
    context_.newPicture(std::move(picture.image), path.toStdString(), std::move(picture.metadata));
    if (picture.frameCount > 1 && !toldAboutFrames_) {
        toldAboutFrames_ = true;
        context_.prompts().warning(context_.window(), "Quillmount",
                                   path + ": " + QString::fromStdString(codecs::framesNote(picture.frameCount)));
    }
}

void FileCommands::Save1Click() {
    const std::string& name = context_.document().currentFileName();
    std::error_code ignored;
    if (name == Document::kUntitled ||
        !std::filesystem::is_regular_file(toPath(QString::fromStdString(name)), ignored)) {
        Saveas1Click();
        return;
    }
    const WaitCursor hourglass;
    saveImageFile(context_.document().working(), toPath(QString::fromStdString(name)), context_.saveOptions(),
                  KeepBackup::IfNoneExists, context_.document().metadata());
}

void FileCommands::Saveas1Click() {
    Document& document = context_.document();
    if (document.currentFileName() != Document::kUntitled)
        document.setCurrentFileName(reducedSaveName(document.currentFileName()));
    const std::optional<QString> chosen =
        context_.prompts().saveFile(context_.window(), QString::fromStdString(document.currentFileName()),
                                    dialogFilter(saveFilters()), context_.saveOptions());
    if (!chosen) return;
    const std::filesystem::path path = toPath(*chosen);
    // Refuse a name no writer serves before asking about replacing anything.
    requireWriter(path);
    std::error_code ignored;
    if (std::filesystem::exists(path, ignored) &&
        !context_.prompts().confirm(context_.window(), "Confirm", *chosen + " already exists.\nDo you want to replace it?"))
        return;
    {
        const WaitCursor hourglass;
        saveImageFile(document.working(), path, context_.saveOptions(), KeepBackup::No, document.metadata());
    }
    document.setCurrentFileName(path.string());
    context_.display().setDocumentCaption();
}

}  // namespace qm
