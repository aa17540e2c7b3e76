#pragma once

namespace qm {

class AboutBox;
class EditContext;

// The Help menu and Feedback.
class AboutCommands {
public:
    AboutCommands(EditContext& context, AboutBox& aboutBox) : context_(context), aboutBox_(aboutBox) {}
    void Webpage1Click();
    void About1Click();
    void Feedback1Click();

private:
    EditContext& context_;
    AboutBox& aboutBox_;
};

}  // namespace qm
