#pragma once
#include <QObject>

class QMenuBar;
class QWidget;

namespace qm {

// The keyboard's way into a window's menu bar, as the desktop gives it: F10
// or Alt pressed and released alone opens the first menu, where the arrow
// keys, Enter and Escape work as in any menu. Nothing is added to the menus
// themselves: no shortcuts, no underlined letters.
class MenuBarKeys : public QObject {
    Q_OBJECT
public:
    // Acts on keys typed into `window` (not into its dialogs or menus).
    MenuBarKeys(QWidget* window, QMenuBar* bar);

    // Opens the first menu of the bar, as the keys do.
    void openFirstMenu();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    QMenuBar* bar_;
    // Alt is down and nothing else has happened since it went down.
    bool loneAlt_ = false;
};

}  // namespace qm
