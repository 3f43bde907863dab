#include "cli/organisation_option.h"

#include "core/error.h"
#include "qtbridge/qt_text.h"
#include "text/messages.h"

namespace tarilon::cli {

void add_org_option(OptionParser& parser) { parser.addOption(QCommandLineOption("org", QString(), "NAME")); }

Organisation organisation_named(const OrganisationStore& store, const QString& name) {
    const std::string cp1251 = from_qstring(name);
    std::optional<Organisation> org = store.find_name(cp1251);
    if (!org) {
        throw Error(message(Msg::NoSuchOrganisation, {cp1251}));
    }
    return std::move(*org);
}

Organisation chosen_organisation(const QCommandLineParser& parser, const Context& context) {
    const OrganisationStore store(context.program_dir);
    return parser.isSet("org") ? organisation_named(store, parser.value("org")) : store.list().front();
}

}  // namespace tarilon::cli
