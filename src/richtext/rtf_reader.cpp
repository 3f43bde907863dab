#include "richtext/rtf_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <utility>

#include "text/cp1251.h"

namespace tarilon {
namespace {

constexpr std::string_view kRtfStart = "{\\rtf";
constexpr std::int64_t kParamLimit = 1'000'000'000;  // parameters saturate here
constexpr std::size_t kWordLimit = 32;               // longer control words are no word of ours
constexpr int kSymbolCharset = 2;
constexpr int kMinHalfPoints = 2;
constexpr int kMaxHalfPoints = 3276;  // 1638 points
constexpr int kMaxTwips = 31680;      // 22 inches, wider than any page

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

enum class Destination : std::uint8_t { Text, Skip, FontTable };

struct CharStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int half_points = kDefaultRtfHalfPoints;

    bool operator==(const CharStyle&) const = default;
};

struct ParagraphStyle {
    ParagraphAlignment alignment = ParagraphAlignment::Left;
    int left_indent = 0;
    int first_indent = 0;
    int space_before = 0;
    int space_after = 0;
};

// What a group carries and restores when it closes.
struct GroupState {
    Destination destination = Destination::Text;
    CharStyle style;
    ParagraphStyle paragraph;
    bool symbol_font = false;  // the current font's charset is the symbol one
    int font_defined = -1;     // in the font table: the font being described
    int unicode_skip = 1;      // \ucN: fallback characters after each \uN
};

// The destinations whose text is never shown.
bool is_skipped_destination(std::string_view word) {
    static constexpr std::array<std::string_view, 49> kSkipped = {
        "annotation",   "atnauthor",         "atndate",    "atnid",      "atnparent",
        "atnref",       "atrfend",           "atrfstart",  "author",     "bkmkend",
        "bkmkstart",    "colortbl",          "comment",    "datafield",  "datastore",
        "docvar",       "fldinst",           "filetbl",    "footer",     "footerf",
        "footerl",      "footerr",           "footnote",   "generator",  "header",
        "headerf",      "headerl",           "headerr",    "info",       "keywords",
        "latentstyles", "listoverridetable", "listtable",  "nonshppict", "objdata",
        "object",       "operator",          "pict",       "pn",         "private",
        "revtbl",       "rsidtbl",           "stylesheet", "subject",    "tc",
        "template",     "themedata",         "title",      "xe",
    };
    return std::find(kSkipped.begin(), kSkipped.end(), word) != kSkipped.end();
}

bool is_underline_on(std::string_view word) {
    static constexpr std::array<std::string_view, 17> kOn = {
        "ul",    "uld",      "uldash",    "uldashd",    "uldashdd",  "uldb",       "ulhwave", "ulldash", "ulth",
        "ulthd", "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw",     "ulwave",
    };
    return std::find(kOn.begin(), kOn.end(), word) != kOn.end();
}

class RtfParser {
public:
    explicit RtfParser(std::string_view in) : in_(in) {}

    std::optional<RichText> run() {
        while (pos_ < in_.size() && !closed_) {
            step();
        }
        if (!closed_ && out_.empty() && paragraph_.runs.empty()) {
            return std::nullopt;
        }
        flush_surrogate();
        if (!paragraph_.runs.empty()) {
            end_paragraph();
        }
        return std::move(out_);
    }

private:
    void step() {
        const char c = in_[pos_++];
        switch (c) {
            case '{':
                open_group();
                break;
            case '}':
                close_group();
                break;
            case '\\':
                control();
                break;
            case '\r':
            case '\n':
            case '\0':
                break;
            case '\t':
                if (take_fallback()) text(U'\t');
                break;
            default:
                if (take_fallback()) text_byte(static_cast<unsigned char>(c));
                break;
        }
    }

    // A character that a \uN's fallback still has to swallow is eaten here.
    bool take_fallback() {
        if (fallback_left_ > 0) {
            --fallback_left_;
            return false;
        }
        return true;
    }

    void open_group() {
        fallback_left_ = 0;
        if (ignored_depth_ > 0 || stack_.size() >= kMaxRtfGroupDepth) {
            ++ignored_depth_;
            return;
        }
        stack_.push_back(state_);
    }

    void close_group() {
        fallback_left_ = 0;
        if (ignored_depth_ > 0) {
            --ignored_depth_;
            return;
        }
        if (stack_.empty()) {
            closed_ = true;
            return;
        }
        if (stack_.size() == 1) {
            // The document group: its last paragraph keeps the alignment it was given,
            // and what follows the group is no part of the document.
            closed_ = true;
            if (!paragraph_.runs.empty()) end_paragraph();
        }
        state_ = stack_.back();
        stack_.pop_back();
    }

    bool shows_text() const { return ignored_depth_ == 0 && state_.destination == Destination::Text; }

    void control() {
        if (pos_ >= in_.size()) {
            return;  // a backslash as the last byte
        }
        const char c = in_[pos_];
        if (is_letter(c)) {
            control_word();
        } else {
            ++pos_;
            control_symbol(c);
        }
    }

    void control_symbol(char c) {
        if (c == '\'') {
            // Two hex digits; a broken escape gives nothing and its bytes are read as they come.
            if (pos_ + 1 < in_.size()) {
                const int hi = hex_value(in_[pos_]);
                const int lo = hex_value(in_[pos_ + 1]);
                if (hi >= 0 && lo >= 0) {
                    pos_ += 2;
                    if (take_fallback()) text_byte(static_cast<unsigned char>(hi * 16 + lo));
                }
            }
            return;
        }
        if (!take_fallback()) {
            return;
        }
        switch (c) {
            case '\\':
            case '{':
            case '}':
                text(static_cast<char32_t>(c));
                break;
            case '~':
                text(U'\u00A0');
                break;
            case '_':
                text(U'\u2011');
                break;
            case '*':
                if (ignored_depth_ == 0) state_.destination = Destination::Skip;
                break;
            case '\r':
            case '\n':
                if (shows_text()) end_paragraph();
                break;
            case '\t':
                text(U'\t');
                break;
            default:  // \- (optional hyphen), \| and \: (formulas, index entries) show nothing
                break;
        }
    }

    void control_word() {
        const std::size_t start = pos_;
        while (pos_ < in_.size() && is_letter(in_[pos_])) {
            ++pos_;
        }
        const std::string_view word = in_.substr(start, pos_ - start);
        bool has_param = false;
        std::int64_t param = 0;
        if (pos_ < in_.size() &&
            (is_digit(in_[pos_]) || (in_[pos_] == '-' && pos_ + 1 < in_.size() && is_digit(in_[pos_ + 1])))) {
            const bool negative = in_[pos_] == '-';
            if (negative) ++pos_;
            has_param = true;
            while (pos_ < in_.size() && is_digit(in_[pos_])) {
                param = std::min(param * 10 + (in_[pos_] - '0'), kParamLimit);
                ++pos_;
            }
            if (negative) param = -param;
        }
        if (pos_ < in_.size() && in_[pos_] == ' ') {
            ++pos_;  // the delimiting blank belongs to the word
        }
        if (word == "bin") {
            // Binary data: skipped unread, whatever it holds.
            const std::size_t length = has_param && param > 0 ? static_cast<std::size_t>(param) : 0;
            pos_ += std::min(length, in_.size() - pos_);
            take_fallback();
            return;
        }
        if (!take_fallback()) {
            return;
        }
        if (word.size() <= kWordLimit && ignored_depth_ == 0) {
            apply(word, has_param, static_cast<int>(param));
        }
    }

    void apply(std::string_view word, bool has_param, int param) {
        if (state_.destination == Destination::Skip) {
            return;
        }
        if (state_.destination == Destination::FontTable) {
            if (word == "f") {
                state_.font_defined = param;
            } else if (word == "fcharset" && state_.font_defined >= 0) {
                charsets_[state_.font_defined] = param;
            }
            return;
        }
        const bool on = !has_param || param != 0;
        if (word == "par" || word == "sect" || word == "row") {
            end_paragraph();
        } else if (word == "line") {
            text(U'\u2028');
        } else if (word == "tab" || word == "cell" || word == "nestcell") {
            text(U'\t');
        } else if (word == "b") {
            state_.style.bold = on;
        } else if (word == "i") {
            state_.style.italic = on;
        } else if (word == "ulnone") {
            state_.style.underline = false;
        } else if (is_underline_on(word)) {
            state_.style.underline = on;
        } else if (word == "fs") {
            state_.style.half_points =
                has_param ? std::clamp(param, kMinHalfPoints, kMaxHalfPoints) : kDefaultRtfHalfPoints;
        } else if (word == "plain") {
            state_.style = CharStyle{};
            select_font(default_font_);
        } else if (word == "pard") {
            state_.paragraph = ParagraphStyle{};
        } else if (word == "ql") {
            state_.paragraph.alignment = ParagraphAlignment::Left;
        } else if (word == "qr") {
            state_.paragraph.alignment = ParagraphAlignment::Right;
        } else if (word == "qc") {
            state_.paragraph.alignment = ParagraphAlignment::Center;
        } else if (word == "qj" || word == "qd") {
            state_.paragraph.alignment = ParagraphAlignment::Justify;
        } else if (word == "li") {
            state_.paragraph.left_indent = twips(param);
        } else if (word == "fi") {
            state_.paragraph.first_indent = twips(param);
        } else if (word == "sb") {
            state_.paragraph.space_before = std::max(twips(param), 0);
        } else if (word == "sa") {
            state_.paragraph.space_after = std::max(twips(param), 0);
        } else if (word == "f") {
            select_font(param);
        } else if (word == "deff") {
            default_font_ = param;
            select_font(param);
        } else if (word == "uc") {
            state_.unicode_skip = std::max(param, 0);
        } else if (word == "u") {
            unicode(param);
        } else if (word == "fonttbl") {
            state_.destination = Destination::FontTable;
        } else if (is_skipped_destination(word)) {
            state_.destination = Destination::Skip;
        } else if (const char32_t symbol = symbol_word(word)) {
            text(symbol);
        }
    }

    static int twips(int param) { return std::clamp(param, -kMaxTwips, kMaxTwips); }

    static char32_t symbol_word(std::string_view word) {
        static constexpr std::array<std::pair<std::string_view, char32_t>, 11> kSymbols = {{
            {"emdash", U'\u2014'},
            {"endash", U'\u2013'},
            {"bullet", U'\u2022'},
            {"lquote", U'\u2018'},
            {"rquote", U'\u2019'},
            {"ldblquote", U'\u201C'},
            {"rdblquote", U'\u201D'},
            {"emspace", U'\u2003'},
            {"enspace", U'\u2002'},
            {"qmspace", U'\u2005'},
            {"zwnbsp", U'\uFEFF'},
        }};
        for (const auto& [name, cp] : kSymbols) {
            if (name == word) return cp;
        }
        return 0;
    }

    void select_font(int font) {
        const auto it = charsets_.find(font);
        state_.symbol_font = it != charsets_.end() && it->second == kSymbolCharset;
    }

    // \uN: a signed 16-bit code unit; pairs of surrogates make one character.
    void unicode(int param) {
        char32_t cp;
        if (param < 0) {
            cp = param >= -32768 ? static_cast<char32_t>(param + 65536) : U'\uFFFD';
        } else {
            cp = param <= 0x10FFFF ? static_cast<char32_t>(param) : U'\uFFFD';
        }
        if (cp >= 0xDC00 && cp <= 0xDFFF && high_surrogate_ != 0) {
            const char32_t full = 0x10000 + ((high_surrogate_ - 0xD800) << 10) + (cp - 0xDC00);
            high_surrogate_ = 0;
            text(full);
        } else if (cp >= 0xD800 && cp <= 0xDBFF) {
            flush_surrogate();
            if (shows_text()) high_surrogate_ = cp;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            text(U'\uFFFD');
        } else {
            text(cp);
        }
        fallback_left_ = state_.unicode_skip;
    }

    void flush_surrogate() {
        if (high_surrogate_ != 0) {
            high_surrogate_ = 0;
            put(U'\uFFFD');
        }
    }

    void text_byte(unsigned char byte) {
        if (state_.symbol_font && byte == 0xB7) {
            text(U'\u2022');
        } else {
            text(cp1251_code_point(byte));
        }
    }

    void text(char32_t cp) {
        if (!shows_text()) {
            return;
        }
        flush_surrogate();
        put(cp);
    }

    void put(char32_t cp) {
        if (cp < 0x20 && cp != U'\t') {
            return;  // control characters show nothing
        }
        const CharStyle& s = state_.style;
        if (paragraph_.runs.empty() || !same_style(paragraph_.runs.back(), s)) {
            paragraph_.runs.push_back(TextRun{{}, s.bold, s.italic, s.underline, s.half_points});
        }
        append_utf8(paragraph_.runs.back().text, cp);
    }

    static bool same_style(const TextRun& run, const CharStyle& s) {
        return run.bold == s.bold && run.italic == s.italic && run.underline == s.underline &&
               run.half_points == s.half_points;
    }

    void end_paragraph() {
        flush_surrogate();
        const ParagraphStyle& ps = state_.paragraph;
        paragraph_.alignment = ps.alignment;
        paragraph_.left_indent = ps.left_indent;
        paragraph_.first_indent = ps.first_indent;
        paragraph_.space_before = ps.space_before;
        paragraph_.space_after = ps.space_after;
        out_.push_back(std::move(paragraph_));
        paragraph_ = Paragraph{};
    }

    std::string_view in_;
    std::size_t pos_ = 0;
    std::vector<GroupState> stack_;
    GroupState state_;
    std::size_t ignored_depth_ = 0;  // groups opened beyond the depth limit, skipped whole
    bool closed_ = false;
    std::map<int, int> charsets_;  // font number -> \fcharset
    int default_font_ = 0;
    int fallback_left_ = 0;
    char32_t high_surrogate_ = 0;
    RichText out_;
    Paragraph paragraph_;
};

}  // namespace

bool is_rtf(std::string_view bytes) { return bytes.substr(0, kRtfStart.size()) == kRtfStart; }

std::optional<RichText> read_rtf(std::string_view bytes) {
    if (!is_rtf(bytes)) {
        return std::nullopt;
    }
    return RtfParser(bytes).run();
}

std::optional<RichText> read_plain_text(std::string_view cp1251) {
    if (cp1251.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    // One paragraph a line: CR LF, a bare CR and a bare LF each end a line; a
    // line break at the very end starts no paragraph.
    RichText out;
    std::size_t start = 0;
    while (start < cp1251.size()) {
        const std::size_t end = std::min(cp1251.find_first_of("\r\n", start), cp1251.size());
        Paragraph p;
        if (end > start) {
            p.runs.push_back(TextRun{cp1251_to_utf8(cp1251.substr(start, end - start)), false, false, false, 0});
        }
        out.push_back(std::move(p));
        start = end + (cp1251.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return out;
}

std::optional<RichText> read_rich_text(std::string_view bytes) {
    return is_rtf(bytes) ? read_rtf(bytes) : read_plain_text(bytes);
}

}  // namespace tarilon
