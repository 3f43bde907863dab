// Time of one keystroke in an amount box of the entry model: the
// recalculation, the new total and its words.
#include <benchmark/benchmark.h>

#include <string>

#include "entry/entry_model.h"

namespace {

void BM_KeystrokeRecalculation(benchmark::State& state) {
    tarilon::EntryModel model(tarilon::AccountKind::OffBudget, ',');
    model.fill_names({"A", "B", "C"});
    model.fill_codes({"1", "2", "3"});
    for (int row = 1; row < tarilon::EntryModel::kRows; ++row) {
        model.name(row).choose(row);
        model.amount(row).set_text("12345,67");
    }
    // Typing and erasing the last digit of row 1: every keystroke changes the
    // total and so rewrites the words.
    const std::string texts[2] = {"9876543", "98765432"};
    std::size_t i = 0;
    for (auto _ : state) {
        model.amount(0).set_text(texts[i++ & 1]);
        benchmark::DoNotOptimize(model.words().text().data());
    }
}
BENCHMARK(BM_KeystrokeRecalculation);

}  // namespace
