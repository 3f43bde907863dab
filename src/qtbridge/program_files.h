// Where the running program keeps its files: one decision for the window program and tarilon-cli.
#pragma once

#include <filesystem>

#include "files/files_place.h"

namespace tarilon {

// The directory of the running program's file.
std::filesystem::path running_program_dir();

// The user's data folder of the program, the same for both programs (see
// docs/files.md). On Linux no HOME, or a HOME or XDG_DATA_HOME that is no
// full path, throws Error(bad_data_folder_variable).
std::filesystem::path user_data_dir();

// choose_files_place for the running program and the user; throws as
// user_data_dir where the user's data folder is the place.
FilesPlace program_files_place();

}  // namespace tarilon
