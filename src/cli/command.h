// What every tarilon-cli command is: its name, its options and how it runs.
#pragma once

#include <QCommandLineParser>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

namespace tarilon::cli {

// What the common options give every command.
struct Context {
    std::filesystem::path program_dir;  // --dir, or the directory of tarilon-cli
    char sep = '.';                     // --sep, or the system locale's separator (Windows-1251)
    std::string out;                    // UTF-8 text for standard output
    std::string err;                    // UTF-8 warnings for standard error, of a command that succeeds
    int status = 0;                     // the exit status of a command that ran to its end
};

// A usage error: exit status 2 and the message with a hint on standard error.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A message of the plain box ("Не указана сумма"): exit status 1, the text as it is.
class PlainMessage : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;  // Windows-1251
};

struct Command {
    const char* name;
    const char* synopsis;  // the line of the usage text
    void (*add_options)(QCommandLineParser& parser);
    // Throws tarilon::Error for an error of the system, UsageError for bad use.
    void (*run)(const QCommandLineParser& parser, Context& context);
};

// The positional arguments after the command's name; a count other than `count` is a usage error.
QStringList positional(const QCommandLineParser& parser, qsizetype count);

// Runs tarilon-cli with the given arguments (the program name first); returns
// the exit status and leaves the output texts in `out` and `err` (UTF-8).
// Never throws: anything unexpected is exit status 1 (run_guarded).
int run_cli(const QStringList& arguments, std::string& out, std::string& err);

// Returns what `run` returns. Anything it throws is exit status 1, with the
// one line "tarilon-cli: unexpected error: <what it says>" added to `err`.
int run_guarded(const std::function<int()>& run, std::string& err);

// The line on standard error when standard output could not be written (UTF-8).
std::string output_failed_message();

// Whether the command of that name paints and so needs a QGuiApplication
// rather than a QCoreApplication.
bool command_paints(const QString& name);

// The commands, in the order of the usage text.
extern const Command kWordsCommand;
extern const Command kMoneyCommand;
extern const Command kSettingsCommand;
extern const Command kTemplateCommand;
extern const Command kRenderCommand;
extern const Command kCheckCommand;
extern const Command kJournalCommand;
extern const Command kOrgCommand;

}  // namespace tarilon::cli
