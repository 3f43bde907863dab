// The option --org NAME of the commands that work on one organisation's requisites or slips.
#pragma once

#include <QCommandLineParser>

#include "cli/command.h"
#include "settings/organisations.h"

namespace tarilon::cli {

void add_org_option(QCommandLineParser& parser);

// The organisation --org names (ignoring case and the blanks around it), the
// first without the option. Throws Error("Организации «NAME» нет") for a name
// of none.
Organisation chosen_organisation(const QCommandLineParser& parser, const Context& context);

// Error("Организации «NAME» нет"), NAME as typed (Windows-1251).
Error no_such_organisation(const std::string& name);

}  // namespace tarilon::cli
