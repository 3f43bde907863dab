// Start-up costs side by side in one run, each iteration starting one of each.
// BM_StartupSideBySide: a bare Qt program showing a QMainWindow with one
// label, `tarilon` on a folder with its settings and no journal, and
// `tarilon` on the folder of an office after years (make_journal: 100,000
// slips, 20 organisations). Each reports when its first and its last paint
// reached the screen; the program's last counts once its set-up (dates, lists,
// numbers) is done. Counters, medians in ms: bare_ms, tarilon_ms, journal_ms
// and their first paints; ratio = tarilon_ms / bare_ms, ratio_journal =
// journal_ms / tarilon_ms (at most 1.2). With TARILON_STARTUP_BEFORE naming
// another build's startup_tarilon, each iteration starts that one too:
// before_ms and ratio_before = its time / bare_ms.
// BM_CliSideBySide: `tarilon-cli --version` and `tarilon-cli journal list
// --since` a future day on the large folder: version_ms, list_ms and
// ratio_list (at most 3).
// BM_BatchSideBySide: `batch` of 1,000 rows against 1,000 `render` calls.
// Needs a display (run under xvfb-run); without one the programs run offscreen.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Seconds from just before the start of the process to each time it prints;
// empty when it fails.
std::vector<double> times_to_shown(const std::vector<std::string>& argv) {
    int out[2];
    if (::pipe(out) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> args;
    for (const auto& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    const auto start = std::chrono::system_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string printed;
    char buffer[256];
    for (ssize_t n; spawned == 0 && (n = ::read(out[0], buffer, sizeof buffer)) > 0;) {
        printed.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    if (spawned != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        printed.empty()) {
        return {};
    }
    const long long start_ns = std::chrono::nanoseconds(start.time_since_epoch()).count();
    std::vector<double> times;
    std::istringstream in(printed);
    for (long long shown_ns = 0; in >> shown_ns;) {
        times.push_back(static_cast<double>(shown_ns - start_ns) / 1e9);
    }
    return times;
}

// Seconds from the start of the program to its end, its output thrown away.
double run_time(const std::vector<std::string>& argv) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const auto& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return -1;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A folder made by make_journal, removed at the end of the run.
class Folder {
public:
    Folder(const std::string& name, int slips) : dir_(fs::temp_directory_path() / (name + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        const std::string command = std::string(TARILON_MAKE_JOURNAL) + " '" + dir_.string() + "' --slips " +
                                    std::to_string(slips) + " --orgs 20 >/dev/null";
        made_ = std::system(command.c_str()) == 0;
    }
    ~Folder() { fs::remove_all(dir_); }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    bool made() const { return made_; }
    std::string path() const { return dir_.string(); }

private:
    fs::path dir_;
    bool made_ = false;
};

const Folder& empty_folder() {
    static const Folder folder("tarilon-startup-empty-", 0);
    return folder;
}

const Folder& journal_folder() {
    static const Folder folder("tarilon-startup-journal-", 100'000);
    return folder;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_StartupSideBySide(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("QT_QPA_PLATFORM") == nullptr) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    if (!empty_folder().made() || !journal_folder().made()) {
        state.SkipWithError("make_journal failed");
        return;
    }
    const char* before_program = std::getenv("TARILON_STARTUP_BEFORE");
    std::vector<double> bare, first_paint, program, journal_first, journal, before;
    for (auto _ : state) {
        const std::vector<double> b = times_to_shown({TARILON_STARTUP_BARE});
        const std::vector<double> p = times_to_shown({TARILON_STARTUP_PROGRAM, empty_folder().path()});
        const std::vector<double> j = times_to_shown({TARILON_STARTUP_PROGRAM, journal_folder().path()});
        const std::vector<double> o = before_program != nullptr
                                          ? times_to_shown({before_program, empty_folder().path()})
                                          : std::vector<double>(2);
        if (b.size() != 2 || p.size() != 2 || j.size() != 2 || o.size() != 2) {
            state.SkipWithError("a program did not report its window shown");
            break;
        }
        bare.push_back(b[1]);
        first_paint.push_back(p[0]);
        program.push_back(p[1]);
        journal_first.push_back(j[0]);
        journal.push_back(j[1]);
        before.push_back(o[1]);
        state.SetIterationTime(j[1]);
    }
    const double bare_median = median(bare);
    const double program_median = median(program);
    state.counters["bare_ms"] = bare_median * 1e3;
    state.counters["tarilon_ms"] = program_median * 1e3;
    state.counters["tarilon_first_paint_ms"] = median(first_paint) * 1e3;
    state.counters["journal_ms"] = median(journal) * 1e3;
    state.counters["journal_first_paint_ms"] = median(journal_first) * 1e3;
    state.counters["ratio"] = bare_median > 0 ? program_median / bare_median : 0;
    state.counters["ratio_journal"] = program_median > 0 ? median(journal) / program_median : 0;
    if (before_program != nullptr) {
        state.counters["before_ms"] = median(before) * 1e3;
        state.counters["ratio_before"] = bare_median > 0 ? median(before) / bare_median : 0;
    }
    state.SetLabel(std::getenv("DISPLAY") != nullptr ? "X display" : "offscreen");
}
BENCHMARK(BM_StartupSideBySide)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_CliSideBySide(benchmark::State& state) {
    if (!journal_folder().made()) {
        state.SkipWithError("make_journal failed");
        return;
    }
    std::vector<double> version, list;
    for (auto _ : state) {
        const double v = run_time({TARILON_CLI, "--version"});
        const double l =
            run_time({TARILON_CLI, "journal", "list", "--since", "2100-01-01", "--dir", journal_folder().path()});
        if (v < 0 || l < 0) {
            state.SkipWithError("tarilon-cli failed");
            break;
        }
        version.push_back(v);
        list.push_back(l);
        state.SetIterationTime(l);
    }
    state.counters["version_ms"] = median(version) * 1e3;
    state.counters["list_ms"] = median(list) * 1e3;
    state.counters["ratio_list"] = median(version) > 0 ? median(list) / median(version) : 0;
}
BENCHMARK(BM_CliSideBySide)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

// A thousand slips: `tarilon-cli batch` of a CSV of 1,000 rows into one PDF
// against 1,000 `tarilon-cli render` calls of the same rows (batch_ms,
// renders_ms, ratio_batch: at most 0.15). The renders are timed on 100 calls
// and counted ten times.
void BM_BatchSideBySide(benchmark::State& state) {
    if (!empty_folder().made()) {
        state.SkipWithError("make_journal failed");
        return;
    }
    const std::string dir = empty_folder().path();
    const std::string csv = dir + "/slips.csv";
    {
        std::FILE* f = std::fopen(csv.c_str(), "wb");
        std::fputs("kind;date;number;name1;code1;amount1;name2;code2;amount2\n", f);
        for (int i = 0; i < 1000; ++i) {
            std::fprintf(f, "%s;%d марта 2026г.;%d;Аренда помещений;120;%d,%02d;Питание;130;%d\n",
                         i % 3 != 0 ? "budget" : "offbudget", 1 + i % 28, i + 1, 100 + i, i % 100, i * 7 + 1);
        }
        std::fclose(f);
    }
    std::vector<double> batch, renders;
    for (auto _ : state) {
        const double b = run_time({TARILON_CLI, "batch", csv, "--out", dir + "/all.pdf", "--dir", dir});
        double r = 0;
        for (int i = 0; i < 100 && r >= 0; ++i) {
            const double one = run_time({TARILON_CLI, "render",
                                         "--kind",    i % 3 != 0 ? "budget" : "offbudget",
                                         "--date",    std::to_string(1 + i % 28) + " марта 2026г.",
                                         "--number",  std::to_string(i + 1),
                                         "--name1",   "Аренда помещений",
                                         "--code1",   "120",
                                         "--amount1", std::to_string(100 + i) + ",00",
                                         "--name2",   "Питание",
                                         "--code2",   "130",
                                         "--amount2", std::to_string(i * 7 + 1),
                                         "--out",     dir + "/one.pdf",
                                         "--dir",     dir});
            r = one < 0 ? -1 : r + one;
        }
        if (b < 0 || r < 0) {
            state.SkipWithError("tarilon-cli failed");
            break;
        }
        batch.push_back(b);
        renders.push_back(r * 10);
        state.SetIterationTime(b);
    }
    state.counters["batch_ms"] = median(batch) * 1e3;
    state.counters["renders_ms"] = median(renders) * 1e3;
    state.counters["ratio_batch"] = median(renders) > 0 ? median(batch) / median(renders) : 0;
}
BENCHMARK(BM_BatchSideBySide)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
