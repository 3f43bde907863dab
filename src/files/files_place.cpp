#include "files/files_place.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "files/atomic_file.h"
#include "files/executable_dir.h"
#include "files/file_bytes.h"
#include "files/file_error.h"
#include "text/messages.h"

namespace tarilon {

namespace fs = std::filesystem;

namespace {

// What a first start copies: the example lists. The guide is read where it
// is installed (guide_dir), so that an upgrade's guide is the one shown.
constexpr std::array<const char*, 4> kCopiedFiles = {"istvzn_b.txt", "codes_b.txt", "istvzn_vb.txt", "codes_vb.txt"};

// Larger than any list or guide; what is larger is no example of ours.
constexpr std::size_t kMaxCopiedSize = std::size_t{64} << 20;

bool is_installed_layout(const fs::path& program_dir) {
    std::error_code ec;
    return fs::is_regular_file(installed_examples_dir(program_dir) / "help.rtf", ec);
}

}  // namespace

fs::path installed_examples_dir(const fs::path& program_dir) {
    return (program_dir / ".." / "share" / "tarilon").lexically_normal();
}

bool directory_writable(const fs::path& dir) {
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    const fs::path probe =
        dir / (".tarilon-write-probe-" + std::to_string(stamp) + "-" + std::to_string(counter.fetch_add(1)));
    try {
        if (!create_file_if_absent(probe)) {
            return false;
        }
    } catch (const std::system_error&) {
        return false;
    }
    std::error_code ec;
    fs::remove(probe, ec);
    return true;
}

bool directory_refuses_writes(const fs::path& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        return false;
    }
#if defined(_WIN32)
    return ::_waccess(dir.c_str(), 2) != 0 && errno == EACCES;
#else
    return ::access(dir.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS || errno == EPERM);
#endif
}

FilesPlace choose_files_place(const fs::path& program_dir, const fs::path& user_data_dir) {
    if (!is_installed_layout(program_dir) && directory_writable(program_dir)) {
        return FilesPlace{program_dir, {}, true};
    }
    const fs::path examples = is_installed_layout(program_dir) ? installed_examples_dir(program_dir) : program_dir;
    return FilesPlace{user_data_dir, examples, false};
}

fs::path guide_dir(const FilesPlace& place) {
    std::error_code ec;
    if (!place.beside_program && !place.examples_dir.empty() &&
        fs::is_regular_file(place.examples_dir / "help.rtf", ec)) {
        return place.examples_dir;
    }
    return place.dir;
}

namespace {

// A file's identity: its device and inode, or on Windows its volume and file
// index; nullopt when it cannot be opened. Links are followed.
struct FileId {
    std::uint64_t device = 0;
    std::uint64_t index = 0;
    bool operator==(const FileId&) const = default;
};

std::optional<FileId> file_id(const fs::path& path) {
#if defined(_WIN32)
    HANDLE h = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const BOOL ok = GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    if (!ok) {
        return std::nullopt;
    }
    return FileId{info.dwVolumeSerialNumber,
                  (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
#else
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return std::nullopt;
    }
    return FileId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
#endif
}

// The names of the files a user saves, pages and tables: any other file of a
// program folder is the program's.
bool is_output_name(const fs::path& name) {
    std::string ext = name.extension().string();
    for (char& c : ext) {
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return ext == ".pdf" || ext == ".png" || ext == ".csv";
}

}  // namespace

bool is_program_file(const fs::path& dir, const fs::path& path) {
    fs::path target;
    try {
        target = file_replaced_by_save(path);
    } catch (const std::system_error&) {
        return false;  // a chain of links that does not end: the save fails on its own
    }
    std::error_code ec;
    target = fs::absolute(target, ec);
    if (ec) {
        return false;
    }
    // The files' folder, its organisations' folder and the executables' folder.
    std::vector<fs::path> folders = {dir, dir / "org"};
    try {
        folders.push_back(executable_dir());
    } catch (const std::system_error&) {
    }
    const std::optional<FileId> target_id = file_id(target);
    const std::optional<FileId> parent_id = file_id(target.parent_path());
    for (const fs::path& folder : folders) {
        const std::optional<FileId> folder_id = file_id(folder);
        if (!folder_id) {
            continue;
        }
        // A file there, or to be made there, under a name of the program's kind.
        if (parent_id == folder_id && !is_output_name(target.filename())) {
            return true;
        }
        // The same file under another name, however it is reached (a hard link, another spelling).
        if (target_id) {
            for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
                if (!is_output_name(entry.path().filename()) && file_id(entry.path()) == target_id) {
                    return true;
                }
            }
        }
    }
    return false;
}

void prepare_files_place(const FilesPlace& place) {
    if (place.beside_program) {
        return;
    }
    std::error_code ec;
    fs::create_directories(place.dir, ec);
    if (ec || !fs::is_directory(place.dir, ec)) {
        throw Error(message(Msg::FilesFolderNotMade, {path_text(place.dir)}));
    }
    if (place.examples_dir.empty() || fs::equivalent(place.examples_dir, place.dir, ec)) {
        return;
    }
    for (const char* name : kCopiedFiles) {
        const fs::path target = place.dir / name;
        if (fs::exists(fs::symlink_status(target, ec))) {
            continue;
        }
        std::string content;
        try {
            content = read_file_bytes(place.examples_dir / name, kMaxCopiedSize);
        } catch (const std::system_error&) {
            continue;  // an example the installation lacks: the program reports the file when it needs it
        } catch (const Error&) {
            continue;  // no regular file, or far too large: not copied either
        }
        try {
            write_file_atomically(target, content);
        } catch (const std::system_error&) {
            // Best effort: a folder that takes no new file (read-only, full)
            // still serves every command that does not need this one, and
            // the one that does reports it missing.
        }
    }
}

}  // namespace tarilon
