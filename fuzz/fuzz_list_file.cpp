// Any bytes as a source-list file: no crash; the entries hold no line break,
// writing them back gives the CR LF form, and that form reads as the same entries,
// alone and as the two files of a kind saved together.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "settings/list_file.h"

namespace {

namespace fs = std::filesystem;
using tarilon::fuzz::bytes_of;
using tarilon::fuzz::check;
using tarilon::fuzz::WorkDir;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> entries = tarilon::split_list(input);
    std::size_t letters = 0;
    for (const std::string& entry : entries) {
        check(entry.find_first_of("\r\n") == std::string::npos);
        letters += entry.size();
    }
    // Nothing but line breaks is lost.
    std::size_t breaks_kept = input.size();
    for (const char c : input) {
        breaks_kept -= (c == '\r' || c == '\n') ? 1 : 0;
    }
    check(letters == breaks_kept);
    check(entries.empty() == input.empty());

    const std::string joined = tarilon::join_list(entries);
    check(tarilon::split_list(joined) == entries);
    check(tarilon::join_list(tarilon::split_list(joined)) == joined);

    // The same through the files.
    const WorkDir dir("fuzz_list_file");
    const fs::path path = tarilon::names_file_path(dir.path(), "b");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(input.data(), static_cast<std::streamsize>(input.size()));
    }
    check(tarilon::read_list_file(path) == entries);
    tarilon::write_list_file(path, entries);
    check(bytes_of(path) == joined);
    // Both files of a kind as the list editor saves them, under the directory's lock.
    tarilon::write_source_lists(dir.path(), "b", entries, tarilon::split_list(input.substr(input.size() / 2)));
    check(bytes_of(path) == joined);
    check(tarilon::read_list_file(tarilon::codes_file_path(dir.path(), "b")) ==
          tarilon::split_list(input.substr(input.size() / 2)));
    return 0;
}
