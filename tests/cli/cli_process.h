// Runs the real tarilon-cli as a child process and collects what it printed.
#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <cstdlib>
#include <filesystem>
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

// A copy of tarilon-cli that another user can run: the build tree may lie in
// a folder only its owner can enter (a checkout in /root, or in a folder of
// mode 0700), so a test that runs the program as an ordinary user runs this
// copy, made once in a scratch folder anyone may enter.
inline QString tarilon_cli_for_anyone() {
    static const std::filesystem::path copy = [] {
        const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                          ("tarilon-cli-copy." + std::to_string(QCoreApplication::applicationPid()));
        std::filesystem::create_directories(dir);
        const std::filesystem::path exe = dir / "tarilon-cli";
        std::filesystem::copy_file(TARILON_CLI_PATH, exe, std::filesystem::copy_options::overwrite_existing);
        constexpr auto anyone = std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                std::filesystem::perms::others_exec;
        std::filesystem::permissions(dir, anyone);
        std::filesystem::permissions(exe, anyone);
        // Removed with the test program, whatever test made it.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                            ("tarilon-cli-copy." + std::to_string(QCoreApplication::applicationPid())),
                                        ec);
        });
        return exe;
    }();
    return QString::fromStdString(copy.string());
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
