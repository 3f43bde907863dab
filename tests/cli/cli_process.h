// Runs the real tarilon-cli as a child process and collects what it printed.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <string>

namespace tarilon::test {

struct CliResult {
    int status = -1;
    std::string out;  // UTF-8
    std::string err;
};

// Waits for a started tarilon-cli and collects its exit status and output.
inline CliResult finish(QProcess& process) {
    process.waitForFinished(60000);
    CliResult result;
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput().toStdString();
    result.err = process.readAllStandardError().toStdString();
    return result;
}

inline CliResult run_tarilon_cli(const QStringList& args, const QString& locale = "C.UTF-8") {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", locale);
    process.setProcessEnvironment(env);
    process.start(QString::fromUtf8(TARILON_CLI_PATH), args);
    return finish(process);
}

}  // namespace tarilon::test
