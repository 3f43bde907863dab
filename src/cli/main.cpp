// tarilon-cli: the program's work from a script.
#include <QCoreApplication>
#include <cstdio>

#include "cli/command.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    std::string out;
    std::string err;
    const int status = tarilon::cli::run_cli(QCoreApplication::arguments(), out, err);
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fwrite(err.data(), 1, err.size(), stderr);
    return status;
}
