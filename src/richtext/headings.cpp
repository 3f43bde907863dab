#include "richtext/headings.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string_view>

namespace tarilon {
namespace {

int size_of(const TextRun& run) { return run.half_points > 0 ? run.half_points : kDefaultRtfHalfPoints; }

// Characters, not bytes, of UTF-8 text.
std::size_t length(const std::string& utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The paragraph's text on one line: tabs and line separators as blanks, trimmed.
std::string one_line(const Paragraph& p) {
    static constexpr std::string_view kLineSeparator = "\xE2\x80\xA8";
    std::string s;
    for (const TextRun& run : p.runs) {
        const std::string_view t = run.text;
        for (std::size_t i = 0; i < t.size(); ++i) {
            if (t.substr(i, kLineSeparator.size()) == kLineSeparator) {
                s += ' ';
                i += kLineSeparator.size() - 1;
            } else {
                s += t[i] == '\t' ? ' ' : t[i];
            }
        }
    }
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::vector<Heading> headings(const RichText& text) {
    std::map<int, std::size_t> characters_of_size;
    for (const Paragraph& p : text) {
        for (const TextRun& run : p.runs) {
            characters_of_size[size_of(run)] += length(run.text);
        }
    }
    if (characters_of_size.empty()) {
        return {};
    }
    const int body = std::max_element(characters_of_size.begin(), characters_of_size.end(), [](auto a, auto b) {
                         return a.second < b.second;
                     })->first;
    std::vector<Heading> found;
    std::vector<int> sizes;  // of each heading found
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Paragraph& p = text[i];
        const bool heading = !p.runs.empty() && std::all_of(p.runs.begin(), p.runs.end(), [body](const TextRun& r) {
            return r.bold && size_of(r) > body;
        });
        if (!heading) {
            continue;
        }
        std::string line = one_line(p);
        if (line.empty() || length(line) > kMaxHeadingLength) {
            continue;
        }
        int smallest = size_of(p.runs.front());
        for (const TextRun& r : p.runs) {
            smallest = std::min(smallest, size_of(r));
        }
        found.push_back(Heading{i, 0, std::move(line)});
        sizes.push_back(smallest);
    }
    const std::set<int, std::greater<>> levels(sizes.begin(), sizes.end());
    for (std::size_t h = 0; h < found.size(); ++h) {
        found[h].level = static_cast<int>(std::distance(levels.begin(), levels.find(sizes[h])));
    }
    return found;
}

}  // namespace tarilon
