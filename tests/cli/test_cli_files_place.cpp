// tarilon-cli finds its files as the window program does: beside it where its
// folder is writable, else in the user's data folder, filled on the first
// start; --dir overrides. Run as an ordinary user with an empty home.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "cli_process.h"
#include "other_user.h"
#include "scratch_fs.h"
#include "support.h"

namespace tarilon {
namespace {

namespace fs = std::filesystem;
using test::file_bytes;
using test::put_file;

const char* const kExamples[] = {"istvzn_b.txt", "codes_b.txt", "istvzn_vb.txt", "codes_vb.txt", "help.rtf"};

class CliFilesPlace : public ::testing::Test {
protected:
    void SetUp() override {
        const std::optional<test::OrdinaryUser> user = test::ordinary_user();
        if (!user) {
            GTEST_SKIP() << "no ordinary user to run as";
        }
        uid_ = user->uid;
        gid_ = user->gid;
        // The user must reach into the scratch folder, not write in it.
        fs::permissions(scratch.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                            fs::perms::others_read | fs::perms::others_exec);
        home_ = scratch.path() / "home";
        fs::create_directory(home_);
        ASSERT_EQ(::chown(home_.c_str(), uid_, gid_), 0);
    }

    // A folder the user may not write in (root's, or without write permission).
    fs::path read_only_folder(const fs::path& dir) const {
        fs::create_directories(dir);
        if (::geteuid() != 0) {
            fs::permissions(dir, fs::perms::owner_write, fs::perm_options::remove);
        }
        return dir;
    }

    // tarilon-cli copied into `dir`.
    fs::path install_cli(const fs::path& dir) const {
        const fs::path exe = dir / "tarilon-cli";
        fs::copy_file(TARILON_CLI_PATH, exe);
        fs::permissions(exe, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
        return exe;
    }

    // Runs the copy as the user, with HOME the empty home and no XDG folders.
    test::CliResult run_as_user(const fs::path& exe, const QStringList& args) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
            env.remove(name);
        }
        env.insert("HOME", QString::fromStdString(home_.string()));
        env.insert("LC_ALL", "C.UTF-8");
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(QString::fromStdString(home_.string()));
        QStringList command;
        if (::geteuid() == 0) {
            command << QString("--reuid=%1").arg(uid_) << QString("--regid=%1").arg(gid_) << "--clear-groups"
                    << "--" << QString::fromStdString(exe.string());
            process.start("setpriv", command + args);
        } else {
            process.start(QString::fromStdString(exe.string()), args);
        }
        return test::finish(process);
    }

    fs::path user_data() const { return home_ / ".local" / "share" / "tarilon"; }

    test::ScratchDir scratch;
    fs::path home_;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
};

TEST_F(CliFilesPlace, InstalledSystemWideTheFilesAreTheUsersAndTheFirstStartCopiesTheExamples) {
    const fs::path prefix = scratch.path() / "usr";
    const fs::path share = prefix / "share" / "tarilon";
    fs::create_directories(share);
    for (const char* name : kExamples) {
        put_file(share / name, std::string("example ") + name + "\r\n");
    }
    const fs::path exe = install_cli(read_only_folder(prefix / "bin"));
    read_only_folder(share);

    const auto set = run_as_user(exe, {"settings", "set", "bd_inn", "1"});
    ASSERT_EQ(set.status, 0) << set.err;
    const auto get = run_as_user(exe, {"settings", "get", "bd_inn"});
    EXPECT_EQ(get.status, 0) << get.err;
    EXPECT_EQ(get.out, "1\n");
    EXPECT_EQ(file_bytes(user_data() / "settings.ini"), "bd_inn=1\r\n");
    for (const char* name : kExamples) {
        EXPECT_EQ(file_bytes(user_data() / name), std::string("example ") + name + "\r\n") << name;
    }
    EXPECT_FALSE(fs::exists(prefix / "bin" / "settings.ini"));

    // --dir still names the folder.
    const fs::path own = home_ / "own";
    fs::create_directory(own);
    ASSERT_EQ(::chown(own.c_str(), uid_, gid_), 0);
    const auto other =
        run_as_user(exe, {"settings", "set", "bd_inn", "2", "--dir", QString::fromStdString(own.string())});
    EXPECT_EQ(other.status, 0) << other.err;
    EXPECT_EQ(file_bytes(own / "settings.ini"), "bd_inn=2\r\n");
    EXPECT_EQ(file_bytes(user_data() / "settings.ini"), "bd_inn=1\r\n");
}

TEST_F(CliFilesPlace, InAFolderOfTheUsersOwnTheFilesStayBesideTheProgram) {
    const fs::path stick = scratch.path() / "stick";
    fs::create_directory(stick);
    ASSERT_EQ(::chown(stick.c_str(), uid_, gid_), 0);
    const fs::path exe = install_cli(stick);
    const auto set = run_as_user(exe, {"settings", "set", "bd_inn", "7"});
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(file_bytes(stick / "settings.ini"), "bd_inn=7\r\n");
    EXPECT_FALSE(fs::exists(user_data()));
}

TEST_F(CliFilesPlace, VersionAndHelpAreTheParsersOwn) {
    const auto version = test::run_tarilon_cli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "tarilon-cli " TARILON_VERSION "\n");
    const auto help = test::run_tarilon_cli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("-v, --version"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("-h, --help"), std::string::npos) << help.out;
    const auto wrong = test::run_tarilon_cli({"--frobnicate"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.find("unknown option '--frobnicate'"), std::string::npos) << wrong.err;
}

}  // namespace
}  // namespace tarilon
