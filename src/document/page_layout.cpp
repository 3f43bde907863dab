#include "document/page_layout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace tarilon {
namespace {

// Lengths come from sums of table values; a rounding error must not move a line or a word.
constexpr double kEpsilonMm = 1e-9;

// The item's text as lines: line feeds dropped, each carriage return ending a line.
std::vector<std::string> text_lines(const DocItem& item) {
    std::vector<std::string> result;
    auto split = [&result](std::string_view text) {
        std::string line;
        bool ended = false;  // the last character ended a line
        for (const char c : text) {
            if (c == '\n') {
                continue;
            }
            if (c == '\r') {
                result.push_back(line);
                line.clear();
                ended = true;
                continue;
            }
            line += c;
            ended = false;
        }
        if (!ended) {
            result.push_back(line);  // also the one empty line of an empty text
        }
    };
    if (item.kind() == ItemKind::Label) {
        split(item.caption());
    } else {
        for (const std::string& line : item.lines()) {
            split(line);
        }
    }
    return result;
}

// Words end after a space or a hyphen, or at the end of the line.
std::vector<std::string_view> words_of(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == ' ' || line[i] == '-') {
            words.push_back(line.substr(start, i + 1 - start));
            start = i + 1;
        }
    }
    if (start < line.size()) {
        words.push_back(line.substr(start));
    }
    return words;
}

// Breaks lines into output lines of a given width in a given font. A word
// wider than the width is cut to its longest beginning that fits, and the
// rest of it is dropped; `cut` tells whether that happened.
class Wrapper {
public:
    Wrapper(const FontSpec& font, double width, const FontMetrics& metrics)
        : font_(font), width_(width), metrics_(metrics) {}

    void wrap(std::string_view line, std::vector<std::string>& out) {
        std::string current;
        for (const std::string_view word : words_of(line)) {
            std::string candidate = current;
            candidate += word;
            if (fits(candidate)) {
                current = std::move(candidate);
                continue;
            }
            if (!current.empty()) {
                out.push_back(current);
            }
            current = longest_fitting_beginning(word);
        }
        out.push_back(current);
    }

    bool cut() const { return cut_; }

private:
    bool fits(std::string_view text) const {
        return metrics_.text_width_mm(text, font_) + kTextPaddingMm <= width_ + kEpsilonMm;
    }

    // The whole word when it fits; otherwise its longest beginning that fits, and
    // the rest of it is dropped. A beginning is never narrower than a shorter one,
    // so the length is found by halving: a word of n letters is measured about
    // log2(n) times, not n times.
    std::string longest_fitting_beginning(std::string_view word) {
        if (fits(word)) {
            return std::string(word);
        }
        std::size_t fitting = 0;             // the longest length known to fit (0 fits as nothing is drawn)
        std::size_t too_long = word.size();  // the shortest length known not to fit
        while (too_long - fitting > 1) {
            const std::size_t middle = fitting + (too_long - fitting) / 2;
            if (fits(word.substr(0, middle))) {
                fitting = middle;
            } else {
                too_long = middle;
            }
        }
        // Only the blank that ends a word may go without losing anything.
        if (fitting + 1 < word.size() || word.back() != ' ') {
            cut_ = true;
        }
        return std::string(word.substr(0, fitting));
    }

    FontSpec font_;
    double width_;
    const FontMetrics& metrics_;
    bool cut_ = false;
};

void layout_shape(const DocItem& item, std::vector<DisplayCommand>& out) {
    switch (item.shape()) {
        case ShapeKind::Rectangle:
            out.emplace_back(DrawRect{item.left(), item.top(), item.width(), item.height(), item.pen(), item.brush()});
            break;
        case ShapeKind::HorLine: {
            const double y = item.top() + item.height() / 2;
            out.emplace_back(DrawLine{item.left(), y, item.left() + item.width(), y, item.pen()});
            break;
        }
        case ShapeKind::VertLine: {
            const double x = item.left() + item.width() / 2;
            out.emplace_back(DrawLine{x, item.top(), x, item.top() + item.height(), item.pen()});
            break;
        }
    }
}

std::string_view without_trailing_blanks(std::string_view line) {
    while (!line.empty() && line.back() == ' ') {
        line.remove_suffix(1);
    }
    return line;
}

// How much a line of a label with a right limit is narrowed: just enough that
// its text, as its own box would measure it, ends at the limit; never below
// kMinTextStretch. Trailing blanks are not text: they may run on under whatever
// follows, as they do on a line that fits. A line that even so would pass the
// limit is cut to its longest beginning that ends there, and `cut` is set.
double fit_stretch(const DocItem& item, const FontSpec& font, std::string& line, const FontMetrics& metrics,
                   bool& cut) {
    if (item.fit_right() <= 0 || item.alignment() != Alignment::Left) {
        return 1.0;
    }
    const double room = item.fit_right() - item.left() - kTextPaddingMm;
    const auto width = [&](std::string_view text) {
        return metrics.text_width_mm(without_trailing_blanks(text), font);
    };
    const double text_width = width(line);
    if (text_width <= room + kEpsilonMm) {
        return 1.0;
    }
    if (text_width * kMinTextStretch > room + kEpsilonMm) {
        std::size_t length = line.size();
        while (length > 0 && width(std::string_view(line).substr(0, length)) * kMinTextStretch > room + kEpsilonMm) {
            --length;
        }
        line.resize(length);
        cut = true;
        return kMinTextStretch;
    }
    return std::max(kMinTextStretch, room / text_width);
}

// A white box hides the bars and lines drawn before it under its text, but it
// must not cut the letters of a text drawn before it that reaches into it (the
// descenders of the first words line over the kopecks, the tops of a depositor
// under the INN). Where an earlier text's character cell reaches into the box
// from above or below, the box leaves that cell's part of it out: it is painted
// as the parts beside the text and the part clear of its cell. A box that no
// earlier text reaches is painted as it is.
void add_white_box(const DrawRect& box, const FontMetrics& metrics, std::vector<DisplayCommand>& out) {
    std::vector<DrawRect> parts{box};
    const std::size_t earlier = out.size();
    for (std::size_t c = 0; c < earlier; ++c) {
        const auto* text = std::get_if<DrawText>(&out[c]);
        if (text == nullptr || text->text.find_first_not_of(' ') == std::string::npos) {
            continue;
        }
        // Most texts lie above or below the box, or start right of it: those are not measured across.
        const double top = text->top;
        const double bottom = top + metrics.line_height_mm(text->font);
        const double left = text->left;
        if (bottom <= box.top + kEpsilonMm || top >= box.top + box.height - kEpsilonMm ||
            left >= box.left + box.width - kEpsilonMm) {
            continue;
        }
        const double right =
            left + metrics.text_width_mm(without_trailing_blanks(text->text), text->font) * text->stretch;
        std::vector<DrawRect> next;
        for (const DrawRect& part : parts) {
            const double part_right = part.left + part.width;
            const double part_bottom = part.top + part.height;
            const bool across = left < part_right - kEpsilonMm && right > part.left + kEpsilonMm;
            const bool from_above = top <= part.top + kEpsilonMm && bottom > part.top + kEpsilonMm;
            const bool from_below = bottom >= part_bottom - kEpsilonMm && top < part_bottom - kEpsilonMm;
            if (!across || from_above == from_below) {  // apart, or covering it all: as it is
                next.push_back(part);
                continue;
            }
            if (left > part.left) {
                next.push_back(DrawRect{part.left, part.top, left - part.left, part.height, part.pen, part.fill});
            }
            const double middle_left = std::max(left, part.left);
            const double middle_right = std::min(right, part_right);
            if (from_above && bottom < part_bottom) {
                next.push_back(DrawRect{middle_left, bottom, middle_right - middle_left, part_bottom - bottom, part.pen,
                                        part.fill});
            } else if (from_below && top > part.top) {
                next.push_back(
                    DrawRect{middle_left, part.top, middle_right - middle_left, top - part.top, part.pen, part.fill});
            }
            if (right < part_right) {
                next.push_back(DrawRect{right, part.top, part_right - right, part.height, part.pen, part.fill});
            }
        }
        parts = std::move(next);
    }
    for (const DrawRect& part : parts) {
        out.emplace_back(part);
    }
}

void layout_text_item(const DocItem& item, const FontMetrics& metrics, std::vector<DisplayCommand>& out,
                      std::vector<std::string>* unfitted) {
    const TextLayout layout = layout_text(item, metrics);
    if (!layout.whole && unfitted != nullptr) {
        unfitted->push_back(item.name());
    }
    if (!item.transparent()) {
        add_white_box(DrawRect{layout.left, item.top(), layout.width, item.height(), 0, Fill::White}, metrics, out);
    }
    const double line_height = metrics.line_height_mm(layout.font);
    for (std::size_t i = 0; i < layout.lines.size() && i < layout.drawn_lines; ++i) {
        const double top = item.top() + static_cast<double>(i) * line_height;
        const std::string& line = layout.lines[i];
        if (line.empty()) {
            continue;
        }
        const double stretch = layout.stretches[i];
        double left = layout.left;
        if (item.alignment() != Alignment::Left) {
            const double text_width = metrics.text_width_mm(line, layout.font) * stretch;
            left = item.alignment() == Alignment::Right ? layout.left + layout.width - text_width
                                                        : layout.left + (layout.width - text_width) / 2;
        }
        out.emplace_back(DrawText{left, top, line, layout.font, stretch});
    }
}

// How many lines of a font fit the item's height: a line is drawn only if its
// bottom is at most kLineOverhangMm below the box.
std::size_t lines_that_fit(const DocItem& item, std::size_t count, double line_height) {
    const double lowest_bottom = item.top() + item.height() + kLineOverhangMm + kEpsilonMm;
    std::size_t n = 0;
    while (n < count && item.top() + static_cast<double>(n + 1) * line_height <= lowest_bottom) {
        ++n;
    }
    return n;
}

// The wrapped lines of a text item in `font`, narrowed by `stretch`: its box
// then holds 1/stretch as much text across.
TextLayout wrapped(const DocItem& item, const std::vector<std::string>& lines, const FontSpec& font, double stretch,
                   const FontMetrics& metrics) {
    TextLayout layout;
    layout.left = item.left();
    layout.width = item.width();
    layout.font = font;
    Wrapper wrapper(font, (item.width() - kTextPaddingMm) / stretch + kTextPaddingMm, metrics);
    for (const std::string& line : lines) {
        wrapper.wrap(line, layout.lines);
    }
    layout.stretches.assign(layout.lines.size(), stretch);
    layout.drawn_lines = lines_that_fit(item, layout.lines.size(), metrics.line_height_mm(font));
    layout.whole = !wrapper.cut() && layout.drawn_lines == layout.lines.size();
    return layout;
}

}  // namespace

// An auto-sized label's lines in `font`, each narrowed or cut at its right
// limit (fit_stretch), its box as wide as the widest.
TextLayout auto_sized(const DocItem& item, const std::vector<std::string>& lines, const FontSpec& font,
                      const FontMetrics& metrics) {
    TextLayout layout;
    layout.left = item.left();
    layout.font = font;
    double widest = 0;
    for (std::string line : lines) {
        bool cut = false;
        const double stretch = fit_stretch(item, font, line, metrics, cut);
        layout.whole = layout.whole && !cut;
        layout.stretches.push_back(stretch);
        widest = std::max(widest, metrics.text_width_mm(line, font) * stretch);
        layout.lines.push_back(std::move(line));
    }
    layout.width = widest + kTextPaddingMm;
    if (item.alignment() == Alignment::Right) {
        layout.left = item.left() + item.width() - layout.width;
    } else if (item.alignment() == Alignment::Center) {
        layout.left = item.left() + (item.width() - layout.width) / 2;
    }
    layout.drawn_lines = lines_that_fit(item, layout.lines.size(), metrics.line_height_mm(font));
    return layout;
}

TextLayout layout_text(const DocItem& item, const FontMetrics& metrics) {
    const std::vector<std::string> lines = text_lines(item);
    if (item.kind() == ItemKind::Label && item.auto_size()) {
        TextLayout own = auto_sized(item, lines, item.font(), metrics);
        if (own.whole || !item.fit_box()) {
            return own;
        }
        // A figure or code of data that its limit does not hold even narrowed
        // is set a point smaller at a time, each narrowed as far as needed;
        // where even the smallest is cut, it is cut in its own type.
        FontSpec font = item.font();
        while (font.size_pt - 1 >= kMinFitFontSizePt - kEpsilonMm) {
            font.size_pt = std::floor(font.size_pt - 1 + kEpsilonMm);
            TextLayout smaller = auto_sized(item, lines, font, metrics);
            if (smaller.whole) {
                return smaller;
            }
        }
        return own;
    }
    TextLayout own = wrapped(item, lines, item.font(), 1.0, metrics);
    if (own.whole || !item.fit_box()) {
        return own;
    }
    // A data text is printed whole where it can be: in smaller type, a point
    // at a time down to kMinFitFontSizePt, then narrowed. Where even that
    // fails it keeps its own type and is cut as any text is.
    // Hopeless where even the smallest narrowed type would need more lines
    // than the box holds, counting the text as one run without breaks.
    FontSpec smallest = item.font();
    if (smallest.size_pt - 1 >= kMinFitFontSizePt - kEpsilonMm) {
        smallest.size_pt = kMinFitFontSizePt;  // where the steps below end
    }
    double run = 0;
    for (const std::string& line : lines) {
        run += metrics.text_width_mm(line, smallest) * kMinTextStretch;
    }
    const double across = item.width() - kTextPaddingMm;
    const std::size_t rows = lines_that_fit(item, 1000, metrics.line_height_mm(smallest));
    if (run > across * static_cast<double>(rows) + kEpsilonMm) {
        return own;
    }
    FontSpec font = item.font();
    while (font.size_pt - 1 >= kMinFitFontSizePt - kEpsilonMm) {
        font.size_pt = std::floor(font.size_pt - 1 + kEpsilonMm);
        TextLayout smaller = wrapped(item, lines, font, 1.0, metrics);
        if (smaller.whole) {
            return smaller;
        }
    }
    TextLayout narrowed = wrapped(item, lines, font, kMinTextStretch, metrics);
    return narrowed.whole ? narrowed : own;
}

void layout_item(const DocItem& item, const FontMetrics& metrics, std::vector<DisplayCommand>& out,
                 std::vector<std::string>* unfitted) {
    if (!item.enabled()) {
        return;
    }
    if (item.kind() == ItemKind::Shape) {
        layout_shape(item, out);
    } else {
        layout_text_item(item, metrics, out, unfitted);
    }
}

DisplayList layout_page(const DocTemplate& doc, const FontMetrics& metrics) {
    DisplayList page;
    page.page_width_mm = DocTemplate::kPageWidthMm;
    page.page_height_mm = DocTemplate::kPageHeightMm;
    page.commands.reserve(doc.size() * 2);
    for (const DocItem& item : doc.items()) {
        layout_item(item, metrics, page.commands, &page.unfitted);
    }
    return page;
}

}  // namespace tarilon
