// Where the user's files live: beside the program, or in the user's data folder for an installed program.
#pragma once

#include <filesystem>

namespace tarilon {

// The files the program keeps (settings.ini, the four lists, and whatever
// else lives with them) are in `dir`. Where `dir` is the user's data folder,
// a first start fills it with the example lists from `examples_dir`, and the
// guide is read from there (guide_dir).
struct FilesPlace {
    std::filesystem::path dir;
    std::filesystem::path examples_dir;  // empty: nothing to copy
    bool beside_program = true;
};

// The folder an installed program's guide and example lists come from:
// program_dir/../share/tarilon (bin/tarilon beside share/tarilon/help.rtf).
std::filesystem::path installed_examples_dir(const std::filesystem::path& program_dir);

// Whether a file can be created in the directory (it is tried: a read-only
// file system, missing rights and a missing directory all say no).
bool directory_writable(const std::filesystem::path& dir);

// Whether the directory is there and refuses the user's writes (no right to
// write, a read-only file system), asked of the system without making a
// file, so that a process out of descriptors is not taken for one.
bool directory_refuses_writes(const std::filesystem::path& dir);

// The one rule for both programs. Beside the program where its directory is
// writable and is no installed layout (a program copied to a USB stick, or
// built and run from the build folder); otherwise the user's data folder, to
// be filled from the installed examples, or from the program directory itself
// where there are none.
FilesPlace choose_files_place(const std::filesystem::path& program_dir, const std::filesystem::path& user_data_dir);

// The folder whose help.rtf the program shows: for the user's data folder the
// installation's own (examples_dir) where it holds one, so that an upgrade
// brings its guide to every user at once; otherwise `dir`.
std::filesystem::path guide_dir(const FilesPlace& place);

// Whether a save of `path` would replace a file of the program: after its
// links are followed, one that is, or would be made, in the files' folder
// `dir`, its organisations' folder or the executables' folder under a name
// other than a page's or a table's (.pdf, .png, .csv), or any file there
// under another name or spelling (compared by the file's identity: device
// and inode, or volume and file index). A page or an export must not replace one.
bool is_program_file(const std::filesystem::path& dir, const std::filesystem::path& path);

// Makes the place ready: for the user's data folder, creates it and copies in
// each of the example lists it does not have yet (a file the user has is
// never replaced; one that cannot be copied is left out). Beside the program:
// nothing. Throws Error(Msg::FilesFolderNotMade, the folder's path) for a
// folder that cannot be made.
void prepare_files_place(const FilesPlace& place);

}  // namespace tarilon
