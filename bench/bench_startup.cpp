// Start-up time of `tarilon` to its main window shown, side by side with a bare
// Qt program showing a QMainWindow with one label: each iteration starts one of each.
// Needs a display (run under xvfb-run); without one the programs run offscreen.
// Counters, medians in ms: bare_ms (the bare window painted), tarilon_ms (the
// main window painted with its once-only set-up done: dates and lists filled),
// tarilon_first_paint_ms (its first paint, which may come before the set-up),
// and the ratios ratio = tarilon_ms / bare_ms (target at most 1.1) and
// ratio_first_paint. With TARILON_STARTUP_BEFORE naming another build's
// startup_tarilon, each iteration starts that one too: before_ms and
// ratio_before = its time / bare_ms, side by side in the same run.
#include <benchmark/benchmark.h>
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

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_StartupSideBySide(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("QT_QPA_PLATFORM") == nullptr) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    // A program directory with the example lists, so the start-up reads real files.
    const fs::path dir = fs::temp_directory_path() / ("tarilon-startup-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const auto& entry : fs::directory_iterator(TARILON_EXAMPLES_DIR)) {
        fs::copy_file(entry.path(), dir / entry.path().filename(), fs::copy_options::overwrite_existing);
    }
    const char* before_program = std::getenv("TARILON_STARTUP_BEFORE");
    std::vector<double> bare, first_paint, program, before;
    for (auto _ : state) {
        const std::vector<double> b = times_to_shown({TARILON_STARTUP_BARE});
        const std::vector<double> p = times_to_shown({TARILON_STARTUP_PROGRAM, dir.string()});
        const std::vector<double> o =
            before_program != nullptr ? times_to_shown({before_program, dir.string()}) : std::vector<double>(2);
        if (b.size() != 1 || p.size() != 2 || o.size() != 2) {
            state.SkipWithError("a program did not report its window shown");
            break;
        }
        bare.push_back(b[0]);
        first_paint.push_back(p[0]);
        program.push_back(p[1]);
        before.push_back(o[1]);
        state.SetIterationTime(p[1]);
    }
    fs::remove_all(dir);
    const double bare_median = median(bare);
    state.counters["bare_ms"] = bare_median * 1e3;
    state.counters["tarilon_ms"] = median(program) * 1e3;
    state.counters["tarilon_first_paint_ms"] = median(first_paint) * 1e3;
    state.counters["ratio"] = bare_median > 0 ? median(program) / bare_median : 0;
    state.counters["ratio_first_paint"] = bare_median > 0 ? median(first_paint) / bare_median : 0;
    if (before_program != nullptr) {
        state.counters["before_ms"] = median(before) * 1e3;
        state.counters["ratio_before"] = bare_median > 0 ? median(before) / bare_median : 0;
    }
    state.SetLabel(std::getenv("DISPLAY") != nullptr ? "X display" : "offscreen");
}
BENCHMARK(BM_StartupSideBySide)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
