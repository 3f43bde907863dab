// Every total below a milliard, in the form's own font, in both words areas: the words go onto the two lines
// by the same plan as the filling's, each line ending inside its room, in 12 to 9 pt, narrowed by at most 10 %.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "document/doc_template.h"
#include "document/document_filling.h"
#include "document/form_items.h"
#include "document/words_fit.h"
#include "gui_app_test.h"
#include "render/qt_font_metrics.h"
#include "text/amount_words.h"

namespace tarilon {
namespace {

// The widths of the words of one group of three digits, with its order word.
struct Group {
    std::array<double, 4> widths{};
    std::size_t count = 0;
};

// Every word is measured once, at 1 pt, in the words lines' font.
class WordWidths {
public:
    WordWidths(const QtFontMetrics& metrics, const FontSpec& font) : metrics_(metrics), font_(font) {
        font_.size_pt = 1;
    }
    double of(std::string_view word) {
        const std::string key(word);
        const auto it = widths_.find(key);
        if (it != widths_.end()) {
            return it->second;
        }
        return widths_[key] = metrics_.text_width_mm(word, font_);
    }
    std::size_t measured() const { return widths_.size(); }

private:
    const QtFontMetrics& metrics_;
    FontSpec font_;
    std::map<std::string, double> widths_;
};

// The lower-case form of words that begin a total: its first letter as it
// stands inside one.
std::string lower_first(std::string words) {
    auto& c = reinterpret_cast<unsigned char&>(words.front());
    if (c >= 0xC0 && c <= 0xDF) {
        c = static_cast<unsigned char>(c + 0x20);
    } else if (c == 0xA8) {
        c = 0xB8;
    }
    return words;
}

Group group_of(const std::string& words, WordWidths& widths) {
    Group g;
    for (const std::string_view word : words_in(words)) {
        g.widths.at(g.count++) = widths.of(word);
    }
    return g;
}

// The words of the millions, the thousands and the units group of every value 0 to 999, as the program
// writes them (amount_to_words of the group's value in its place), at the start of a total and inside one.
struct Groups {
    std::array<Group, 1000> millions, thousands_first, thousands, units_first, units;
};

std::unique_ptr<Groups> all_groups(WordWidths& widths) {
    auto g = std::make_unique<Groups>();
    for (int v = 1; v < 1000; ++v) {
        const auto u = static_cast<std::size_t>(v);
        const std::string m = amount_to_words(std::to_string(v) + "000000");
        const std::string t = amount_to_words(std::to_string(v) + "000");
        const std::string n = amount_to_words(std::to_string(v));
        g->millions[u] = group_of(m, widths);
        g->thousands_first[u] = group_of(t, widths);
        g->thousands[u] = group_of(lower_first(t), widths);
        g->units_first[u] = group_of(n, widths);
        g->units[u] = group_of(lower_first(n), widths);
    }
    return g;
}

struct Tally {
    std::array<std::uint64_t, 4> by_size{};  // 12, 11, 10, 9 pt, not narrowed
    std::uint64_t narrowed = 0;
    std::uint64_t over = 0;  // not fitted at all
    std::uint64_t two_lines = 0;
    double least_stretch = 1.0;
    std::uint64_t least_stretch_total = 0;
    std::uint64_t first_over = 0;
};

class WordsFit : public test::GuiAppTest {};

// Checks the plan as a reader of the page would: both lines inside their rooms at the chosen size and
// narrowing, line 1 as full as that allows.
bool plan_holds(const WordsPlan& plan, const double* w, std::size_t n, double blank, WordsRooms rooms) {
    double first = 0;
    for (std::size_t i = 0; i < plan.first_words; ++i) {
        first += w[i] + (i > 0 ? blank : 0.0);
    }
    double second = 0;
    for (std::size_t i = plan.first_words; i < n; ++i) {
        second += blank + w[i];
    }
    const double scale = plan.size_pt * plan.stretch;
    const bool inside = first * scale <= rooms.first + 1e-9 && second * scale <= rooms.second + 1e-9;
    const bool full = plan.first_words == n ||
                      (first + (plan.first_words > 0 ? blank : 0.0) + w[plan.first_words]) * scale > rooms.first;
    return inside && (full || plan.stretch < 1.0) && plan.size_pt >= kWordsSizesPt.back() &&
           plan.size_pt <= kWordsSizesPt.front() && plan.stretch >= kMinWordsStretch;
}

Tally every_total(const Groups& g, double blank, WordsRooms rooms) {
    // Under the sanitizers every 37th millions group, else every total.
#if defined(__SANITIZE_ADDRESS__)
    constexpr int kStep = 37;
#else
    constexpr int kStep = 1;
#endif
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1U, 8U);
    std::vector<Tally> tallies(threads);
    std::atomic<int> next_m{0};
    std::vector<std::thread> workers;
    for (unsigned k = 0; k < threads; ++k) {
        workers.emplace_back([&, k] {
            Tally& tally = tallies[k];
            std::array<double, 16> w{};
            for (int m = next_m.fetch_add(kStep); m < 1000; m = next_m.fetch_add(kStep)) {
                for (int t = 0; t < 1000; ++t) {
                    std::size_t n_ab = 0;
                    const auto append = [&w](std::size_t at, const Group& group) {
                        std::copy_n(group.widths.begin(), group.count, w.begin() + static_cast<long>(at));
                        return at + group.count;
                    };
                    const auto um = static_cast<std::size_t>(m);
                    const auto ut = static_cast<std::size_t>(t);
                    if (m > 0) {
                        n_ab = append(n_ab, g.millions[um]);
                    }
                    if (t > 0) {
                        n_ab = append(n_ab, m > 0 ? g.thousands[ut] : g.thousands_first[ut]);
                    }
                    for (int u = (m == 0 && t == 0) ? 1 : 0; u < 1000; ++u) {
                        const std::size_t n = u > 0
                                                  ? append(n_ab, n_ab > 0 ? g.units[static_cast<std::size_t>(u)]
                                                                          : g.units_first[static_cast<std::size_t>(u)])
                                                  : n_ab;
                        const WordsPlan plan = plan_words(std::span<const double>(w.data(), n), blank, rooms);
                        const std::uint64_t total = static_cast<std::uint64_t>(m) * 1000000 +
                                                    static_cast<std::uint64_t>(t) * 1000 +
                                                    static_cast<std::uint64_t>(u);
                        if (!plan.fits || !plan_holds(plan, w.data(), n, blank, rooms)) {
                            if (tally.over++ == 0) {
                                tally.first_over = total;
                            }
                            continue;
                        }
                        if (plan.first_words < n) {
                            ++tally.two_lines;
                        }
                        if (plan.stretch < 1.0) {
                            ++tally.narrowed;
                            if (plan.stretch < tally.least_stretch) {
                                tally.least_stretch = plan.stretch;
                                tally.least_stretch_total = total;
                            }
                        } else {
                            ++tally.by_size[static_cast<std::size_t>(12 - plan.size_pt)];
                        }
                    }
                }
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    Tally sum;
    for (const Tally& t : tallies) {
        for (std::size_t s = 0; s < 4; ++s) {
            sum.by_size[s] += t.by_size[s];
        }
        sum.narrowed += t.narrowed;
        sum.two_lines += t.two_lines;
        if (t.over > 0 && sum.over == 0) {
            sum.first_over = t.first_over;
        }
        sum.over += t.over;
        if (t.least_stretch < sum.least_stretch) {
            sum.least_stretch = t.least_stretch;
            sum.least_stretch_total = t.least_stretch_total;
        }
    }
    return sum;
}

TEST_F(WordsFit, EveryTotalBelowAMilliardFitsInBothWordsAreas) {
    const QtFontMetrics metrics;
    const DocTemplate built;
    WordWidths widths(metrics, built.item(form::kWordsFirstLines[0]).font());
    const auto groups = all_groups(widths);
    FontSpec one_point = built.item(form::kWordsFirstLines[0]).font();
    one_point.size_pt = 1;
    const double blank = metrics.text_width_mm(" ", one_point);
    for (const bool plain : {false, true}) {
        SCOPED_TRACE(plain ? "plain" : "hatched");
        DocTemplate doc;
        lay_out_words_area(doc, plain);
        const WordsRooms rooms = words_rooms(doc);
        const Tally tally = every_total(*groups, blank, rooms);
        EXPECT_EQ(tally.over, 0u) << "first: " << tally.first_over;
        const std::uint64_t counted =
            tally.by_size[0] + tally.by_size[1] + tally.by_size[2] + tally.by_size[3] + tally.narrowed + tally.over;
#if !defined(__SANITIZE_ADDRESS__)
        EXPECT_EQ(counted, 999'999'999u);
#endif
        std::cout << (plain ? "plain" : "hatched") << ": " << counted << " totals, " << tally.two_lines
                  << " on two lines; 12 pt " << tally.by_size[0] << ", 11 pt " << tally.by_size[1] << ", 10 pt "
                  << tally.by_size[2] << ", 9 pt " << tally.by_size[3] << ", narrowed " << tally.narrowed << " (least "
                  << tally.least_stretch << " for " << tally.least_stretch_total << ")\n";
    }
    std::cout << widths.measured() << " words measured\n";
}

// The plan from the words measured one by one is the filling's own for the whole text.
TEST_F(WordsFit, TheWordByWordPlanIsTheFillingsPlan) {
    const QtFontMetrics metrics;
    for (const bool plain : {false, true}) {
        DocTemplate doc;
        lay_out_words_area(doc, plain);
        const WordsRooms rooms = words_rooms(doc);
        const FontSpec font = doc.item(form::kWordsFirstLines[0]).font();
        FontSpec one_point = font;
        one_point.size_pt = 1;
        for (std::uint64_t total = 1; total < 1'000'000'000; total += 9'876'543) {
            const std::string words = amount_to_words(std::to_string(total));
            std::vector<double> w;
            for (const std::string_view word : words_in(words)) {
                w.push_back(metrics.text_width_mm(word, one_point));
            }
            const WordsPlan by_word = plan_words(w, metrics.text_width_mm(" ", one_point), rooms);
            const WordsPlan whole = plan_words(words, font, metrics, rooms);
            EXPECT_EQ(by_word.first_words, whole.first_words) << total;
            EXPECT_EQ(by_word.size_pt, whole.size_pt) << total;
            // The measured line agrees with the sum of its words.
            const SplitWords split = split_words(words, font, metrics, rooms);
            std::string first = split.first;
            while (!first.empty() && first.back() == ' ') {
                first.pop_back();
            }
            FontSpec sized = font;
            sized.size_pt = split.size_pt;
            double sum = 0;
            for (std::size_t i = 0; i < whole.first_words; ++i) {
                sum += w[i] * split.size_pt + (i > 0 ? metrics.text_width_mm(" ", sized) : 0.0);
            }
            EXPECT_NEAR(metrics.text_width_mm(first, sized), sum, 1e-6) << total;
        }
    }
}

}  // namespace
}  // namespace tarilon
