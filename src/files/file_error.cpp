#include "files/file_error.h"

#include <cerrno>
#include <string_view>
#include <system_error>

#include "text/cp1251.h"
#include "text/messages.h"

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

std::string failure_reason(const std::error_code& code, FileAccess access, FileFolder folder,
                           const std::filesystem::path& path) {
    // The hint of a file elsewhere names its folder; one of the program's files
    // is in the program's folder, which the user knows by that name.
    const auto hint = [&](Msg in_program_folder, Msg in_own_folder) {
        if (folder == FileFolder::Program) {
            return message(in_program_folder);
        }
        std::error_code ec;
        std::filesystem::path full = std::filesystem::absolute(path, ec);
        if (ec) {
            full = path;
        }
        return message(in_own_folder, {path_text(full.parent_path())});
    };
#if defined(_WIN32)
    // Names Windows refuses (ERROR_INVALID_NAME, ERROR_BAD_PATHNAME,
    // ERROR_FILENAME_EXCED_RANGE); the standard library counts the first two
    // as missing files.
    if (code.category() == std::system_category() &&
        (code.value() == 123 || code.value() == 161 || code.value() == 206)) {
        return message(Msg::ReasonBadName);
    }
#endif
    const std::error_condition c = code.default_error_condition();
    if (c == std::errc::no_such_file_or_directory) {
        return hint(Msg::ReasonNotFound, Msg::ReasonNotFoundIn);
    }
    if (c == std::errc::filename_too_long || c == std::errc::invalid_argument) {
        return message(Msg::ReasonBadName);
    }
    if (c == std::errc::too_many_files_open || c == std::errc::too_many_files_open_in_system) {
        return message(Msg::ReasonTooManyFiles);
    }
    if (c == std::errc::is_a_directory) {
        return message(Msg::ReasonIsDirectory);
    }
    if (c == std::errc::not_a_directory) {
        return message(Msg::ReasonNotADirectory);
    }
    if (c == std::errc::permission_denied || c == std::errc::operation_not_permitted ||
        c == std::errc::read_only_file_system) {
        return access == FileAccess::Read ? hint(Msg::ReasonReadDenied, Msg::ReasonReadDeniedIn)
                                          : hint(Msg::ReasonWriteDenied, Msg::ReasonWriteDeniedIn);
    }
    bool quota = false;
#if defined(EDQUOT)
    quota = c.category() == std::generic_category() && c.value() == EDQUOT;
#endif
    if (c == std::errc::no_space_on_device || quota) {
        return message(Msg::ReasonDiskFull);
    }
    return message(Msg::ReasonIo, {std::to_string(code.value())});
}

Error file_failed(const std::filesystem::path& path, const std::error_code& code, FileAccess access,
                  FileFolder folder) {
    std::string reason = failure_reason(code, access, folder, path);
    // Windows refuses to open a directory as a file with its access-denied
    // code: a folder in the file's place is told as such there too.
    std::error_code ec;
    if (code.default_error_condition() == std::errc::permission_denied && std::filesystem::is_directory(path, ec)) {
        reason = message(Msg::ReasonIsDirectory);
    }
    return Error(
        message(access == FileAccess::Read ? Msg::FileReadFailed : Msg::FileWriteFailed, {path_text(path), reason}));
}

Error cannot_open_file(const std::filesystem::path& path) {
    return Error(message(Msg::FileOpenFailed, {path_text(path)}));
}

Error cannot_create_file(const std::filesystem::path& path) {
    return Error(message(Msg::FileCreateFailed, {path_text(path)}));
}

Error not_a_regular_file(const std::filesystem::path& path) {
    return Error(message(Msg::NotARegularFile, {path_text(path)}));
}

Error file_too_large(const std::filesystem::path& path) { return Error(message(Msg::FileTooLarge, {path_text(path)})); }

void throw_errno(int code) { throw std::system_error(code, std::generic_category()); }

Error not_a_journal(const std::filesystem::path& path) { return Error(message(Msg::NotAJournal, {path_text(path)})); }

Error files_busy(const std::filesystem::path& lock_file) {
    return Error(message(Msg::FilesBusy, {path_text(lock_file)}));
}

Error cannot_lock_files(const std::filesystem::path& lock_file) {
    return Error(message(Msg::CannotLockFiles, {path_text(lock_file)}));
}

Error save_too_large(const std::filesystem::path& path, std::size_t limit) {
    return Error(message(Msg::SaveTooLarge, {path_text(path), std::to_string(limit >> 20)}));
}

Error value_too_long(std::string_view key, std::size_t limit) {
    return Error(message(Msg::ValueTooLong, {key, std::to_string(limit)}));
}

Error bad_data_folder_variable(std::string_view variable, std::string_view value) {
    return Error(value.empty() ? message(Msg::DataFolderUnset, {variable})
                               : message(Msg::DataFolderRelative, {variable, value}));
}

Error cannot_write_standard_output() { return Error(message(Msg::StandardOutputFailed)); }

}  // namespace tarilon
