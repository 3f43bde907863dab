#include <QCoreApplication>
#include <QGuiApplication>
#include <algorithm>
#include <array>

#include "cli/command.h"
#include "core/error.h"
#include "files/file_error.h"
#include "files/files_place.h"
#include "qtbridge/program_files.h"
#include "qtbridge/qt_text.h"
#include "text/cp1251.h"
#include "text/messages.h"

namespace tarilon::cli {
namespace {

const Command* const kCommands[] = {
    &kWordsCommand,  &kMoneyCommand, &kSettingsCommand, &kTemplateCommand,
    &kRenderCommand, &kCheckCommand, &kJournalCommand,  &kOrgCommand,
};

// The commands that draw the page with the real font.
const std::array<const Command*, 1> kPaintingCommands = {
    &kRenderCommand,
};

// The parser of the command line before the command: QCommandLineParser's own
// --help and --version.
struct TopLevel {
    QCommandLineParser parser;
    QCommandLineOption help;
    QCommandLineOption version;
    TopLevel() : help(parser.addHelpOption()), version(parser.addVersionOption()) {
        parser.setApplicationDescription(
            QStringLiteral("Fills in the bank cash-deposit form OKUD 0402001 from a script."));
        parser.addPositionalArgument(QStringLiteral("COMMAND"), QStringLiteral("one of the commands below"),
                                     QStringLiteral("COMMAND [OPTIONS] [ARGUMENTS]"));
    }
};

std::string usage_text() {
    TopLevel top;
    std::string text = top.parser.helpText().toStdString();
    text += "\nCommands:\n";
    for (const Command* command : kCommands) {
        text += "  ";
        text += command->synopsis;
        text += '\n';
    }
    text +=
        "\nCommon options of the commands:\n"
        "  --dir DIR   the folder of the program's files (default: beside tarilon-cli, or the\n"
        "              user's data folder when tarilon-cli is installed system-wide)\n"
        "  --sep C     decimal separator (default: the system locale's)\n"
        "  --org NAME  settings, render, check, journal: the organisation (default: the first)\n"
        "\nA negative number goes after \"--\": tarilon-cli money -- -5\n";
    return text;
}

std::string version_text() {
    return QCoreApplication::applicationName().toStdString() + " " +
           QCoreApplication::applicationVersion().toStdString() + "\n";
}

// Where the window program keeps its files too; a first start in the user's
// data folder fills it as the window program does. Throws Error.
std::filesystem::path default_program_dir() {
    if (QCoreApplication::instance() == nullptr) {
        return std::filesystem::path(".");
    }
    const FilesPlace place = program_files_place();
    prepare_files_place(place);
    return place.dir;
}

}  // namespace

std::string output_failed_message() {
    return cp1251_to_utf8(error_box_text(cannot_write_standard_output().what())) + "\n";
}

bool command_paints(const QString& name) {
    for (const Command* command : kPaintingCommands) {
        if (name == QString::fromLatin1(command->name)) {
            return true;
        }
    }
    return false;
}

QStringList positional(const QCommandLineParser& parser, qsizetype count) {
    QStringList args = parser.positionalArguments();
    args.removeFirst();  // the command's name
    if (args.size() != count) {
        throw UsageError(count == 1 ? "expected one argument" : "expected " + std::to_string(count) + " arguments");
    }
    return args;
}

namespace {

int run_command_line(const QStringList& arguments, std::string& out, std::string& err) {
    if (arguments.size() < 2 || arguments[1].startsWith('-')) {
        TopLevel top;
        if (arguments.size() >= 2 && top.parser.parse(arguments)) {
            if (top.parser.isSet(top.version)) {
                out += version_text();
                return 0;
            }
            if (top.parser.isSet(top.help) || top.parser.isSet(QStringLiteral("help-all"))) {
                out += usage_text();
                return 0;
            }
        }
        err += (arguments.size() >= 2 ? "tarilon-cli: unknown option '" + arguments[1].toStdString() + "'\n\n"
                                      : std::string()) +
               usage_text();
        return 2;
    }
    const Command* command = nullptr;
    for (const Command* candidate : kCommands) {
        if (arguments[1] == QString::fromLatin1(candidate->name)) {
            command = candidate;
        }
    }
    if (command == nullptr) {
        err += "tarilon-cli: unknown command '" + arguments[1].toStdString() + "'\n\n" + usage_text();
        return 2;
    }
    if (command_paints(arguments[1]) && qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        err += std::string("tarilon-cli ") + command->name + ": painting needs a QGuiApplication\n";
        return 1;
    }
    QCommandLineParser parser;
    const QCommandLineOption dir_option("dir", "Program directory.", "DIR");
    const QCommandLineOption sep_option("sep", "Decimal separator.", "C");
    const QCommandLineOption help_option(QStringList{"h", "help"}, "Show the usage.");
    parser.addOption(dir_option);
    parser.addOption(sep_option);
    parser.addOption(help_option);
    command->add_options(parser);
    try {
        if (!parser.parse(arguments)) {
            throw UsageError(parser.errorText().toStdString());
        }
        // A repeated option is a slip of the caller, not "the last one wins".
        const QStringList names = parser.optionNames();
        for (const QString& name : names) {
            if (names.count(name) > 1) {
                const std::string option = (name.size() == 1 ? "-" : "--") + name.toStdString();
                throw UsageError(cp1251_to_utf8(message(Msg::OptionRepeated, {option})));
            }
        }
        if (parser.isSet(help_option)) {
            out += std::string("Usage: tarilon-cli ") + command->synopsis + "\n";
            return 0;
        }
        Context context;
        if (parser.isSet(dir_option) && parser.value(dir_option).isEmpty()) {
            throw UsageError(cp1251_to_utf8(empty_dir_option_message()));
        }
        context.program_dir = parser.isSet(dir_option) ? to_path(parser.value(dir_option)) : default_program_dir();
        context.sep = system_decimal_separator();
        if (parser.isSet(sep_option)) {
            const std::string sep = from_qstring(parser.value(sep_option));
            if (sep.size() != 1) {
                throw UsageError("--sep takes one character");
            }
            context.sep = sep[0];
        }
        command->run(parser, context);
        out += context.out;
        err += context.err;
        return context.status;
    } catch (const UsageError& e) {
        err += std::string("tarilon-cli ") + command->name + ": " + e.what() + "\nUsage: tarilon-cli " +
               command->synopsis + "\n";
        return 2;
    } catch (const Error& e) {
        err += cp1251_to_utf8(error_box_text(e.what())) + "\n";
        return 1;
    } catch (const PlainMessage& e) {
        err += cp1251_to_utf8(e.what()) + "\n";
        return 1;
    }
}

}  // namespace

int run_guarded(const std::function<int()>& run, std::string& err) {
    std::string what;
    try {
        return run();
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
        what = "an exception of an unknown type";
    }
    // One line, whatever the text holds.
    std::replace_if(
        what.begin(), what.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    err += "tarilon-cli: unexpected error: " + what + "\n";
    return 1;
}

int run_cli(const QStringList& arguments, std::string& out, std::string& err) {
    return run_guarded([&] { return run_command_line(arguments, out, err); }, err);
}

}  // namespace tarilon::cli
