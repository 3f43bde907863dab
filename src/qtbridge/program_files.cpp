#include "qtbridge/program_files.h"

#include <QDir>
#include <QStandardPaths>

#include "files/executable_dir.h"
#include "qtbridge/qt_text.h"

namespace tarilon {

std::filesystem::path running_program_dir() { return executable_dir(); }

std::filesystem::path user_data_dir() {
    // Not AppDataLocation itself: that follows the application's name, which
    // differs between the two programs (and is the window title in one).
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return to_path(QDir(base).filePath(QStringLiteral("tarilon")));
}

FilesPlace program_files_place() { return choose_files_place(running_program_dir(), user_data_dir()); }

}  // namespace tarilon
