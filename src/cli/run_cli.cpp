#include <QCoreApplication>
#include <QGuiApplication>
#include <algorithm>
#include <array>
#include <new>

#include "cli/command.h"
#include "core/error.h"
#include "files/file_error.h"
#include "files/files_place.h"
#include "qtbridge/program_files.h"
#include "qtbridge/qt_text.h"
#include "render/page_render.h"
#include "settings/settings_store.h"
#include "text/cp1251.h"
#include "text/messages.h"

namespace tarilon::cli {
namespace {

const Command* const kCommands[] = {
    &kWordsCommand, &kMoneyCommand, &kSettingsCommand, &kTemplateCommand, &kRenderCommand,
    &kBatchCommand, &kCheckCommand, &kJournalCommand,  &kOrgCommand,
};

// The commands that draw the page with the real font.
const std::array<const Command*, 2> kPaintingCommands = {
    &kRenderCommand,
    &kBatchCommand,
};

// The options before the command: the help and the version.
struct TopLevel {
    OptionParser parser;
    QCommandLineOption help{QStringList{"h", "help"}, QString()};
    QCommandLineOption version{QStringList{"v", "version"}, QString()};
    TopLevel() {
        parser.addOption(help);
        parser.addOption(version);
    }
};

// What a command does, in the usage text from the 30th column.
constexpr std::size_t kSummaryColumn = 29;

// The lines of `text`, each set in to the summary's column.
std::string indented(std::string_view text) {
    std::string out;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        out += std::string(kSummaryColumn, ' ') + std::string(text.substr(0, end)) + '\n';
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return out;
}

// A command's lines in the usage text: how it is called, then what it does,
// on the same line where a call of one line leaves room.
std::string command_lines(const Command& command) {
    const std::string usage = std::string("  ") + command.usage;
    const std::string_view summary = command.summary;
    const auto length = static_cast<std::size_t>(QString::fromUtf8(usage).size());
    if (usage.find('\n') != std::string::npos || length >= kSummaryColumn) {
        return usage + '\n' + indented(summary);
    }
    const std::size_t end = summary.find('\n');
    return usage + std::string(kSummaryColumn - length, ' ') + std::string(summary.substr(0, end)) + '\n' +
           (end == std::string_view::npos ? std::string() : indented(summary.substr(end + 1)));
}

std::string usage_text() {
    std::string text =
        "Использование: tarilon-cli КОМАНДА [ПАРАМЕТРЫ] [АРГУМЕНТЫ]\n"
        "Заполняет бланк «Объявление на взнос наличными» (ОКУД 0402001) из сценария.\n"
        "\nКоманды:\n";
    for (const Command* command : kCommands) {
        text += command_lines(*command);
    }
    text +=
        "\nОбщие параметры команд:\n"
        "  --dir ПАПКА     папка файлов программы (по умолчанию: рядом с tarilon-cli,\n"
        "                  а если tarilon-cli установлен в систему, папка данных пользователя)\n"
        "  --sep ЗНАК      десятичный разделитель (по умолчанию: системный)\n"
        "  --org НАЗВАНИЕ  settings, render, check, journal: организация (по умолчанию: первая)\n"
        "  -h, --help      эта справка; после команды: как её вызвать\n"
        "  -v, --version   версия программы\n"
        "\nОтрицательное число пишется после «--»: tarilon-cli money -- -5\n"
        "Код завершения: 0 готово; 1 ошибка, её сообщение в стандартном потоке ошибок;\n"
        "2 неверный вызов.\n";
    return text;
}

std::string command_usage(const Command& command) {
    return std::string("Использование: tarilon-cli ") + command.usage + "\n";
}

// A usage error's lines on standard error (UTF-8).
std::string usage_error_lines(const std::string& cp1251_message) {
    return cp1251_to_utf8(error_box_text(cp1251_message)) + "\n";
}

}  // namespace

bool OptionParser::addOption(const QCommandLineOption& option) {
    options_.push_back(option);
    return QCommandLineParser::addOption(option);
}

// QCommandLineParser tells an unknown option by its name and the other faults
// only in English words of its own. The arguments it refused are read again
// here, with the options it was given: an option taking a value that ends the
// line has none, and a value given with "=" to an option that takes none is
// one too many.
UsageError OptionParser::refusal(const QStringList& arguments) const {
    QStringList unknown = unknownOptionNames();
    if (!unknown.isEmpty()) {
        for (QString& name : unknown) {
            name = (name.size() == 1 ? "-" : "--") + name;
        }
        return unknown.size() == 1 ? UsageError(Msg::CliUnknownOption, {from_qstring(unknown.front())})
                                   : UsageError(Msg::CliUnknownOptions, {from_qstring(unknown.join(", "))});
    }
    const auto option_named = [this](const QString& name) -> const QCommandLineOption* {
        for (const QCommandLineOption& option : options_) {
            if (option.names().contains(name)) {
                return &option;
            }
        }
        return nullptr;
    };
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--")) {
            break;  // the rest are positional
        }
        if (!argument.startsWith('-') || argument.size() < 2) {
            continue;
        }
        const bool long_form = argument.startsWith(QLatin1String("--"));
        const QString typed = long_form ? argument.section('=', 0, 0) : argument.left(2);
        const QCommandLineOption* option = option_named(typed.mid(long_form ? 2 : 1));
        if (option == nullptr) {
            continue;
        }
        const bool takes_value = !option->valueName().isEmpty();
        const bool value_given = long_form ? argument.contains('=') : argument.size() > 2;
        if (takes_value && !value_given) {
            if (i + 1 == arguments.size()) {
                return UsageError(Msg::CliMissingValue, {from_qstring(typed)});
            }
            ++i;  // the next argument is its value, whatever it looks like
        } else if (!takes_value && value_given && long_form) {
            return UsageError(Msg::CliUnexpectedValue, {from_qstring(typed)});
        }
    }
    return UsageError(Msg::CliBadArguments, {from_qstring(errorText())});
}

namespace {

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

void expect_arguments(const QStringList& args, qsizetype count) {
    if (args.size() < count) {
        throw UsageError(Msg::CliMissingArguments, {std::to_string(count), std::to_string(args.size())});
    }
    if (args.size() > count) {
        throw UsageError(Msg::CliExtraArgument, {from_qstring(args[count])});
    }
}

QStringList positional(const QCommandLineParser& parser, qsizetype count) {
    QStringList args = parser.positionalArguments();
    args.removeFirst();  // the command's name
    expect_arguments(args, count);
    return args;
}

int dpi_of(const QCommandLineParser& parser) {
    if (!parser.isSet("dpi")) {
        return kDefaultPictureDpi;
    }
    bool ok = false;
    const int dpi = parser.value("dpi").trimmed().toInt(&ok);
    if (!ok || dpi < kMinPictureDpi || dpi > kMaxPictureDpi) {
        throw UsageError(Msg::CliNumberOutOfRange, {"--dpi", from_qstring(parser.value("dpi")),
                                                    std::to_string(kMinPictureDpi), std::to_string(kMaxPictureDpi)});
    }
    return dpi;
}

QString take_action(QStringList& args, std::initializer_list<const char*> actions) {
    std::string names;
    for (const char* action : actions) {
        names += names.empty() ? "" : ", ";
        names += action;
    }
    if (args.isEmpty()) {
        throw UsageError(Msg::CliActionMissing, {names});
    }
    QString action = args.takeFirst();
    for (const char* known : actions) {
        if (action == QLatin1String(known)) {
            return action;
        }
    }
    throw UsageError(Msg::CliActionUnknown, {from_qstring(action), names});
}

AccountKind kind_of(const QCommandLineParser& parser) {
    const QString kind = parser.value("kind");
    if (kind != "budget" && kind != "offbudget") {
        throw UsageError(Msg::CliOptionNotOneOf, {"--kind", from_qstring(kind), "budget, offbudget"});
    }
    return kind == "budget" ? AccountKind::Budget : AccountKind::OffBudget;
}

FormEdition form_of(const QCommandLineParser& parser, const Context& context) {
    if (parser.isSet("form")) {
        const QString form = parser.value("form");
        if (form != "old" && form != "2014") {
            throw UsageError(Msg::CliOptionNotOneOf, {"--form", from_qstring(form), "old, 2014"});
        }
        return form == "old" ? FormEdition::Old : FormEdition::Current2014;
    }
    SettingsStore store(context.program_dir);
    return ProgramOptions(store).form_edition();
}

namespace {

int run_command_line(const QStringList& arguments, std::string& out, std::string& err) {
    if (arguments.size() < 2 || arguments[1].startsWith('-')) {
        TopLevel top;
        if (arguments.size() >= 2) {
            if (!top.parser.parse(arguments)) {
                err += usage_error_lines(top.parser.refusal(arguments).what()) + "\n";
            } else if (top.parser.isSet(top.version)) {
                out += version_text();
                return 0;
            } else if (top.parser.isSet(top.help)) {
                out += usage_text();
                return 0;
            } else {
                err += usage_error_lines(message(Msg::CliUnknownOption, {from_qstring(arguments[1])})) + "\n";
            }
        }
        err += usage_text();
        return 2;
    }
    const Command* command = nullptr;
    for (const Command* candidate : kCommands) {
        if (arguments[1] == QString::fromLatin1(candidate->name)) {
            command = candidate;
        }
    }
    if (command == nullptr) {
        err += usage_error_lines(message(Msg::CliUnknownCommand, {from_qstring(arguments[1])})) + "\n" + usage_text();
        return 2;
    }
    if (command_paints(arguments[1]) && qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        err += usage_error_lines(message(Msg::CliNeedsGui, {command->name}));
        return 1;
    }
    OptionParser parser;
    const QCommandLineOption dir_option("dir", QString(), "DIR");
    const QCommandLineOption sep_option("sep", QString(), "C");
    const QCommandLineOption help_option(QStringList{"h", "help"}, QString());
    parser.addOption(dir_option);
    parser.addOption(sep_option);
    parser.addOption(help_option);
    command->add_options(parser);
    try {
        if (!parser.parse(arguments)) {
            throw parser.refusal(arguments);
        }
        // A repeated option is a slip of the caller, not "the last one wins".
        const QStringList names = parser.optionNames();
        for (const QString& name : names) {
            if (names.count(name) > 1) {
                const std::string option = (name.size() == 1 ? "-" : "--") + name.toStdString();
                throw UsageError(Msg::OptionRepeated, {option});
            }
        }
        if (parser.isSet(help_option)) {
            out += command_usage(*command) + indented(command->summary);
            return 0;
        }
        Context context;
        if (parser.isSet(dir_option) && parser.value(dir_option).isEmpty()) {
            throw UsageError(Msg::DirOptionEmpty, {"--dir"});
        }
        // The amount commands and the template need no file: a data folder that
        // cannot be made is no reason for them to fail.
        if (parser.isSet(dir_option)) {
            context.program_dir = to_path(parser.value(dir_option));
        } else if (command->uses_files) {
            context.program_dir = default_program_dir();
        }
        context.sep = system_decimal_separator();
        if (parser.isSet(sep_option)) {
            const std::string sep = from_qstring(parser.value(sep_option));
            if (sep.size() != 1) {
                throw UsageError(Msg::CliNotOneCharacter, {"--sep", sep});
            }
            context.sep = sep[0];
        }
        command->run(parser, context);
        out += context.out;
        err += context.err;
        return context.status;
    } catch (const UsageError& e) {
        err +=
            std::string("tarilon-cli ") + command->name + ": " + usage_error_lines(e.what()) + command_usage(*command);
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
    std::string text;
    try {
        return run();
    } catch (const std::bad_alloc&) {
        text = message(Msg::OutOfMemory);
    } catch (const std::exception& e) {
        text = message(Msg::InternalError, {utf8_to_cp1251(e.what())});
    } catch (...) {
        text = message(Msg::InternalErrorUnknown);
    }
    // One line, whatever the text holds.
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    err += cp1251_to_utf8(error_box_text(text)) + "\n";
    return 1;
}

int run_cli(const QStringList& arguments, std::string& out, std::string& err) {
    return run_guarded([&] { return run_command_line(arguments, out, err); }, err);
}

}  // namespace tarilon::cli
