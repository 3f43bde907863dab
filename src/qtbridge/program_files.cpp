#include "qtbridge/program_files.h"

#include <QDir>
#include <QStandardPaths>
#include <optional>

#include "files/executable_dir.h"
#include "files/file_error.h"
#include "qtbridge/qt_text.h"

namespace tarilon {

std::filesystem::path running_program_dir() { return executable_dir(); }

std::filesystem::path user_data_dir() {
#if !defined(_WIN32)
    // Qt would take a missing HOME for "/" and a relative folder as relative
    // to the current directory: the files would land at the root or wherever
    // the program was started. Only a full path names the user's folder.
    const auto full_path_in = [](const char* variable) -> std::optional<QString> {
        const QString value = qEnvironmentVariable(variable);
        if (value.isEmpty()) {
            return std::nullopt;
        }
        if (!QDir::isAbsolutePath(value)) {
            throw bad_data_folder_variable(variable, from_qstring(value));
        }
        return value;
    };
    if (const std::optional<QString> data = full_path_in("XDG_DATA_HOME")) {
        return to_path(QDir(*data).filePath(QStringLiteral("tarilon")));
    }
    const std::optional<QString> home = full_path_in("HOME");
    if (!home) {
        throw bad_data_folder_variable("HOME", {});
    }
    return to_path(QDir(*home).filePath(QStringLiteral(".local/share/tarilon")));
#else
    // Not AppDataLocation itself: that follows the application's name, which
    // differs between the two programs (and is the window title in one).
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return to_path(QDir(base).filePath(QStringLiteral("tarilon")));
#endif
}

FilesPlace program_files_place() {
    // The user's data folder is looked for only when it is the place.
    FilesPlace place = choose_files_place(running_program_dir(), {});
    if (!place.beside_program) {
        place.dir = user_data_dir();
    }
    return place;
}

}  // namespace tarilon
