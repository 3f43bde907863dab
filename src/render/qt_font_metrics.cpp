#include "render/qt_font_metrics.h"

#include <QFontInfo>
#include <QStringList>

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

struct QtFontMetrics::Entry {
    FontSpec key;  // size_pt unused: every size scales from the reference
    QFont font;
    QFontMetricsF metrics;
    explicit Entry(const FontSpec& wanted) : key(wanted), font(reference_font(wanted)), metrics(font) {}
};

QtFontMetrics::QtFontMetrics() = default;
QtFontMetrics::~QtFontMetrics() = default;

const QtFontMetrics::Entry& QtFontMetrics::entry(const FontSpec& font) const {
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
    if (text.empty()) {
        return 0.0;
    }
    return to_mm(entry(font).metrics.horizontalAdvance(to_qstring(text)), font);
}

double QtFontMetrics::line_height_mm(const FontSpec& font) const {
    const QFontMetricsF& m = entry(font).metrics;
    return to_mm(m.ascent() + m.descent(), font);
}

double QtFontMetrics::ascent_mm(const FontSpec& font) const { return to_mm(entry(font).metrics.ascent(), font); }

QString QtFontMetrics::resolved_family(const FontSpec& font) const { return QFontInfo(entry(font).font).family(); }

}  // namespace tarilon
