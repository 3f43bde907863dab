// The program's start-up as `tarilon` does it, for the start-up benchmark:
// prints the wall-clock times (ns since the epoch) of the main window's first
// paint and of its last paint on the screen with the once-only set-up done
// (the dates, lists and numbers filled), then exits. The program directory is
// the first argument, so the benchmark brings its own lists and journal.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "app/program.h"
#include "painted_probe.h"
#include "ui/look/message_box.h"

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
    tarilon::ui::MainWindow& window = program.main_window();
    const tarilon::bench::PaintedProbe probe(
        window, [&window] { return !window.entry_model(tarilon::AccountKind::Budget).date().text().empty(); });
    QTimer::singleShot(10000, [] {
        std::fprintf(stderr, "the main window was not shown within 10 s\n");
        QCoreApplication::exit(1);
    });
    program.show();
    return QApplication::exec();
}
