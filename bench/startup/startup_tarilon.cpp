// The program's start-up as `tarilon` does it, for the start-up benchmark:
// prints the wall-clock times (ns since the epoch) of the main window's first
// paint and of its first paint with the once-only set-up done (the dates and
// lists filled), then exits. The program directory is the first argument, so
// the benchmark brings its own lists.
#include <QApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/program.h"
#include "ui/look/message_box.h"

namespace {

long long now_ns() {
    return static_cast<long long>(
        std::chrono::nanoseconds(std::chrono::system_clock::now().time_since_epoch()).count());
}

class ShownProbe : public QObject {
public:
    explicit ShownProbe(tarilon::ui::MainWindow& window) : window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool set_up = !window_.entry_model(tarilon::AccountKind::Budget).date().text().empty();
        if (event->type() == QEvent::Paint && watched == &window_ && !reported_) {
            reported_ = set_up;
            // After the paint has reached the screen.
            QTimer::singleShot(0, [this, set_up] {
                if (first_paint_ns_ == 0) {
                    first_paint_ns_ = now_ns();
                }
                if (set_up) {
                    std::printf("%lld %lld\n", first_paint_ns_, now_ns());
                    std::fflush(stdout);
                    QCoreApplication::exit(0);
                }
            });
        } else if (event->type() == QEvent::WindowActivate && watched == &window_ && set_up && !reported_) {
            window_.update();  // the set-up ran after the first paint: paint its result
        }
        return QObject::eventFilter(watched, event);
    }

private:
    tarilon::ui::MainWindow& window_;
    bool reported_ = false;
    long long first_paint_ns_ = 0;
};

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: startup_tarilon PROGRAM_DIR\n");
        return 2;
    }
    const tarilon::ui::ProgramApplication app(argc, argv);
    // An error box would wait for a click that never comes.
    tarilon::ui::set_message_handler([](const tarilon::ui::MessageRecord& r) {
        std::fprintf(stderr, "%s\n", r.text.toUtf8().constData());
        std::exit(1);
    });
    tarilon::ui::MainWindowEnvironment environment;
    environment.program_dir = std::filesystem::path(argv[1]);
    tarilon::ui::Program program(environment);
    ShownProbe probe(program.main_window());
    program.main_window().installEventFilter(&probe);
    QTimer::singleShot(10000, [] {
        std::fprintf(stderr, "the main window was not shown within 10 s\n");
        QCoreApplication::exit(1);
    });
    program.show();
    return QApplication::exec();
}
