// The keyboard focus around modal windows, also where no window manager hands it on.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace tarilon::ui {

// Watches every window of the application. A modal window that appears asks
// for the keyboard itself; when one closes, the keyboard goes back to the
// modal window still open under it, else to the window it was opened over,
// else to the main window. A window manager would do the same; without one
// the focus falls to the screen's root and the keys reach no window.
class ModalFocus : public QObject {
    Q_OBJECT

public:
    explicit ModalFocus(QWidget& main_window, QObject* parent = nullptr);
    ~ModalFocus() override;
    ModalFocus(const ModalFocus&) = delete;
    ModalFocus& operator=(const ModalFocus&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void give_back_focus(const QPointer<QWidget>& opener);

    QPointer<QWidget> main_window_;
};

}  // namespace tarilon::ui
