// The window program tarilon.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <string>

#include "app/program.h"
#include "core/error.h"
#include "files/descriptors.h"
#include "qtbridge/out_of_memory.h"
#include "qtbridge/program_files.h"
#include "render/painting_thread.h"
#include "text/cp1251.h"
#include "text/messages.h"
#include "ui/look/message_box.h"

int main(int argc, char* argv[]) {
    tarilon::end_with_message_when_out_of_memory();
    // Qt ends the process without a word where its event loop cannot open its files.
    if (!tarilon::descriptors_available(2)) {
        std::fputs((tarilon::cp1251_to_utf8(tarilon::message(tarilon::Msg::NoFileDescriptors)) + "\n").c_str(), stderr);
        return 1;
    }
    const tarilon::ui::ProgramApplication app(argc, argv);
    try {
        tarilon::start_painting_thread();
    } catch (const tarilon::Error& e) {
        // No window can be painted without it, not even a message box: said where it can be.
        std::fputs((tarilon::cp1251_to_utf8(e.what()) + "\n").c_str(), stderr);
        return 1;
    }
    // Beside the program, or the user's data folder filled on the first start.
    tarilon::FilesPlace place;
    try {
        place = tarilon::program_files_place();
    } catch (const tarilon::Error& e) {
        // No folder for the files (no HOME): nothing to work on, and nothing is made.
        tarilon::ui::show_error(nullptr, e.what());
        return 1;
    }
    std::string files_error;
    try {
        tarilon::prepare_files_place(place);
    } catch (const tarilon::Error& e) {
        files_error = e.what();
    }
    tarilon::ui::MainWindowEnvironment environment;
    environment.program_dir = place.dir;
    environment.guide_dir = tarilon::guide_dir(place);
    tarilon::ui::Program program(environment);
    if (!files_error.empty()) {
        // Before the set-up's own boxes, over the main window once it is up.
        QTimer::singleShot(0, &program.main_window(),
                           [&] { tarilon::ui::show_error(&program.main_window(), files_error); });
    }
    program.show();
    program.offer_requisites_on_first_start();
    return QApplication::exec();
}
