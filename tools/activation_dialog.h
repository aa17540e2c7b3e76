#pragma once
#include <QDialog>

namespace qm {

// A dialog that refills itself whenever it becomes the application's active
// window anew: when it is first shown, and when it takes over from another
// window of this program. Switching to another program and back does not
// count, nor does coming back from a window the dialog opened itself (a
// colour dialog, a torn-off colour palette): what the user typed or picked
// must not be thrown away.
class ActivationDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;
    virtual void FormActivate() = 0;

protected:
    bool event(QEvent* event) override;

private:
    bool ownsWindow(const QWidget* window) const;

    // True from an activation until another window of this program, not
    // one of the dialog's own, becomes the active one, or the dialog hides.
    bool activeForm_ = false;
};

}  // namespace qm
