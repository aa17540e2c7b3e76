#pragma once
#include <string>

namespace qm {

class EditContext;

// Print Setup, Print, Select Source and Acquire.
class PrintScanCommands {
public:
    explicit PrintScanCommands(EditContext& context) : context_(context) {}
    void SelectSource1Click();
    void Acquire1Click();
    void PrintSetup1Click();
    void Print1Click();

private:
    EditContext& context_;
    // The scanner Select Source chose, for the rest of the run; empty until then.
    std::string selectedScanSource_;
};

}  // namespace qm
