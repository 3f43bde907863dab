// tarilon-cli: the program's work from a script.
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <memory>

#include "cli/command.h"

namespace {

// Qt's own notes (a missing runtime directory, a font cache warning) are not
// messages of the system: standard error carries only those.
void drop_qt_messages(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

int main(int argc, char* argv[]) {
    qInstallMessageHandler(drop_qt_messages);
    std::unique_ptr<QCoreApplication> app;
    if (argc > 1 && tarilon::cli::command_paints(QString::fromLocal8Bit(argv[1]))) {
        // The page is drawn with the font system alone and never shown, so no
        // desktop session is needed or used, unless the caller picks a platform.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("tarilon-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARILON_VERSION));
    std::string out;
    std::string err;
    int status = tarilon::cli::run_cli(QCoreApplication::arguments(), out, err);
    // Output that did not arrive (a full disk, a closed descriptor) is no success.
    const bool written = std::fwrite(out.data(), 1, out.size(), stdout) == out.size() && std::fflush(stdout) == 0;
    if (!written) {
        err += tarilon::cli::output_failed_message();
        status = status == 0 ? 1 : status;
    }
    std::fwrite(err.data(), 1, err.size(), stderr);
    return status;
}
