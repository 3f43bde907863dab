// Writers killed at any moment and writers side by side: every entry reported written is kept, the file sound.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <set>
#include <thread>

#include "journal/journal_store.h"
#include "journal_fixture.h"
#include "scratch_fs.h"

namespace tarilon {
namespace {

using test::ScratchDir;

// The ctest run kills a few writers; TARILON_JOURNAL_KILLS=200 runs the long check.
int kill_count() {
    const char* text = std::getenv("TARILON_JOURNAL_KILLS");
    const int n = text != nullptr ? std::atoi(text) : 0;
    return n > 0 ? n : 15;
}

// Forks a child that adds entries tagged "<tag>:<n>" without end and reports
// the id of each to the pipe once add() has returned.
pid_t start_writer(const std::filesystem::path& dir, const std::string& tag, int count, int& read_end) {
    int fds[2];
    if (::pipe(fds) != 0) {
        return -1;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        try {
            JournalStore store(dir);
            for (int n = 0; count < 0 || n < count; ++n) {
                const std::int64_t id = store.add(test::sample_entry(tag + ":" + std::to_string(n)));
                if (::write(fds[1], &id, sizeof id) != sizeof id) {
                    ::_exit(3);
                }
            }
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    read_end = fds[0];
    return child;
}

std::vector<std::int64_t> reported_ids(int read_end) {
    std::vector<std::int64_t> ids;
    std::int64_t id = 0;
    while (::read(read_end, &id, sizeof id) == sizeof id) {
        ids.push_back(id);
    }
    ::close(read_end);
    return ids;
}

TEST(JournalCrash, KilledWritersLoseNoReportedEntryAndLeaveASoundFile) {
    ScratchDir dir;
    const auto file = JournalStore::file_path(dir.path());
    std::mt19937 random(2026);
    std::uniform_int_distribution<int> delay_us(0, 10000);
    const int kills = kill_count();
    std::set<std::int64_t> reported;
    for (int kill_no = 0; kill_no < kills; ++kill_no) {
        int read_end = -1;
        const pid_t child = start_writer(dir.path(), "k" + std::to_string(kill_no), -1, read_end);
        ASSERT_GT(child, 0);
        // After its first entry, so that the kill lands among the writes.
        std::int64_t first = 0;
        ASSERT_EQ(::read(read_end, &first, sizeof first), static_cast<ssize_t>(sizeof first))
            << "the writer failed before its first entry";
        reported.insert(first);
        std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself: " << status;
        for (const std::int64_t id : reported_ids(read_end)) {
            reported.insert(id);
        }
        ASSERT_EQ(test::query_text(file, "PRAGMA integrity_check"), "ok") << "after kill " << kill_no;
        const std::vector<JournalEntry> all = JournalStore(dir.path()).list();
        std::set<std::int64_t> kept;
        for (const JournalEntry& e : all) {
            kept.insert(e.id);
            // An entry is there whole or not at all.
            ASSERT_EQ(e.document.sources[0].source_code, "130") << "entry " << e.id;
            ASSERT_EQ(JournalStore(dir.path()).settings_of(e.id).size(), 4u) << "entry " << e.id;
        }
        for (const std::int64_t id : reported) {
            ASSERT_TRUE(kept.contains(id))
                << "entry " << id << " was reported written but is gone after kill " << kill_no;
        }
    }
    std::cout << "kills: " << kills << ", entries reported written: " << reported.size()
              << ", entries in the file: " << JournalStore(dir.path()).list().size() << "\n";
    EXPECT_GT(reported.size(), 0u);
}

TEST(JournalCrash, TwoProcessesWritingAtOnceKeepEveryEntry) {
    ScratchDir dir;
    constexpr int kEach = 150;
    int read_a = -1;
    int read_b = -1;
    // Neither has created the file yet: both also race to create it.
    const pid_t a = start_writer(dir.path(), "a", kEach, read_a);
    const pid_t b = start_writer(dir.path(), "b", kEach, read_b);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    const std::vector<std::int64_t> ids_a = reported_ids(read_a);
    const std::vector<std::int64_t> ids_b = reported_ids(read_b);
    for (const pid_t child : {a, b}) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed: " << status;
    }
    EXPECT_EQ(ids_a.size(), static_cast<std::size_t>(kEach));
    EXPECT_EQ(ids_b.size(), static_cast<std::size_t>(kEach));
    std::set<std::string> dates;
    for (const JournalEntry& e : JournalStore(dir.path()).list()) {
        dates.insert(e.document.date_text);
    }
    EXPECT_EQ(dates.size(), static_cast<std::size_t>(2 * kEach));
    for (const std::string tag : {"a", "b"}) {
        for (int n = 0; n < kEach; ++n) {
            EXPECT_TRUE(dates.contains(test::sample_entry(tag + ":" + std::to_string(n)).document.date_text))
                << tag << ":" << n;
        }
    }
    EXPECT_EQ(test::query_text(JournalStore::file_path(dir.path()), "PRAGMA integrity_check"), "ok");
}

}  // namespace
}  // namespace tarilon
