// tarilon-cli journal: the slips as tab-separated lines and as a CSV file.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>

#include "cli_process.h"
#include "journal/journal_store.h"
#include "scratch_fs.h"
#include "support.h"

namespace tarilon {
namespace {

using test::file_bytes;
using test::run_tarilon_cli;
using test::ScratchDir;
using test::w;

QString q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

JournalEntry slip(const std::string& made_at, AccountKind kind, const char* name, const char* amount,
                  const char* total) {
    JournalEntry e;
    e.made_at = made_at;
    e.document.account_kind = kind;
    e.document.date_text = w("5 марта 2026г.");
    e.document.sources[0] = {w(name), "130", amount};
    e.document.total_text = total;
    e.document.total_words = w("Сто ");
    e.settings = {{"bd_inn", "7707083893"}};
    return e;
}

class CliJournal : public ::testing::Test {
protected:
    void SetUp() override {
        JournalStore store(dir.path());
        store.add(slip("2026-03-04 17:00:00", AccountKind::Budget, "Родительская плата", "100", "100,00"));
        store.add(slip("2026-03-05 09:30:00", AccountKind::OffBudget, "Аренда; зал", "1234,5", "1234,50"));
    }
    test::CliResult journal(QStringList args) {
        args.prepend("journal");
        args << "--dir" << q(dir.path());
        return run_tarilon_cli(args);
    }
    ScratchDir dir;
};

TEST_F(CliJournal, ListPrintsTabSeparatedLinesNewestFirst) {
    const auto result = journal({"list"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "2\t2026-03-05 09:30:00\toffbudget\t5 марта 2026г.\t1234,50\tСто \tАренда; зал\t130\t1234,5"
              "\t\t\t\t\t\t\t\t\t\tОсновная организация\t\t\t\t\n"
              "1\t2026-03-04 17:00:00\tbudget\t5 марта 2026г.\t100,00\tСто \tРодительская плата\t130\t100"
              "\t\t\t\t\t\t\t\t\t\tОсновная организация\t\t\t\t\n");
    const auto since = journal({"list", "--since", "2026-03-05"});
    ASSERT_EQ(since.status, 0) << since.err;
    EXPECT_EQ(since.out.substr(0, 2), "2\t");
    EXPECT_EQ(since.out.find("\n1\t"), std::string::npos);
}

TEST_F(CliJournal, OrgListsTheSlipsOfOneOrganisationWithTheirNumbers) {
    ASSERT_EQ(run_tarilon_cli({"org", "add", "Школа № 7", "--dir", q(dir.path())}).status, 0);
    {
        JournalStore store(dir.path());
        JournalEntry school = slip("2026-03-06 10:00:00", AccountKind::Budget, "Питание", "5", "5,00");
        school.org_id = w("Школа № 7");
        school.org_name = w("Школа № 7");
        school.document.number = "17";
        store.add(school);
    }
    const auto result = journal({"list", "--org", "школа № 7"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "3\t2026-03-06 10:00:00\tbudget\t5 марта 2026г.\t5,00\tСто \tПитание\t130\t5"
              "\t\t\t\t\t\t\t\t\t\tШкола № 7\t17\t\t\t\n");
    // The default is the first organisation, whose slips are the two older ones.
    const auto first = journal({"list"});
    EXPECT_EQ(first.out.find("Школа"), std::string::npos);
    EXPECT_NE(first.out.find("\n1\t"), std::string::npos);
    // --all-orgs: every organisation's slips, newest first.
    const auto all = journal({"list", "--all-orgs"});
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(std::count(all.out.begin(), all.out.end(), '\n'), 3);
    EXPECT_EQ(all.out.substr(0, 2), "3\t");
    EXPECT_EQ(journal({"list", "--all-orgs", "--org", "Школа № 7"}).status, 2);
    const auto unknown = journal({"list", "--org", "Лицей"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_EQ(unknown.err, "Организации «Лицей» нет.\n");
}

TEST_F(CliJournal, NoJournalListsNothingAndCreatesNone) {
    ScratchDir empty;
    const auto result = run_tarilon_cli({"journal", "list", "--dir", q(empty.path())});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(test::dir_listing(empty.path()).empty());
}

TEST_F(CliJournal, ExportWritesTheCsvFileReplacingAnOldOne) {
    const auto csv = dir.path() / "journal.csv";
    test::put_file(csv, "old content that is longer than nothing");
    const auto result = journal({"export", "--csv", q(csv)});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    const std::string bytes = file_bytes(csv);
    ASSERT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(bytes.substr(bytes.find("\r\n") + 2),
              "2;2026-03-05 09:30:00;Внебюджет;5 марта 2026г.;\"Аренда; зал\";130;1234,50;;;;;;;;;;1234,50;Сто ;"
              "Основная организация;;;;;05.03.2026\r\n"
              "1;2026-03-04 17:00:00;Бюджет;5 марта 2026г.;Родительская плата;130;100,00;;;;;;;;;;100,00;Сто ;"
              "Основная организация;;;;;05.03.2026\r\n");
    EXPECT_EQ(test::dir_listing(dir.path()).count("journal.csv"), 1u);
}

TEST_F(CliJournal, AnExportThatCannotBeWrittenIsAnError) {
    const auto target = dir.path() / "no" / "such" / "out.csv";
    const auto result = journal({"export", "--csv", q(target)});
    EXPECT_EQ(result.status, 1);
    // A file of the user's choice: the hint names its own folder, not the program's.
    EXPECT_EQ(
        result.err,
        test::box(test::save_failed(target.string(), Msg::ReasonNotFoundIn, target.parent_path().string())) + "\n");
}

// A slip of the finger (".db" for ".csv") must not cost the journal or the requisites.
TEST_F(CliJournal, ExportNeverReplacesTheProgramsOwnFiles) {
    for (const char* name : {"journal.db", "settings.ini", "codes_b.txt", "help.rtf"}) {
        const auto target = dir.path() / name;
        if (!std::filesystem::exists(target)) {
            test::put_file(target, "kept\r\n");
        }
        const std::string before = file_bytes(target);
        const auto result = journal({"export", "--csv", q(dir.path() / "." / name)});
        EXPECT_EQ(result.status, 1) << name;
        EXPECT_EQ(result.err, test::box(message(Msg::ExportOverProgramFile, {target.string()})) + "\n") << name;
        EXPECT_EQ(file_bytes(target), before) << name;
    }
    EXPECT_EQ(journal({"list"}).out.substr(0, 2), "2\t");
}

// A mistyped --dir is an error, not an empty journal.
TEST_F(CliJournal, AMissingProgramDirectoryIsAnError) {
    const auto missing = dir.path() / "no-such-dir";
    for (const QStringList& args :
         {QStringList{"journal", "list"}, QStringList{"journal", "export", "--csv", q(dir.path() / "out.csv")}}) {
        const auto result = run_tarilon_cli(QStringList(args) << "--dir" << q(missing));
        EXPECT_EQ(result.status, 1) << args.join(' ').toStdString();
        EXPECT_EQ(result.err,
                  test::box(test::read_failed((missing / "journal.db").string(), Msg::ReasonNotFound)) + "\n");
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.csv"));
    EXPECT_FALSE(std::filesystem::exists(missing));
}

// A damaged or foreign journal.db is an error of exit status 1, for the listing
// and the export alike, and the file stays as it was.
TEST(CliJournalFile, AFileThatIsNoJournalOfTheProgramIsRefused) {
    for (const char* sql : {"PRAGMA user_version = -3;", "CREATE TABLE contacts (name TEXT);"}) {
        SCOPED_TRACE(sql);
        ScratchDir dir;
        const auto file = JournalStore::file_path(dir.path());
        {
            // A database made by hand through SQLite itself.
            sqlite3* db = nullptr;
            const std::u8string name = file.u8string();  // UTF-8, as SQLite takes it (a Windows path is wide)
            ASSERT_EQ(sqlite3_open(reinterpret_cast<const char*>(name.c_str()), &db), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        const std::string before = file_bytes(file);
        for (const QStringList& args :
             {QStringList{"journal", "list"}, QStringList{"journal", "export", "--csv", q(dir.path() / "out.csv")}}) {
            const auto result = run_tarilon_cli(QStringList(args) << "--dir" << q(dir.path()));
            EXPECT_EQ(result.status, 1) << args.join(' ').toStdString();
            EXPECT_EQ(result.err, test::box(message(Msg::NotAJournal, {file.string()})) + "\n");
            EXPECT_EQ(result.out, "");
        }
        EXPECT_EQ(file_bytes(file), before);
        EXPECT_EQ(test::dir_listing(dir.path()), (std::set<std::string>{"journal.db"}));
    }
}

struct UsageCase {
    QStringList args;
    const char* message;
};

TEST_F(CliJournal, MisuseIsAUsageError) {
    const UsageCase cases[] = {
        {{}, "Не указано действие: укажите одно из: list, export."},
        {{"show"}, "Неизвестное действие «show»: укажите одно из: list, export."},
        {{"export"}, "Не указан параметр --csv."},
        {{"list", "--since", "5.3.2026"}, "--since «5.3.2026»: укажите дату в виде ГГГГ-ММ-ДД, например 2026-03-05."},
        {{"list", "--since", "2026-02-30"},
         "--since «2026-02-30»: укажите дату в виде ГГГГ-ММ-ДД, например 2026-03-05."},
        {{"list", "--csv", "x.csv"}, "Параметр --csv — только для export."},
        {{"list", "extra"}, "Лишний аргумент «extra»."},
    };
    for (const UsageCase& c : cases) {
        const auto result = journal(c.args);
        EXPECT_EQ(result.status, 2) << c.message;
        EXPECT_EQ(result.err.substr(0, result.err.find('\n')), std::string("tarilon-cli journal: ") + c.message);
    }
}

}  // namespace
}  // namespace tarilon
