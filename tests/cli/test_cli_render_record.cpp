// tarilon-cli render --record: the slip made and recorded in the journal, as the window's PDF save does.
#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "cli_process.h"
#include "journal/journal_store.h"
#include "scratch_fs.h"
#include "support.h"
#include "text/messages.h"

namespace tarilon {
namespace {

using test::run_tarilon_cli;
using test::ScratchDir;

QString q(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

QStringList record_args(const std::filesystem::path& dir, const std::filesystem::path& out) {
    return {"render", "--kind", "budget", "--dir",  q(dir),           "--name1", "A",    "--amount1",
            "5",      "--sep",  ",",      "--date", "5 марта 2026г.", "--out",   q(out), "--record"};
}

std::vector<JournalEntry> journal_of(const std::filesystem::path& dir) {
    const auto store = JournalStore::open_for_reading(dir);
    return store ? store->list() : std::vector<JournalEntry>{};
}

// With numbering on, each recorded slip takes the next number and prints it;
// a number given is recorded as given, and one already taken is refused
// before the page is written; unnumbered, nothing is printed.
TEST(CliRenderRecord, TakesTheNextNumberOrTheOneGivenAndPrintsIt) {
    ScratchDir dir;
    const auto out = dir.path() / "page.pdf";
    const struct {
        QStringList extra;
        int status;
        const char* printed;  // the standard output, or the first line of the standard error
    } cases[] = {
        {{}, 0, "1\n"},
        {{}, 0, "2\n"},
        {{"--number", "7"}, 0, "7\n"},
        {{}, 0, "8\n"},
        {{"--number", "2"},
         1,
         "Объявление № 2 за 2026 год уже есть в журнале: номер объявления не повторяется. "
         "Укажите другой номер."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra.join(' ').toStdString());
        std::error_code ec;
        std::filesystem::remove(out, ec);
        const auto result = run_tarilon_cli(record_args(dir.path(), out) + c.extra);
        EXPECT_EQ(result.status, c.status) << result.err;
        if (c.status == 0) {
            EXPECT_EQ(result.out, c.printed);
            EXPECT_TRUE(std::filesystem::exists(out));
        } else {
            EXPECT_EQ(result.err.substr(0, result.err.find('\n')), c.printed);
            EXPECT_FALSE(std::filesystem::exists(out));
        }
    }
    const std::vector<JournalEntry> slips = journal_of(dir.path());
    ASSERT_EQ(slips.size(), 4u);
    EXPECT_EQ(slips[0].document.number, "8");
    EXPECT_EQ(slips[0].output, SentAs::Pdf);
    EXPECT_EQ(slips[0].document.total_text, "5,00");
    EXPECT_FALSE(JournalStore::open_for_reading(dir.path())->settings_of(slips[0].id).empty());

    // Unnumbered slips ("Нумеровать объявления" unticked) are recorded without a number.
    ASSERT_EQ(run_tarilon_cli({"settings", "set", "cb_numbering", "1", "--dir", q(dir.path())}).status, 0);
    const auto unnumbered = run_tarilon_cli(record_args(dir.path(), out));
    EXPECT_EQ(unnumbered.status, 0) << unnumbered.err;
    EXPECT_EQ(unnumbered.out, "");
    ASSERT_EQ(journal_of(dir.path()).size(), 5u);
    EXPECT_EQ(journal_of(dir.path())[0].document.number, "");
    // Without a filled slip there is nothing to record.
    EXPECT_EQ(run_tarilon_cli({"render", "--out", q(out), "--record", "--dir", q(dir.path())}).status, 2);
}

// Ten copies recording twenty slips each at the same time: each number once.
// Checked and taken apart, the numbers repeated (54 distinct of 200).
TEST(CliRenderRecord, TenProcessesRecordingTwentyEachGet200DistinctNumbers) {
    ScratchDir dir;
    constexpr int kProcesses = 10;
    constexpr int kEach = 20;
    std::vector<std::vector<std::string>> printed(kProcesses);
    std::vector<std::string> failures(kProcesses);
    std::vector<std::thread> workers;
    workers.reserve(kProcesses);
    for (int p = 0; p < kProcesses; ++p) {
        workers.emplace_back([&, p] {
            const auto out = dir.path() / ("page" + std::to_string(p) + ".pdf");
            for (int i = 0; i < kEach; ++i) {
                const auto result = run_tarilon_cli(record_args(dir.path(), out));
                if (result.status != 0) {
                    failures[static_cast<std::size_t>(p)] += result.err;
                }
                printed[static_cast<std::size_t>(p)].push_back(result.out);
            }
        });
    }
    for (std::thread& w : workers) {
        w.join();
    }
    std::set<std::string> numbers;
    for (int p = 0; p < kProcesses; ++p) {
        EXPECT_EQ(failures[static_cast<std::size_t>(p)], "") << "process " << p;
        numbers.insert(printed[static_cast<std::size_t>(p)].begin(), printed[static_cast<std::size_t>(p)].end());
    }
    EXPECT_EQ(numbers.size(), 200u);
    std::set<std::string> recorded;
    for (const JournalEntry& e : journal_of(dir.path())) {
        recorded.insert(e.document.number);
    }
    EXPECT_EQ(recorded.size(), 200u);
    EXPECT_EQ(*recorded.begin(), "1");
    EXPECT_TRUE(recorded.count("200") == 1);
}

}  // namespace
}  // namespace tarilon
