#pragma once
#include <QAccessible>

namespace qm {

// Whether assistive technology (a screen reader, a test robot) is connected
// through the platform's accessibility bus, kept up to date as the platform
// reports it.
class AssistiveTechnology : public QAccessible::ActivationObserver {
public:
    AssistiveTechnology() : connected_(QAccessible::isActive()) { QAccessible::installActivationObserver(this); }
    ~AssistiveTechnology() override { QAccessible::removeActivationObserver(this); }
    AssistiveTechnology(const AssistiveTechnology&) = delete;
    AssistiveTechnology& operator=(const AssistiveTechnology&) = delete;

    bool connected() const { return connected_; }
    void accessibilityActiveChanged(bool active) override { connected_ = active; }

private:
    bool connected_;
};

}  // namespace qm
