#pragma once

namespace qm {

class EditContext;

// Border and Shadow of the Tools menu.
class DecorationCommands {
public:
    explicit DecorationCommands(EditContext& context) : context_(context) {}
    void Border1Click();
    void Shadow1Click();

private:
    EditContext& context_;
};

}  // namespace qm
