// Any bytes as the help file: the reader ends with paragraphs of valid UTF-8 in
// runs that are never empty, never split without a change of style, and no
// bigger than the input allows; plain text without a zero byte is always read.
// A reader that went quadratic shows as a libFuzzer timeout (-timeout).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "richtext/rtf_reader.h"

namespace {

// Rich text drops control characters; plain text keeps what the file holds.
bool valid_utf8(std::string_view s, bool controls_allowed) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            n = 1;
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            n = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        if (cp < 0x20 && cp != '\t' && !controls_allowed) return false;
        i += n;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<tarilon::RichText> text = tarilon::read_rich_text(bytes);
    if (!text) {
        if (!tarilon::is_rtf(bytes) && bytes.find('\0') == std::string_view::npos) std::abort();
        return 0;
    }
    if (text->size() > size) std::abort();
    const bool plain = !tarilon::is_rtf(bytes);
    std::size_t total = 0;
    for (const tarilon::Paragraph& p : *text) {
        if (std::abs(p.left_indent) > 31680 || std::abs(p.first_indent) > 31680 || p.space_before < 0 ||
            p.space_before > 31680 || p.space_after < 0 || p.space_after > 31680) {
            std::abort();
        }
        for (std::size_t r = 0; r < p.runs.size(); ++r) {
            const tarilon::TextRun& run = p.runs[r];
            if (run.text.empty() || !valid_utf8(run.text, plain)) std::abort();
            if (run.half_points != 0 && (run.half_points < 2 || run.half_points > 3276)) std::abort();
            if (r > 0) {
                const tarilon::TextRun& prev = p.runs[r - 1];
                if (prev.bold == run.bold && prev.italic == run.italic && prev.underline == run.underline &&
                    prev.half_points == run.half_points) {
                    std::abort();
                }
            }
            total += run.text.size();
        }
    }
    // One input byte gives at most one three-byte character.
    if (total > 3 * size) std::abort();
    return 0;
}
