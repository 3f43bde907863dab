#include "cli/organisation_option.h"

#include "core/error.h"
#include "qtbridge/qt_text.h"
#include "text/cp1251.h"

namespace tarilon::cli {

void add_org_option(QCommandLineParser& parser) {
    parser.addOption(QCommandLineOption("org", "The organisation (default: the first).", "NAME"));
}

Error no_such_organisation(const std::string& name) {
    return Error(utf8_to_cp1251("Организации «") + name + utf8_to_cp1251("» нет"));
}

Organisation chosen_organisation(const QCommandLineParser& parser, const Context& context) {
    const OrganisationStore store(context.program_dir);
    if (!parser.isSet("org")) {
        return store.list().front();
    }
    const std::string name = from_qstring(parser.value("org"));
    std::optional<Organisation> org = store.find_name(name);
    if (!org) {
        throw no_such_organisation(name);
    }
    return std::move(*org);
}

}  // namespace tarilon::cli
