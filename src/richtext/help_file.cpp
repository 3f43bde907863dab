#include "richtext/help_file.h"

#include <fstream>
#include <string>
#include <system_error>

#include "files/atomic_file.h"
#include "text/error.h"

namespace tarilon {

std::filesystem::path help_file_path(const std::filesystem::path& program_dir) { return program_dir / "help.rtf"; }

RichText read_help_file(const std::filesystem::path& program_dir) {
    const std::filesystem::path path = help_file_path(program_dir);
    std::error_code ec;
    std::ifstream in;
    // A directory would open on some systems and read as nothing.
    if (!std::filesystem::is_directory(path, ec)) {
        in.open(path, std::ios::binary);
    }
    if (!in.is_open()) {
        // The message names the full path, whatever directory the caller gave.
        const std::filesystem::path full = std::filesystem::absolute(path, ec);
        throw Error("Cannot open file " + path_text(ec ? path : full));
    }
    // Read through the stream, not its buffer, so that a read error shows as badbit.
    std::string content;
    std::string chunk(1 << 16, '\0');
    while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
        content.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        throw Error("Failed to Load Stream");
    }
    std::optional<RichText> text = read_rich_text(content);
    if (!text) {
        throw Error("Failed to Load Stream");
    }
    return std::move(*text);
}

}  // namespace tarilon
