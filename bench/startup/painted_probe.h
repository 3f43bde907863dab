// The clock of the start-up benchmark's programs: the time the last paint of
// a window reached the screen, once the window is ready and nothing has been
// painted for a while. A paint that comes after the first (a label filled
// later, a layout settling) counts, as the user sees it.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <functional>

namespace tarilon::bench {

inline long long now_ns() {
    return static_cast<long long>(
        std::chrono::nanoseconds(std::chrono::system_clock::now().time_since_epoch()).count());
}

class PaintedProbe : public QObject {
public:
    // `ready` tells whether the window shows what it will show; its paints
    // before that count only as the first picture. Prints "FIRST LAST" (ns
    // since the epoch) and ends the program once no paint has come for `quiet_ms`.
    PaintedProbe(QWidget& window, std::function<bool()> ready, int quiet_ms = 300)
        : window_(window), ready_(std::move(ready)) {
        quiet_.setSingleShot(true);
        quiet_.setInterval(quiet_ms);
        QObject::connect(&quiet_, &QTimer::timeout, [this] {
            std::printf("%lld %lld\n", first_ns_, last_ns_);
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == &window_) {
            const bool ready = ready_();
            // After the paint: the repaint of every widget and the flush to the screen are one step.
            QTimer::singleShot(0, this, [this, ready] {
                const long long now = now_ns();
                if (first_ns_ == 0) {
                    first_ns_ = now;
                }
                if (ready) {
                    last_ns_ = now;
                    quiet_.start();
                }
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& window_;
    std::function<bool()> ready_;
    QTimer quiet_;
    long long first_ns_ = 0;
    long long last_ns_ = 0;
};

}  // namespace tarilon::bench
