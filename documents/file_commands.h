#pragma once

class QString;

namespace qm {

class EditContext;

// Open, Save and Save as.
class FileCommands {
public:
    explicit FileCommands(EditContext& context) : context_(context) {}
    void Open1Click();
    // Opens the file as Open does once a file is chosen (the command line, a
    // drop); a file that cannot be read is reported in the error box.
    void openDocument(const QString& path);
    void Save1Click();
    void Saveas1Click();

private:
    EditContext& context_;
    bool toldAboutFrames_ = false;  // the note on files of several frames is shown once
};

}  // namespace qm
