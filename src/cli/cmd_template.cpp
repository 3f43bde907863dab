// tarilon-cli template: the form's items as built, one tab-separated line each, in drawing order.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/command.h"
#include "document/doc_template.h"
#include "text/cp1251.h"

namespace tarilon::cli {
namespace {

// Millimetres with two decimals, rounded as decimal text is (48.775 gives 48.78).
std::string mm(double value) {
    const long long hundredths = std::llround(value * 100.0);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%lld.%02lld", hundredths < 0 ? "-" : "", std::llabs(hundredths) / 100,
                  std::llabs(hundredths) % 100);
    return buffer;
}

std::string number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

const char* kind_name(ItemKind kind) {
    switch (kind) {
        case ItemKind::Label:
            return "label";
        case ItemKind::Memo:
            return "memo";
        case ItemKind::Shape:
            break;
    }
    return "shape";
}

const char* alignment_name(Alignment alignment) {
    switch (alignment) {
        case Alignment::Left:
            return "left";
        case Alignment::Right:
            return "right";
        case Alignment::Center:
            break;
    }
    return "center";
}

const char* shape_name(ShapeKind shape) {
    switch (shape) {
        case ShapeKind::Rectangle:
            return "rectangle";
        case ShapeKind::HorLine:
            return "hline";
        case ShapeKind::VertLine:
            break;
    }
    return "vline";
}

std::string style_letters(const FontSpec& font) {
    std::string letters;
    letters += font.bold ? "b" : "";
    letters += font.italic ? "i" : "";
    letters += font.underline ? "u" : "";
    return letters.empty() ? "-" : letters;
}

// A memo's lines joined by the two characters backslash and n.
std::string text_of(const DocItem& item) {
    if (item.kind() == ItemKind::Label) {
        return item.caption();
    }
    std::string text;
    for (std::size_t i = 0; i < item.lines().size(); ++i) {
        text += i == 0 ? "" : "\\n";
        text += item.lines()[i];
    }
    return text;
}

std::string item_line(const DocItem& item) {
    std::string line = std::to_string(item.order()) + '\t' + item.name() + '\t' + kind_name(item.kind());
    for (const double length : {item.left(), item.top(), item.width(), item.height()}) {
        line += '\t' + mm(length);
    }
    if (item.is_text()) {
        line += '\t' + number(item.font().size_pt) + '\t' + style_letters(item.font()) + '\t' +
                alignment_name(item.alignment()) + '\t' + (item.auto_size() ? '1' : '0') + '\t' +
                (item.transparent() ? '0' : '1') + '\t' + cp1251_to_utf8(text_of(item));
    } else {
        line += std::string("\t") + shape_name(item.shape()) + '\t' + std::to_string(item.pen()) + '\t' +
                (item.brush() == Fill::Black ? "black" : "white");
    }
    return line + '\n';
}

void add_template_options(OptionParser& parser) {
    parser.addOption(QCommandLineOption(QStringLiteral("form"), QString(), QStringLiteral("FORM")));
}

void run_template(const QCommandLineParser& parser, Context& context) {
    (void)positional(parser, 0);
    const DocTemplate doc(form_of(parser, context));
    for (const DocItem& item : doc.items()) {
        context.out += item_line(item);
    }
}

}  // namespace

const Command kTemplateCommand{"template",
                               "template [--form old|2014]",
                               "элементы шаблона по одному в строке, поля через табуляцию,\n"
                               "в порядке рисования; --form: прежняя форма или форма 2014 года\n"
                               "(по умолчанию: выбранная в настройках папки)",
                               false,
                               add_template_options,
                               run_template};

}  // namespace tarilon::cli
