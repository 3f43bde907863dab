// The main function of a benchmark that draws with the real font: the font system needs a QGuiApplication.
#pragma once

#include <benchmark/benchmark.h>

#include <QGuiApplication>

// No display is needed: the offscreen platform serves unless one is set.
#define TARILON_QT_BENCHMARK_MAIN()                               \
    int main(int argc, char** argv) {                             \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {     \
            qputenv("QT_QPA_PLATFORM", "offscreen");              \
        }                                                         \
        int qt_argc = 1;                                          \
        QGuiApplication app(qt_argc, argv);                       \
        benchmark::Initialize(&argc, argv);                       \
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) { \
            return 1;                                             \
        }                                                         \
        benchmark::RunSpecifiedBenchmarks();                      \
        benchmark::Shutdown();                                    \
        return 0;                                                 \
    }
