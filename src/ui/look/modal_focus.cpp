#include "ui/look/modal_focus.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace tarilon::ui {

namespace {

bool is_modal_window(const QWidget* w) {
    return w->isWindow() && w->isModal() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip;
}

void activate(QWidget* w) {
    w->raise();
    w->activateWindow();
}

}  // namespace

ModalFocus::ModalFocus(QWidget& main_window, QObject* parent) : QObject(parent), main_window_(&main_window) {
    QApplication::instance()->installEventFilter(this);
}

ModalFocus::~ModalFocus() {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeEventFilter(this);
    }
}

bool ModalFocus::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show && event->type() != QEvent::Hide) {
        return false;
    }
    auto* w = qobject_cast<QWidget*>(watched);
    if (w == nullptr || !is_modal_window(w) || event->spontaneous()) {
        return false;
    }
    if (event->type() == QEvent::Show) {
        // Once the window is on the screen; the platform defers a request
        // made before that anyway.
        QTimer::singleShot(0, w, [w] {
            if (w->isVisible() && QApplication::activeModalWidget() == w) {
                activate(w);
            }
        });
    } else {
        QPointer<QWidget> opener = w->parentWidget() != nullptr ? w->parentWidget()->window() : nullptr;
        QTimer::singleShot(0, this, [this, opener] { give_back_focus(opener); });
    }
    return false;
}

void ModalFocus::give_back_focus(const QPointer<QWidget>& opener) {
    QWidget* next = QApplication::activeModalWidget();
    if (next == nullptr && opener != nullptr && opener->isVisible()) {
        next = opener;
    }
    if (next == nullptr && main_window_ != nullptr && main_window_->isVisible()) {
        next = main_window_;
    }
    if (next != nullptr && QApplication::activeWindow() != next) {
        activate(next);
    }
}

}  // namespace tarilon::ui
