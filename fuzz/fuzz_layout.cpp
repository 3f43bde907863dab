// Any text in a label or memo of any size and font size, laid out with a
// font of uneven character widths: no crash, and in good time (a word cut
// letter by letter once took minutes); each wrapped line fits its box, and
// no drawn line reaches below it.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "document/doc_template.h"
#include "document/page_layout.h"
#include "fuzz_support.h"

namespace {

using namespace tarilon;
using tarilon::fuzz::check;

// Each character as wide as its code says: 0.01 to 0.08 mm a point; a space
// 0.025 mm a point.
class UnevenMetrics : public FontMetrics {
public:
    double text_width_mm(std::string_view text, const FontSpec& font) const override {
        double width = 0;
        for (const char c : text) {
            width += (c == ' ' ? 0.025 : 0.01 * (static_cast<unsigned char>(c) % 8 + 1)) * font.size_pt;
        }
        return width;
    }
    double line_height_mm(const FontSpec& font) const override { return 0.4 * font.size_pt; }
};

// A number from 0 to 1 out of two bytes of the input.
double fraction(const std::uint8_t* data) { return (data[0] * 256 + data[1]) / 65535.0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kHead = 9;
    if (size < kHead) {
        return 0;
    }
    DocItem::Init init;
    init.name = "fuzz";
    const std::uint8_t flags = data[0];
    init.kind = (flags & 1) != 0 ? ItemKind::Memo : ItemKind::Label;
    init.auto_size = (flags & 2) != 0;
    init.transparent = (flags & 4) != 0;
    init.alignment = (flags & 8) != 0 ? Alignment::Right : (flags & 16) != 0 ? Alignment::Center : Alignment::Left;
    init.left = 20;
    init.top = 30;
    init.width = 300 * fraction(data + 1);
    init.height = 200 * fraction(data + 3);
    init.font.size_pt = kMinFontSizePt + 71 * fraction(data + 5);
    init.fit_right = (flags & 32) != 0 ? init.left + 300 * fraction(data + 7) : 0;
    const std::string text(reinterpret_cast<const char*>(data + kHead), size - kHead);
    if (init.kind == ItemKind::Memo) {
        // Memo lines split at zero bytes, as the list of lines a filling adds.
        std::size_t start = 0;
        for (std::size_t end = text.find('\0');; end = text.find('\0', start)) {
            init.lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) {
                break;
            }
            start = end + 1;
        }
    } else {
        init.caption = text;
    }
    const DocItem item(init);
    const UnevenMetrics metrics;
    std::vector<DisplayCommand> out;
    layout_item(item, metrics, out);
    const double line_height = metrics.line_height_mm(item.font());
    const bool wraps = item.kind() == ItemKind::Memo || !item.auto_size();
    for (const DisplayCommand& command : out) {
        if (const auto* t = std::get_if<DrawText>(&command)) {
            check(!t->text.empty());
            check(t->top + line_height <= item.top() + item.height() + kLineOverhangMm + 1e-6);
            check(t->text.find_first_of("\r\n") == std::string::npos);
            if (wraps) {
                check(metrics.text_width_mm(t->text, item.font()) + kTextPaddingMm <= item.width() + 1e-6);
                check(t->stretch == 1.0);
            } else {
                check(t->stretch >= kMinTextStretch && t->stretch <= 1.0);
            }
        }
    }
    return 0;
}
