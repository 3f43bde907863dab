// tarilon-cli words and money: the amount text routines from the command line.
#include "cli/command.h"
#include "qtbridge/qt_text.h"
#include "text/amount_words.h"
#include "text/cp1251.h"
#include "text/money_format.h"

namespace tarilon::cli {
namespace {

void no_options(QCommandLineParser&) {}

void run_words(const QCommandLineParser& parser, Context& context) {
    const std::string text = from_qstring(positional(parser, 1).front());
    context.out += cp1251_to_utf8(amount_to_words(text)) + "\n";
}

void add_money_options(QCommandLineParser& parser) {
    parser.addOption(QCommandLineOption("eq", "Mark an amount without kopecks with \"=\"."));
}

void run_money(const QCommandLineParser& parser, Context& context) {
    const std::string text = from_qstring(positional(parser, 1).front());
    const std::string result =
        parser.isSet("eq") ? format_float_eq(text, context.sep) : format_float(text, context.sep);
    context.out += cp1251_to_utf8(result) + "\n";
}

}  // namespace

const Command kWordsCommand{"words", "words TEXT                 the total in words, trailing blank kept", no_options,
                            run_words};
const Command kMoneyCommand{"money", "money [--eq] TEXT          rubles-kopecks form (--eq: \"=\" after whole rubles)",
                            add_money_options, run_money};

}  // namespace tarilon::cli
