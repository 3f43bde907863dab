#include "richtext/help_file.h"

#include <string>
#include <system_error>

#include "core/error.h"
#include "files/file_bytes.h"
#include "files/file_error.h"
#include "text/messages.h"

namespace tarilon {

std::filesystem::path help_file_path(const std::filesystem::path& program_dir) { return program_dir / "help.rtf"; }

RichText read_help_file(const std::filesystem::path& program_dir) {
    const std::filesystem::path path = help_file_path(program_dir);
    std::string content;
    try {
        content = read_file_bytes(path, kMaxHelpFileSize);
    } catch (const FileReadError& e) {
        throw file_failed(path, e.code(), FileAccess::Read);
    } catch (const std::system_error& e) {
        throw file_failed(path, e.code(), FileAccess::Read);
    }
    std::optional<RichText> text = read_rich_text(content);
    if (!text) {
        throw Error(message(Msg::HelpUnreadable, {path_text(path)}));
    }
    return std::move(*text);
}

}  // namespace tarilon
