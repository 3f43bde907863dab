// What every tarilon-cli command is: its name, its options and how it runs.
#pragma once

#include <QCommandLineParser>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/account_kind.h"
#include "settings/program_options.h"
#include "text/messages.h"

namespace tarilon::cli {

// What the common options give every command.
struct Context {
    std::filesystem::path program_dir;  // --dir, or the directory of tarilon-cli
    char sep = '.';                     // --sep, or the system locale's separator (Windows-1251)
    std::string out;                    // UTF-8 text for standard output
    std::string err;                    // UTF-8 warnings for standard error, of a command that succeeds
    int status = 0;                     // the exit status of a command that ran to its end
};

// A usage error: exit status 2, its message on standard error with the
// command's usage after it. The message is Windows-1251, from the table.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(Msg id, std::initializer_list<std::string_view> args = {})
        : std::runtime_error(message(id, args)) {}
};

// A message of the plain box ("Не указана сумма"): exit status 1, the text as it is.
class PlainMessage : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;  // Windows-1251
};

// A command line's parser that keeps the options it was given, so that a
// value missing after an option, or given to one that takes none, is told in
// our words rather than in the parser's English ones.
class OptionParser : public QCommandLineParser {
public:
    bool addOption(const QCommandLineOption& option);
    // The usage error of `arguments`, which parse() refused.
    UsageError refusal(const QStringList& arguments) const;

private:
    std::vector<QCommandLineOption> options_;
};

struct Command {
    const char* name;
    const char* usage;    // how it is called: "money [--eq] СУММА"; more lines start with blanks
    const char* summary;  // what it does, lines of at most 56 characters
    bool uses_files;      // works on the files' folder: without --dir the default one is found and prepared
    void (*add_options)(OptionParser& parser);
    // Throws tarilon::Error for an error of the system, UsageError for bad use.
    void (*run)(const QCommandLineParser& parser, Context& context);
};

// The options of a command that has none of its own.
inline void no_options(OptionParser& /*parser*/) {}

// The positional arguments after the command's name; a count other than `count` is a usage error.
QStringList positional(const QCommandLineParser& parser, qsizetype count);

// The --dpi of a picture (150 when not given); one outside the painter's limits is a usage error.
int dpi_of(const QCommandLineParser& parser);

inline constexpr int kDefaultPictureDpi = 150;

// A count of arguments other than `count` is a usage error: too few, or the first one too many.
void expect_arguments(const QStringList& args, qsizetype count);

// The first of the arguments after the command's name, taken from `args`: one
// of `actions` ("get", "set"), or a usage error naming them.
QString take_action(QStringList& args, std::initializer_list<const char*> actions);

// --kind's value, budget or offbudget, or a usage error.
AccountKind kind_of(const QCommandLineParser& parser);

// The layout of the form: --form old|2014 where given (a usage error for any
// other value), else the folder's choice (cb_form_type, read without adding it;
// no choice is the older layout).
FormEdition form_of(const QCommandLineParser& parser, const Context& context);

// Runs tarilon-cli with the given arguments (the program name first); returns
// the exit status and leaves the output texts in `out` and `err` (UTF-8).
// Never throws: anything unexpected is exit status 1 (run_guarded).
int run_cli(const QStringList& arguments, std::string& out, std::string& err);

// Returns what `run` returns. Anything it throws is exit status 1, with the
// error box's one line Msg::InternalError (what it says) added to `err`.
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
extern const Command kBatchCommand;
extern const Command kCheckCommand;
extern const Command kJournalCommand;
extern const Command kOrgCommand;

}  // namespace tarilon::cli
