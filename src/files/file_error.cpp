#include "files/file_error.h"

#include <string_view>
#include <system_error>

#include "text/cp1251.h"

namespace tarilon {

std::string path_text(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    if (ec) {
        full = path;
    }
    full.make_preferred();
    const std::u8string utf8 = full.u8string();
    return utf8_to_cp1251(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}

Error cannot_open_file(const std::filesystem::path& path) { return Error("Cannot open file " + path_text(path)); }

Error cannot_create_file(const std::filesystem::path& path) { return Error("Cannot create file " + path_text(path)); }

Error not_a_regular_file(const std::filesystem::path& path) {
    return Error("'" + path_text(path) + "' is not a regular file.");
}

Error file_too_large(const std::filesystem::path& path) { return Error("'" + path_text(path) + "' is too large."); }

void throw_errno(int code) { throw std::system_error(code, std::generic_category()); }

Error not_a_journal(const std::filesystem::path& path) {
    return Error("'" + path_text(path) + utf8_to_cp1251("' не является журналом этой программы."));
}

Error files_busy(const std::filesystem::path& lock_file) {
    return Error(utf8_to_cp1251("Файлы программы заняты другой программой (") + path_text(lock_file) + ")");
}

Error cannot_lock_files(const std::filesystem::path& lock_file) {
    return Error(utf8_to_cp1251("Не удается заблокировать файлы программы (") + path_text(lock_file) + ")");
}

Error cannot_write_standard_output() { return Error(utf8_to_cp1251("Не удается записать стандартный вывод")); }

const std::string& empty_dir_option_message() {
    static const std::string text = utf8_to_cp1251("--dir: не указана папка");
    return text;
}

}  // namespace tarilon
