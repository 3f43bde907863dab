// Time per call of the amount text routines on a spread of amounts.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "text/amount_words.h"
#include "text/money_format.h"
#include "text/number_format.h"

namespace {

const std::vector<std::string>& amount_texts() {
    static const std::vector<std::string> texts = {"5,00",       "101,00",       "1234,56",      "21000,00",
                                                   "5001011,00", "100000000,00", "999999999,99", "399999996,00"};
    return texts;
}

void BM_AmountToWords(benchmark::State& state) {
    const auto& texts = amount_texts();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tarilon::amount_to_words(texts[i++ % texts.size()]));
    }
}
BENCHMARK(BM_AmountToWords);

void BM_FormatFloat(benchmark::State& state) {
    const auto& texts = amount_texts();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            tarilon::format_float_f(tarilon::parse_amount(texts[i++ % texts.size()], ',', "amount")));
    }
}
BENCHMARK(BM_FormatFloat);

void BM_FormatFloatF(benchmark::State& state) {
    const std::vector<tarilon::Kopecks> values = {tarilon::Kopecks(500),       tarilon::Kopecks(10100),
                                                  tarilon::Kopecks(123456),    tarilon::Kopecks(2100000),
                                                  tarilon::Kopecks(500101100), tarilon::Kopecks(29)};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tarilon::format_float_f(values[i++ % values.size()]));
    }
}
BENCHMARK(BM_FormatFloatF);

}  // namespace
