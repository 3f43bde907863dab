// The main window's sixteen entry drop-down lists made and destroyed, side by side with sixteen plain QComboBoxes
// (the floor) and sixteen made editable by setEditable (what Qt would build by itself).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QWidget>

#include "qt_benchmark_main.h"
#include "ui/widgets/entry_combo_box.h"

namespace {

constexpr int kBoxes = 16;

void BM_EntryComboBoxes(benchmark::State& state) {
    for (auto _ : state) {
        QWidget window;
        for (int i = 0; i < kBoxes; ++i) {
            new tarilon::ui::EntryComboBox(&window);
        }
    }
}
BENCHMARK(BM_EntryComboBoxes)->Unit(benchmark::kMicrosecond);

void BM_PlainComboBoxes(benchmark::State& state) {
    for (auto _ : state) {
        QWidget window;
        for (int i = 0; i < kBoxes; ++i) {
            new QComboBox(&window);
        }
    }
}
BENCHMARK(BM_PlainComboBoxes)->Unit(benchmark::kMicrosecond);

void BM_EditableComboBoxes(benchmark::State& state) {
    for (auto _ : state) {
        QWidget window;
        for (int i = 0; i < kBoxes; ++i) {
            auto* box = new QComboBox(&window);
            box->setEditable(true);
            box->setInsertPolicy(QComboBox::NoInsert);
        }
    }
}
BENCHMARK(BM_EditableComboBoxes)->Unit(benchmark::kMicrosecond);

}  // namespace

// The boxes need a QApplication.
int main(int argc, char** argv) { return tarilon::bench::run_qt_benchmarks<QApplication>(argc, argv); }
