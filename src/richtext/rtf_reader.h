// Reading the help file's bytes, Rich Text Format or plain Windows-1251 text, into styled paragraphs.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarilon {

enum class ParagraphAlignment { Left, Right, Center, Justify };

// A stretch of one paragraph in one style.
//
// The text is UTF-8, not Windows-1251 like the program's other texts: a rich
// text file can name any character (\uN), and the view shows what it names
// instead of "?". A tab is "\t"; a line break inside the paragraph (\line) is
// U+2028, the line separator.
struct TextRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // Font size in half-points, as rich text gives it; 0 means the view's own
    // font size (plain text names no size).
    int half_points = 0;

    bool operator==(const TextRun&) const = default;
};

struct Paragraph {
    ParagraphAlignment alignment = ParagraphAlignment::Left;
    // Indents and spacing in twips (1/1440 inch): left indent, first-line
    // indent relative to it (negative for a hanging indent), space before and after.
    int left_indent = 0;
    int first_indent = 0;
    int space_before = 0;
    int space_after = 0;
    // No run is empty, and two neighbouring runs never have the same style.
    // An empty paragraph is an empty line.
    std::vector<TextRun> runs;

    bool operator==(const Paragraph&) const = default;
};

using RichText = std::vector<Paragraph>;

// Groups nested deeper than this are skipped whole, contents and all; word
// processors never nest more than a few dozen.
inline constexpr std::size_t kMaxRtfGroupDepth = 256;

// The size of text that names none, in half-points (12 points).
inline constexpr int kDefaultRtfHalfPoints = 24;

// True when the bytes start as rich text does: "{\rtf".
bool is_rtf(std::string_view bytes);

// Rich text. Bytes (\'hh and plain) are Windows-1251 whatever code page is
// named, but a symbol font's bullet 0xB7; \uN is taken, its fallback skipped.
// Kept: bold, italic, underline, the font size, the paragraph's alignment,
// indents and spacing; every other destination shows nothing. Malformed input
// is read as far as it makes sense; nullopt only when it does not start with
// "{\rtf", or its document group never closes and nothing was read from it.
// Time and memory are linear in the input's size.
std::optional<RichText> read_rtf(std::string_view bytes);

// Plain Windows-1251 text: a paragraph per line, the lines ending at CR LF, a
// bare CR or a bare LF; a line break at the very end starts no paragraph.
// Every paragraph has one run in the view's own font, or none when empty.
// Empty (nullopt) when the bytes hold a zero byte: that is no text but some
// binary file.
std::optional<RichText> read_plain_text(std::string_view cp1251);

// Rich text when the bytes start as rich text, plain text otherwise; empty
// when they can be read as neither.
std::optional<RichText> read_rich_text(std::string_view bytes);

}  // namespace tarilon
