#pragma once

namespace qm {

class EditContext;

// New and New from Clipboard.
class NewCommands {
public:
    explicit NewCommands(EditContext& context) : context_(context) {}
    void New1Click();
    void NewfromClipboard1Click();

private:
    EditContext& context_;
};

}  // namespace qm
