#include "document/words_fit.h"

#include <algorithm>

namespace tarilon {
namespace {

// Widths are sums of measured advances; a rounding error must not move a word.
constexpr double kEpsilon = 1e-9;

}  // namespace

WordsPlan plan_words(std::span<const double> widths_1pt, double blank_1pt, WordsRooms rooms) {
    const std::size_t n = widths_1pt.size();
    if (n == 0) {
        return WordsPlan{};
    }
    // prefix[k]: the words before k with the blanks between them.
    std::array<double, 64> small;  // NOLINT: every entry used is written below
    std::vector<double> large;
    double* prefix = small.data();
    if (n + 1 > small.size()) {
        large.resize(n + 1);
        prefix = large.data();
    }
    prefix[0] = 0;
    for (std::size_t i = 0; i < n; ++i) {
        prefix[i + 1] = prefix[i] + widths_1pt[i] + (i > 0 ? blank_1pt : 0.0);
    }
    const auto first_line = [&](std::size_t k) { return prefix[k]; };
    // Line 2 starts with a blank, the one before word k: the words from k on.
    const auto second_line = [&](std::size_t k) { return prefix[n] - prefix[k]; };
    std::size_t k = 0;  // a smaller size never holds fewer words on line 1
    for (const double size : kWordsSizesPt) {
        const double room1 = rooms.first / size + kEpsilon;
        const double room2 = rooms.second / size + kEpsilon;
        while (k < n && first_line(k + 1) <= room1) {
            ++k;
        }
        if (k == n || second_line(k) <= room2) {
            return WordsPlan{k, size, 1.0, true};
        }
    }
    // The smallest size, narrowed: the break that needs the least.
    const double size = kWordsSizesPt.back();
    WordsPlan best{0, size, 0.0, false};
    for (std::size_t b = 0; b <= n; ++b) {
        double stretch = 1.0;
        if (b > 0) {
            stretch = std::min(stretch, rooms.first / (size * first_line(b)));
        }
        if (b < n) {
            stretch = std::min(stretch, rooms.second / (size * second_line(b)));
        }
        if (stretch > best.stretch) {
            best = WordsPlan{b, size, stretch, false};
        }
    }
    best.fits = best.stretch >= kMinWordsStretch - kEpsilon;
    best.stretch = std::max(best.stretch, kMinWordsStretch);
    return best;
}

std::vector<std::string_view> words_in(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && static_cast<unsigned char>(text[i]) <= 32) {
            ++i;
        }
        const std::size_t start = i;
        while (i < text.size() && static_cast<unsigned char>(text[i]) > 32) {
            ++i;
        }
        if (i > start) {
            words.push_back(text.substr(start, i - start));
        }
    }
    return words;
}

WordsPlan plan_words(std::string_view text, const FontSpec& font, const FontMetrics& metrics, WordsRooms rooms) {
    FontSpec one_point = font;
    one_point.size_pt = 1.0;
    std::vector<double> widths;
    for (const std::string_view word : words_in(text)) {
        widths.push_back(metrics.text_width_mm(word, one_point));
    }
    return plan_words(widths, metrics.text_width_mm(" ", one_point), rooms);
}

}  // namespace tarilon
