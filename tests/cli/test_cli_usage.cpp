// tarilon-cli's usage errors and help: exit status 2 with a Russian message and
// the command's usage; the help in Russian, the interface's names as they are.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <fstream>
#include <set>
#include <sstream>

#include "cli_process.h"
#include "scratch_fs.h"

namespace tarilon {
namespace {

using test::run_tarilon_cli;

struct UsageCase {
    QStringList args;
    const char* first_line;  // the message, as the error box would end it
};

// Every command is given a folder of its own, right after its name (an option
// taking a value would take a --dir after it), so that no usage error may make
// a file anywhere unseen.
TEST(CliUsage, AUsageErrorIsExitStatusTwoWithARussianMessageAndTheUsage) {
    const UsageCase cases[] = {
        {{"render", "--dpi", "5", "--out", "x.pdf"},
         "tarilon-cli render: --dpi «5»: укажите целое число от 10 до 1200."},
        {{"render", "--dpi", "abc", "--out", "x.pdf"},
         "tarilon-cli render: --dpi «abc»: укажите целое число от 10 до 1200."},
        {{"render", "--out", "e.txt"},
         "tarilon-cli render: --out «e.txt»: укажите имя файла с окончанием .pdf или .png."},
        {{"render"}, "tarilon-cli render: Не указан параметр --out."},
        {{"render", "--out"}, "tarilon-cli render: После --out не указано значение."},
        {{"render", "--name1", "x", "--out", "x.pdf"},
         "tarilon-cli render: Параметр --name1 действует только вместе с --kind."},
        {{"render", "--kind", "both", "--out", "x.pdf"},
         "tarilon-cli render: --kind «both»: укажите одно из: budget, offbudget."},
        {{"money"}, "tarilon-cli money: Не хватает аргументов: нужно 1, указано 0."},
        {{"money", "1", "2"}, "tarilon-cli money: Лишний аргумент «2»."},
        {{"money", "--eq=1", "5"}, "tarilon-cli money: Параметр --eq не принимает значения."},
        {{"money", "5", "--eq="}, "tarilon-cli money: Параметр --eq не принимает значения."},
        {{"money", "5", "--sep"}, "tarilon-cli money: После --sep не указано значение."},
        {{"render", "--out", "x.pdf", "--dpi"}, "tarilon-cli render: После --dpi не указано значение."},
        {{"check", "--kind", "--org"}, "tarilon-cli check: --kind «--org»: укажите одно из: budget, offbudget."},
        {{"journal", "list", "--all-orgs=yes"}, "tarilon-cli journal: Параметр --all-orgs не принимает значения."},
        {{"money", "1", "--sep", ",", "--sep", "."},
         "tarilon-cli money: --sep указан несколько раз: укажите его один раз."},
        {{"money", "1", "--sep", ",,"}, "tarilon-cli money: --sep «,,»: укажите один знак."},
        {{"words", "1", "--frob"}, "tarilon-cli words: Неизвестный параметр --frob."},
        {{"words", "1", "--frob", "-x"}, "tarilon-cli words: Неизвестные параметры: --frob, -x."},
        {{"template", "x"}, "tarilon-cli template: Лишний аргумент «x»."},
        {{"check"}, "tarilon-cli check: Не указан параметр --kind."},
        {{"settings"}, "tarilon-cli settings: Не указано действие: укажите одно из: get, set."},
        {{"settings", "set", "cb_font_size", "9", "--org", "X"},
         "tarilon-cli settings: С параметром --org указывается ключ реквизита (bd_inn, vb_bic и другие): настройки "
         "программы общие для всех организаций."},
        {{"org", "frob"}, "tarilon-cli org: Неизвестное действие «frob»: укажите одно из: list, add, rename, remove."},
        {{"org", "rename", "A"}, "tarilon-cli org: Не хватает аргументов: нужно 2, указано 1."},
        {{"org", "list", "A"}, "tarilon-cli org: Лишний аргумент «A»."},
        {{"journal", "list", "--csv", "x.csv"}, "tarilon-cli journal: Параметр --csv — только для export."},
    };
    for (const UsageCase& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        test::ScratchDir dir;
        QStringList args = c.args;
        args.insert(1, "--dir");
        args.insert(2, QString::fromStdString(dir.path().string()));
        const auto result = run_tarilon_cli(args);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        const std::size_t end = result.err.find('\n');
        EXPECT_EQ(result.err.substr(0, end), c.first_line);
        const std::string usage = "Использование: tarilon-cli " + c.args.front().toStdString();
        EXPECT_EQ(result.err.substr(end + 1, usage.size()), usage) << result.err;
        EXPECT_TRUE(test::dir_listing(dir.path()).empty());
    }
    // An empty folder would be the current one.
    const auto empty_dir = run_tarilon_cli({"settings", "get", "bd_inn", "--dir", ""});
    EXPECT_EQ(empty_dir.status, 2);
    EXPECT_EQ(empty_dir.err.substr(0, empty_dir.err.find('\n')), "tarilon-cli settings: --dir: не указана папка.");
}

// Before a command there is only the help and the version: anything else is
// said and followed by the whole usage.
TEST(CliUsage, NoCommandOrAWrongOneIsFollowedByTheUsageText) {
    const auto help = run_tarilon_cli({"--help"});
    ASSERT_EQ(help.status, 0);
    const struct {
        QStringList args;
        const char* first_line;  // nullptr: the usage text alone
    } cases[] = {
        {{}, nullptr},
        {{"bogus"}, "Неизвестная команда «bogus»."},
        {{"--bogus"}, "Неизвестный параметр --bogus."},
        {{"--dir", "x", "money", "1"}, "Неизвестный параметр --dir."},
        {{"--version=1"}, "Параметр --version не принимает значения."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const auto result = run_tarilon_cli(c.args);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, c.first_line == nullptr ? help.out : std::string(c.first_line) + "\n\n" + help.out);
    }
}

// The help is Russian: every line says something in Russian, and the only
// Latin words are the interface's own names, which scripts type.
TEST(CliUsage, TheHelpIsRussianBesideTheInterfacesNames) {
    const std::set<QString> names = {
        "tarilon", "cli",     "words",  "money",     "eq",    "settings", "get",    "set",   "ini",   "template",
        "render",  "kind",    "budget", "offbudget", "out",   "pdf",      "png",    "dpi",   "date",  "name1",
        "code1",   "amount1", "name4",  "amount4",   "total", "words",    "number", "org",   "check", "journal",
        "list",    "since",   "export", "csv",       "add",   "rename",   "remove", "dir",   "sep",   "help",
        "version", "h",       "v",      "all",       "orgs",  "form",     "old",    "batch", "record"};
    const QRegularExpression latin_word(QStringLiteral("[a-z][a-z0-9]*"));
    const QRegularExpression cyrillic(QStringLiteral("[А-яЁё]"));
    for (const QStringList& args :
         {QStringList{"--help"}, QStringList{"-h"}, QStringList{"render", "--help"}, QStringList{"journal", "-h"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const auto result = run_tarilon_cli(args);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_NE(result.out.find("Использование: tarilon-cli "), std::string::npos) << result.out;
        for (const QString& line : QString::fromStdString(result.out).split('\n')) {
            if (line.trimmed().isEmpty()) {
                continue;
            }
            EXPECT_TRUE(cyrillic.match(line).hasMatch()) << line.toStdString();
            for (auto it = latin_word.globalMatch(line); it.hasNext();) {
                const QString word = it.next().captured();
                EXPECT_TRUE(names.count(word) == 1) << word.toStdString() << " in: " << line.toStdString();
            }
        }
    }
    const auto help = run_tarilon_cli({"--help"});
    for (const char* command :
         {"words", "money", "settings", "template", "render", "batch", "check", "journal", "org"}) {
        EXPECT_NE(help.out.find(std::string("\n  ") + command + " "), std::string::npos) << command;
    }
}

// The reference of tarilon-cli shows the help as the program prints it.
TEST(CliHelpGuide, TheGuideShowsTheHelpAsPrinted) {
    std::ifstream file(TARILON_CLI_GUIDE, std::ios::binary);
    ASSERT_TRUE(file) << TARILON_CLI_GUIDE;
    std::stringstream guide;
    guide << file.rdbuf();
    const std::string text = guide.str();
    const std::string start = "$ tarilon-cli --help\n";
    const std::size_t begin = text.find(start);
    ASSERT_NE(begin, std::string::npos) << "no block beginning " << start;
    const std::size_t end = text.find("```", begin);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(text.substr(begin + start.size(), end - begin - start.size()), run_tarilon_cli({"--help"}).out);
}

}  // namespace
}  // namespace tarilon
