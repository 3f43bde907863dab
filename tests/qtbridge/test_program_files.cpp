// The user's data folder of the program follows the environment only where it names a full path.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "core/error.h"
#include "qtbridge/program_files.h"
#include "support.h"

namespace tarilon {
namespace {

#if !defined(_WIN32)

// Sets or removes a variable for one test, and puts it back afterwards.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedVariable() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

struct DataFolderCase {
    const char* home;      // nullptr: not set
    const char* xdg_data;  // nullptr: not set
    const char* folder;    // the folder, or nullptr for an error
    const char* message;   // the error's message (UTF-8)
};

class UserDataFolder : public ::testing::TestWithParam<DataFolderCase> {};

TEST_P(UserDataFolder, IsAFullPathOrAnErrorNamingTheVariable) {
    const DataFolderCase& c = GetParam();
    const ScopedVariable home("HOME", c.home);
    const ScopedVariable xdg("XDG_DATA_HOME", c.xdg_data);
    if (c.folder != nullptr) {
        EXPECT_EQ(user_data_dir(), std::filesystem::path(c.folder));
    } else {
        EXPECT_EQ(test::u(test::message_of([] { (void)user_data_dir(); })), c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Environment, UserDataFolder,
    ::testing::Values(
        DataFolderCase{"/home/anna", nullptr, "/home/anna/.local/share/tarilon", nullptr},
        DataFolderCase{"/home/anna", "", "/home/anna/.local/share/tarilon", nullptr},  // empty: not set
        DataFolderCase{"/home/anna", "/data/anna", "/data/anna/tarilon", nullptr},
        DataFolderCase{nullptr, "/data/anna", "/data/anna/tarilon", nullptr},
        DataFolderCase{nullptr, nullptr, nullptr,
                       "Переменная окружения HOME не задана: папку файлов программы не найти"},
        DataFolderCase{"", nullptr, nullptr, "Переменная окружения HOME не задана: папку файлов программы не найти"},
        DataFolderCase{"anna", nullptr, nullptr,
                       "Переменная окружения HOME («anna») — не полный путь: папку файлов программы не найти"},
        DataFolderCase{
            "/home/anna", "data", nullptr,
            "Переменная окружения XDG_DATA_HOME («data») — не полный путь: папку файлов программы не найти"}));

#endif

}  // namespace
}  // namespace tarilon
