// tarilon-cli words and money: the amount text routines from the command line.
#include "cli/command.h"
#include "qtbridge/qt_text.h"
#include "text/amount_words.h"
#include "text/cp1251.h"
#include "text/money_format.h"
#include "text/number_format.h"

namespace tarilon::cli {
namespace {

void run_words(const QCommandLineParser& parser, Context& context) {
    // The words the tab writes for a total of that text: none for no total.
    const std::string text = amount_from_qstring(positional(parser, 1).front());
    const std::string words =
        text.empty() ? std::string() : amount_to_words(parse_amount(text, context.sep, amount_name()));
    context.out += cp1251_to_utf8(words) + "\n";
}

void add_money_options(OptionParser& parser) { parser.addOption(QCommandLineOption("eq", QString())); }

void run_money(const QCommandLineParser& parser, Context& context) {
    const std::string text = amount_from_qstring(positional(parser, 1).front());
    const Kopecks amount = parse_amount(text, context.sep, amount_name());
    const std::string result = parser.isSet("eq") ? format_float_f_eq(amount) : format_float_f(amount);
    context.out += cp1251_to_utf8(result) + "\n";
}

}  // namespace

const Command kWordsCommand{"words", "words СУММА", "сумма прописью, пробел в конце сохранён",
                            false,   no_options,    run_words};
const Command kMoneyCommand{"money", "money [--eq] СУММА", "сумма в виде рубли-копейки (--eq: «=» после целых рублей)",
                            false,   add_money_options,    run_money};

}  // namespace tarilon::cli
