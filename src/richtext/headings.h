// The headings of a rich text: the contents the help window lists beside the text.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "richtext/rtf_reader.h"

namespace tarilon {

struct Heading {
    std::size_t paragraph = 0;  // its index in the text
    int level = 0;              // 0 for the largest headings, 1 for the next size, …
    std::string text;           // UTF-8, tabs and line breaks as blanks, trimmed

    bool operator==(const Heading&) const = default;
};

// A heading is as word processors and the guide set one: a paragraph of one
// line's length (at most kMaxHeadingLength characters) with some text, wholly
// in bold and larger than the body text, the size that covers most of the
// text's characters (a run without a size counting as kDefaultRtfHalfPoints).
// Its level is the rank of its size among the headings' sizes, the largest
// first. Plain text, all in one size, has none. Linear in the text's size.
inline constexpr std::size_t kMaxHeadingLength = 200;
std::vector<Heading> headings(const RichText& text);

}  // namespace tarilon
