// tarilon-cli: the program's work from a script.
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <memory>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "cli/command.h"
#include "cli/console_output.h"
#include "core/error.h"
#include "files/descriptors.h"
#include "qtbridge/out_of_memory.h"
#include "text/cp1251.h"
#include "text/messages.h"

namespace {

// Qt's own notes (a missing runtime directory, a font cache warning) are not
// messages of the system: standard error carries only those.
void drop_qt_messages(QtMsgType, const QMessageLogContext&, const QString&) {}

// The files Qt's GUI application opens as it starts (its event loop's) and
// one more; with fewer free it aborts. What a command opens later fails with
// the command's own message.
constexpr int kDescriptorsForPainting = 2;

}  // namespace

int main(int argc, char* argv[]) {
    tarilon::end_with_message_when_out_of_memory();
    qInstallMessageHandler(drop_qt_messages);
    std::unique_ptr<QCoreApplication> app;
    if (argc > 1 && tarilon::cli::command_paints(QString::fromLocal8Bit(argv[1]))) {
#ifndef _WIN32
        // The page is drawn with the font system alone and never shown, so no
        // desktop session is needed or used, unless the caller picks a platform.
        // Windows' own platform needs no session and has the system's fonts.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
#endif
        // Qt ends the process without a word where its event loop cannot open its files.
        if (!tarilon::descriptors_available(kDescriptorsForPainting)) {
            tarilon::cli::write_output(
                stderr,
                tarilon::cp1251_to_utf8(tarilon::error_box_text(tarilon::message(tarilon::Msg::NoFileDescriptors))) +
                    "\n");
            return 1;
        }
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("tarilon-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARILON_VERSION));
    std::string out;
    std::string err;
#ifdef _WIN32
    // To a pipe or a file the same bytes as on every other system, lines
    // ending in LF: the C runtime's text mode would make each one CR LF. A
    // console gets characters (write_output).
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    int status = tarilon::cli::run_cli(QCoreApplication::arguments(), out, err);
    // Output that did not arrive (a full disk, a closed descriptor) is no success.
    if (!tarilon::cli::write_output(stdout, out)) {
        err += tarilon::cli::output_failed_message();
        status = status == 0 ? 1 : status;
    }
    tarilon::cli::write_output(stderr, err);
    return status;
}
