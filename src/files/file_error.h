// The messages the user sees when a file cannot be read or written.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "core/error.h"

namespace tarilon {

// The path as the program's messages show it: the full path, whatever
// directory the caller started from, with native separators, in Windows-1251.
std::string path_text(const std::filesystem::path& path);

// Whether a failed step was to read a file or to write one.
enum class FileAccess { Read, Write };

// Which folder the hint of a reason sends the user to: the program's folder,
// for the program's own files, or the file's own folder, named, for a file
// the user put elsewhere (a saved PDF, an exported CSV).
enum class FileFolder { Program, Own };

// The system's error code as the reason a message gives, with what to do:
// "нет прав на запись. Проверьте права на папку программы", or with
// FileFolder::Own "… на папку «<the folder of path>» …".
std::string failure_reason(const std::error_code& code, FileAccess access, FileFolder folder = FileFolder::Program,
                           const std::filesystem::path& path = {});

// "Не удалось прочитать файл «<full path>»: <reason>" or its "сохранить" twin.
Error file_failed(const std::filesystem::path& path, const std::error_code& code, FileAccess access,
                  FileFolder folder = FileFolder::Program);

// "Не удалось открыть файл «<full path>». …": the file could not be read, for
// a reader that has no more to say.
Error cannot_open_file(const std::filesystem::path& path);

// "Не удалось записать файл «<full path>». …": the file could not be written.
Error cannot_create_file(const std::filesystem::path& path);

// "«<full path>» — не обычный файл, …": a FIFO, a device or a socket where a
// file of the program should be.
Error not_a_regular_file(const std::filesystem::path& path);

// "Файл «<full path>» слишком велик: …": a file beyond the size its reader accepts.
Error file_too_large(const std::filesystem::path& path);

// Throws std::system_error of the errno value `code`, for the callers that
// turn the system's errors into the messages above.
[[noreturn]] void throw_errno(int code);

// The messages below are the program's own, in Russian (Windows-1251).

// "'<full path>' не является журналом этой программы.": a journal.db that is
// no database, another program's database, or one of a schema no version writes.
Error not_a_journal(const std::filesystem::path& path);

// "Файлы программы заняты другой программой (<full path of the lock>)": another
// copy of the program held the directory's lock all the time a save waited.
Error files_busy(const std::filesystem::path& lock_file);

// "Не удается заблокировать файлы программы (<full path of the lock>)": the lock
// file is there but cannot be opened or locked, so no save may go on.
Error cannot_lock_files(const std::filesystem::path& lock_file);

// "Файл «<full path>» не сохранён: он стал бы больше <limit> МиБ …": a save
// that would make a file its next read refuses; a file with LF line ends
// grows by the CR each line gets.
Error save_too_large(const std::filesystem::path& path, std::size_t limit);

// "Значение <key> длиннее <limit> символов …": a value that would not read back whole.
Error value_too_long(std::string_view key, std::size_t limit);

// "Переменная окружения <variable> не задана…" or "…(«<value>») — не полный
// путь…": the user's data folder cannot be found (Linux: HOME, XDG_DATA_HOME).
Error bad_data_folder_variable(std::string_view variable, std::string_view value);

// "Не удается записать стандартный вывод": tarilon-cli's output did not arrive.
Error cannot_write_standard_output();

}  // namespace tarilon
