// The main function of a benchmark that needs Qt: drawing with the real font
// needs a QGuiApplication, a window a QApplication.
#pragma once

#include <benchmark/benchmark.h>

#include <QGuiApplication>

namespace tarilon::bench {

// Runs the benchmarks inside an application of type App. No display is
// needed: the offscreen platform serves unless one is set.
template <class App>
int run_qt_benchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int qt_argc = 1;
    App app(qt_argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace tarilon::bench

#define TARILON_QT_BENCHMARK_MAIN() \
    int main(int argc, char** argv) { return tarilon::bench::run_qt_benchmarks<QGuiApplication>(argc, argv); }
