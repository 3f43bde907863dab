// The option --org NAME of the commands that work on one organisation's requisites or slips.
#pragma once

#include <QCommandLineParser>
#include <QString>

#include "cli/command.h"
#include "settings/organisations.h"

namespace tarilon::cli {

void add_org_option(OptionParser& parser);

// The organisation of a name typed on the command line (ignoring case and the
// blanks around it), or Error(Msg::NoSuchOrganisation) with the name as typed.
Organisation organisation_named(const OrganisationStore& store, const QString& name);

// The organisation --org names, the first without the option.
Organisation chosen_organisation(const QCommandLineParser& parser, const Context& context);

}  // namespace tarilon::cli
