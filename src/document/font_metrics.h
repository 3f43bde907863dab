// What the page layout needs to know of a font: text widths and line heights, in millimetres.
#pragma once

#include <string>
#include <string_view>

namespace tarilon {

// The smallest font size a text is laid out or painted in. Below it, and
// above all below zero (a negative size is a mirrored scale), no line would
// be measured or drawn as the paper shows it.
inline constexpr double kMinFontSizePt = 1.0;

// A text item's font. Every text item of the form is "Times New Roman".
struct FontSpec {
    std::string family = "Times New Roman";
    double size_pt = 8.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// The renderer supplies the real font's unhinted metrics; tests supply a fixed one.
class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    // Advance width of a Windows-1251 text, trailing blanks included.
    virtual double text_width_mm(std::string_view text, const FontSpec& font) const = 0;
    // Height of the character cell: ascent plus descent, no extra leading.
    virtual double line_height_mm(const FontSpec& font) const = 0;
};

}  // namespace tarilon
