// A page or an export never replaces a file of the program, however it is named.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/executable_dir.h"
#include "files/files_place.h"
#include "scratch_fs.h"

namespace tarilon {
namespace {

namespace fs = std::filesystem;
using test::ScratchDir;

// A files' folder with its settings, journal and an organisation's file, a
// page the user saved there earlier, and a folder of the user's beside it.
class ProgramFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(program / "org");
        fs::create_directories(own);
        test::put_file(program / "settings.ini", "bd_inn=1\r\n");
        test::put_file(program / "journal.db", "");
        test::put_file(program / "org" / "Школа.ini", "org_name=Школа\r\n");
        test::put_file(program / "old.pdf", "%PDF");
        test::put_file(own / "page.pdf", "%PDF");
    }
    ScratchDir scratch;
    const fs::path program = scratch.path() / "program";
    const fs::path own = scratch.path() / "own";
};

TEST_F(ProgramFileTest, EverySpellingAndLinkToAProgramFileIsOneAndTheUsersPagesAreNot) {
    fs::create_symlink(program / "journal.db", own / "j.png");
    fs::create_symlink(program / "settings.ini", own / "s.pdf");
    fs::create_symlink(program / "journal.db-wal", own / "w.pdf");  // not there yet: the save would make it
    fs::create_symlink(own / "page.pdf", own / "p.pdf");
    fs::create_symlink(program, own / "folder");
    fs::create_hard_link(program / "settings.ini", own / "hard.pdf");
    const struct {
        fs::path path;
        bool program_file;
    } cases[] = {
        {program / "settings.ini", true},
        {program / "." / "settings.ini", true},
        {own / ".." / "program" / "journal.db", true},
        {program / "SETTINGS.INI", true},  // a file of the folder to be: the program's kind of name
        {program / "org" / "Школа.ini", true},
        {own / "j.png", true},
        {own / "s.pdf", true},
        {own / "w.pdf", true},
        {own / "hard.pdf", true},
        {own / "folder" / "journal.db", true},
        {program / "new.pdf", false},
        {program / "old.pdf", false},
        {program / "org" / "list.csv", false},
        {own / "page.pdf", false},
        {own / "p.pdf", false},
        {own / "new.png", false},
        {own / "folder" / "new.pdf", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_program_file(program, c.path), c.program_file) << c.path;
    }
}

// The executables' folder is the program's too: this test program's own file.
TEST_F(ProgramFileTest, TheExecutablesAreProgramFiles) {
    const fs::path exe_dir = executable_dir();
    bool found = false;
    for (const fs::directory_entry& entry : fs::directory_iterator(exe_dir)) {
        if (entry.path().filename() == "tarilon_files_tests") {
            found = true;
            fs::create_symlink(entry.path(), own / "exe.pdf");
            EXPECT_TRUE(is_program_file(program, own / "exe.pdf"));
            EXPECT_TRUE(is_program_file(program, entry.path()));
        }
    }
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace tarilon
