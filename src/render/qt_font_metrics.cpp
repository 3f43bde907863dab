#include "render/qt_font_metrics.h"

#include <QFontInfo>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QStringList>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

#include "qtbridge/qt_text.h"

namespace tarilon {

QFont reference_font(const FontSpec& wanted) {
    QFont font;
    QStringList families{QString::fromStdString(wanted.family)};
    if (wanted.family == "Times New Roman") {
        families << QStringLiteral("Liberation Serif");
    }
    font.setFamilies(families);
    font.setPixelSize(kReferencePixelSize);
    font.setBold(wanted.bold);
    font.setItalic(wanted.italic);
    font.setUnderline(wanted.underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

namespace {

// A character's advance is kept in 64ths of a reference pixel, the font
// system's own fixed-point unit, so a sum of advances is exact and equals the
// width the font system gives the whole text.
constexpr int kAdvanceUnitsPerPixel = 64;
constexpr std::int64_t kNotMeasured = -1;
constexpr std::int64_t kShapedOnly = -2;  // measured only within its text

}  // namespace

struct QtFontMetrics::Entry {
    FontSpec key;  // size_pt unused: every size scales from the reference
    QFont font;
    QFontMetricsF metrics;
    // Per Windows-1251 byte; a glyph index is known where the advance is measured.
    std::array<std::int64_t, 256> advances{};
    std::array<quint32, 256> glyph_indexes{};
    std::optional<QRawFont> raw;  // the face the characters' glyphs are taken from, once one is wanted
    // The font system looks its face up again for every question of its metrics.
    std::optional<qreal> ascent_px, descent_px;

    explicit Entry(const FontSpec& wanted) : key(wanted), font(reference_font(wanted)), metrics(font) {
        advances.fill(kNotMeasured);
    }

    std::int64_t advance(unsigned char byte) {
        std::int64_t& known = advances[byte];
        if (known == kNotMeasured) {
            known = measure(byte);
        }
        return known;
    }

    qreal ascent() {
        if (!ascent_px) {
            ascent_px = metrics.ascent();
        }
        return *ascent_px;
    }

    qreal descent() {
        if (!descent_px) {
            descent_px = metrics.descent();
        }
        return *descent_px;
    }

    // The font's own face (not a fallback), in which every character of a
    // measured advance has its glyph.
    const QRawFont& raw_font() {
        if (!raw) {
            raw = QRawFont::fromFont(font);
        }
        return *raw;
    }

    // The glyph of a byte whose advance is measured; 0 (the face's "missing"
    // glyph, which no measured character has) until it is asked for.
    quint32 glyph_index(unsigned char byte) {
        quint32& known = glyph_indexes[byte];
        if (known == 0) {
            const char c = static_cast<char>(byte);
            const QList<quint32> indexes = raw_font().glyphIndexesForString(to_qstring(std::string_view(&c, 1)));
            known = indexes.size() == 1 ? indexes.front() : 0;
        }
        return known;
    }

private:
    // Kerning is off (the face does kern pairs, a blank before "A" or "T"
    // among them) and the face has no ligature of these characters, so a
    // character that the face itself holds and that combines with nothing has
    // the advance of its glyph wherever it stands.
    std::int64_t measure(unsigned char byte) const {
        const char c = static_cast<char>(byte);
        const QString text = to_qstring(std::string_view(&c, 1));
        if (text.size() != 1) {
            return kShapedOnly;
        }
        const QChar ch = text.front();
        switch (ch.category()) {
            case QChar::Other_Control:  // a tab's width depends on where it stands
            case QChar::Other_Format:   // a soft hyphen takes no room inside a word
            case QChar::Other_Surrogate:
            case QChar::Other_PrivateUse:
            case QChar::Other_NotAssigned:
            case QChar::Mark_NonSpacing:
            case QChar::Mark_SpacingCombining:
            case QChar::Mark_Enclosing:
            case QChar::Separator_Line:
            case QChar::Separator_Paragraph:
                return kShapedOnly;
            default:
                break;
        }
        if (!metrics.inFont(ch)) {
            return kShapedOnly;  // drawn from another face
        }
        const qreal units = metrics.horizontalAdvance(ch) * kAdvanceUnitsPerPixel;
        if (!(units >= 0) || units != std::floor(units)) {
            return kShapedOnly;
        }
        return static_cast<std::int64_t>(units);
    }
};

QtFontMetrics::QtFontMetrics() = default;
QtFontMetrics::~QtFontMetrics() = default;

QtFontMetrics::Entry& QtFontMetrics::entry(const FontSpec& font) const {
    for (const auto& e : cache_) {
        if (e->key.family == font.family && e->key.bold == font.bold && e->key.italic == font.italic &&
            e->key.underline == font.underline) {
            return *e;
        }
    }
    cache_.push_back(std::make_unique<Entry>(font));
    return *cache_.back();
}

namespace {

double to_mm(qreal reference_pixels, const FontSpec& font) {
    return reference_pixels / kReferencePixelSize * font.size_pt * kMmPerPoint;
}

}  // namespace

double QtFontMetrics::text_width_mm(std::string_view text, const FontSpec& font) const {
    Entry& e = entry(font);
    std::int64_t units = 0;
    for (const char c : text) {
        const std::int64_t advance = e.advance(static_cast<unsigned char>(c));
        if (advance == kShapedOnly) {
            return shaped_width_mm(text, font);
        }
        units += advance;
    }
    return to_mm(static_cast<qreal>(units) / kAdvanceUnitsPerPixel, font);
}

double QtFontMetrics::shaped_width_mm(std::string_view text, const FontSpec& font) const {
    if (text.empty()) {
        return 0.0;
    }
    return to_mm(entry(font).metrics.horizontalAdvance(to_qstring(text)), font);
}

double QtFontMetrics::line_height_mm(const FontSpec& font) const {
    Entry& e = entry(font);
    return to_mm(e.ascent() + e.descent(), font);
}

double QtFontMetrics::ascent_mm(const FontSpec& font) const { return to_mm(entry(font).ascent(), font); }

QString QtFontMetrics::resolved_family(const FontSpec& font) const { return QFontInfo(entry(font).font).family(); }

const QFont& QtFontMetrics::font(const FontSpec& font) const { return entry(font).font; }

bool QtFontMetrics::glyphs(std::string_view text, const FontSpec& font, QGlyphRun& run) const {
    Entry& e = entry(font);
    QList<quint32> indexes;
    QList<QPointF> positions;
    indexes.reserve(static_cast<qsizetype>(text.size()));
    positions.reserve(static_cast<qsizetype>(text.size()));
    std::int64_t units = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const std::int64_t advance = e.advance(byte);
        const quint32 glyph = advance == kShapedOnly ? 0 : e.glyph_index(byte);
        if (glyph == 0) {
            return false;
        }
        indexes.push_back(glyph);
        positions.push_back(QPointF(static_cast<qreal>(units) / kAdvanceUnitsPerPixel, 0));
        units += advance;
    }
    run = QGlyphRun();
    run.setRawFont(e.raw_font());
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    return true;
}

}  // namespace tarilon
