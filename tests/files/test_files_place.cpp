// Where the program's files live: beside a program in a writable folder, in
// the user's data folder for an installed or read-only one, filled on the first start.
#include <gtest/gtest.h>

#include "core/error.h"
#include "files/files_place.h"
#include "scratch_fs.h"
#include "text/messages.h"

namespace tarilon {
namespace {

using test::file_bytes;
using test::put_file;
namespace fs = std::filesystem;

const char* const kLists[] = {"istvzn_b.txt", "codes_b.txt", "istvzn_vb.txt", "codes_vb.txt"};

class FilesPlaceTest : public ::testing::Test {
protected:
    fs::path user_data() const { return scratch.path() / "home" / ".local" / "share" / "tarilon"; }

    // prefix/bin for the programs, prefix/share/tarilon for the guide and the example lists.
    fs::path make_installed_layout(const fs::path& prefix) const {
        fs::create_directories(prefix / "bin");
        fs::create_directories(prefix / "share" / "tarilon");
        for (const char* name : kLists) {
            put_file(prefix / "share" / "tarilon" / name, std::string("installed ") + name + "\r\n");
        }
        put_file(prefix / "share" / "tarilon" / "help.rtf", "{\\rtf1 installed}");
        return prefix / "bin";
    }

    test::ScratchDir scratch;
};

TEST_F(FilesPlaceTest, AWritableProgramFolderKeepsTheFilesBesideTheProgram) {
    const fs::path program = scratch.path() / "usb";
    fs::create_directories(program);
    const FilesPlace place = choose_files_place(program, user_data());
    EXPECT_TRUE(place.beside_program);
    EXPECT_EQ(place.dir, program);
    prepare_files_place(place);
    EXPECT_FALSE(fs::exists(user_data()));
    EXPECT_TRUE(fs::is_empty(program));  // the write probe leaves nothing behind
    EXPECT_EQ(guide_dir(place), program);
}

// Also where root may write into bin: an installed program never fills its own folder.
TEST_F(FilesPlaceTest, AnInstalledProgramUsesTheUserDataFolderFilledFromShare) {
    const fs::path bin = make_installed_layout(scratch.path() / "usr");
    const FilesPlace place = choose_files_place(bin, user_data());
    EXPECT_FALSE(place.beside_program);
    EXPECT_EQ(place.dir, user_data());
    EXPECT_EQ(place.examples_dir, scratch.path() / "usr" / "share" / "tarilon");

    prepare_files_place(place);
    for (const char* name : kLists) {
        EXPECT_EQ(file_bytes(user_data() / name), std::string("installed ") + name + "\r\n") << name;
    }
    EXPECT_FALSE(fs::exists(user_data() / "settings.ini"));  // made by the first read, as beside the program

    // The user's own files are never replaced; a file removed comes back.
    put_file(user_data() / "istvzn_b.txt", "mine\r\n");
    fs::remove(user_data() / "codes_b.txt");
    prepare_files_place(place);
    EXPECT_EQ(file_bytes(user_data() / "istvzn_b.txt"), "mine\r\n");
    EXPECT_EQ(file_bytes(user_data() / "codes_b.txt"), "installed codes_b.txt\r\n");
}

// The guide is the installation's, so an upgrade's guide is the one shown: a
// copy an older version left in the user's folder is passed over, and a
// user's folder is used only where the installation has no guide.
TEST_F(FilesPlaceTest, TheGuideIsReadWhereItIsInstalled) {
    const fs::path bin = make_installed_layout(scratch.path() / "usr");
    const FilesPlace place = choose_files_place(bin, user_data());
    fs::create_directories(user_data());
    put_file(user_data() / "help.rtf", "{\\rtf1 left by an older version}");
    prepare_files_place(place);
    EXPECT_EQ(guide_dir(place), scratch.path() / "usr" / "share" / "tarilon");
    EXPECT_EQ(file_bytes(user_data() / "help.rtf"), "{\\rtf1 left by an older version}");  // not the user's to lose

    put_file(scratch.path() / "usr" / "share" / "tarilon" / "help.rtf", "{\\rtf1 upgraded}");
    EXPECT_EQ(file_bytes(guide_dir(place) / "help.rtf"), "{\\rtf1 upgraded}");

    const FilesPlace without_guide{user_data(), scratch.path() / "elsewhere", false};
    EXPECT_EQ(guide_dir(without_guide), user_data());
}

// A folder of the program that refuses writes, without an installation beside
// it: the user's data folder, filled from the program's own folder.
TEST_F(FilesPlaceTest, AReadOnlyProgramFolderUsesTheUserDataFolderFilledFromIt) {
    const fs::path program =
        test::make_read_only_dir(scratch, {{"istvzn_b.txt", "ro list\r\n"}, {"help.rtf", "{\\rtf1 ro}"}});
    if (program.empty()) {
        GTEST_SKIP() << "no read-only directory can be made here";
    }
    ASSERT_FALSE(directory_writable(program));
    const FilesPlace place = choose_files_place(program, user_data());
    EXPECT_FALSE(place.beside_program);
    EXPECT_EQ(place.examples_dir, program);
    prepare_files_place(place);
    EXPECT_EQ(file_bytes(user_data() / "istvzn_b.txt"), "ro list\r\n");
    EXPECT_FALSE(fs::exists(user_data() / "help.rtf"));
    EXPECT_EQ(guide_dir(place), program);
    EXPECT_FALSE(fs::exists(user_data() / "codes_b.txt"));  // not there to copy: reported when read
}

TEST_F(FilesPlaceTest, AUserDataFolderThatCannotBeMadeIsTheCreateError) {
    const fs::path bin = make_installed_layout(scratch.path() / "usr");
    put_file(scratch.path() / "home", "a file where the home folder should be");
    const FilesPlace place = choose_files_place(bin, user_data());
    try {
        prepare_files_place(place);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), message(Msg::FilesFolderNotMade, {user_data().string()}));
    }
}

// A data folder that takes no new file (a read-only share, a full disk) and
// lacks an example: copying is best effort, so the commands that need none of
// the missing files still run.
TEST_F(FilesPlaceTest, AnExampleThatCannotBeCopiedIsLeftOut) {
    const fs::path bin = make_installed_layout(scratch.path() / "usr");
    test::ScratchDir data_scratch;
    const fs::path data = test::make_read_only_dir(data_scratch, {{"istvzn_b.txt", "mine\r\n"}});
    if (data.empty()) {
        GTEST_SKIP() << "no read-only directory can be made here";
    }
    const FilesPlace place = choose_files_place(bin, data);
    EXPECT_NO_THROW(prepare_files_place(place));
    EXPECT_EQ(test::dir_listing(data), (std::set<std::string>{"istvzn_b.txt"}));
    EXPECT_EQ(file_bytes(data / "istvzn_b.txt"), "mine\r\n");
}

TEST(DirectoryWritable, SaysNoForAMissingFolderAndAFile) {
    test::ScratchDir scratch;
    EXPECT_TRUE(directory_writable(scratch.path()));
    EXPECT_FALSE(directory_writable(scratch.path() / "missing"));
    put_file(scratch.path() / "file", "x");
    EXPECT_FALSE(directory_writable(scratch.path() / "file"));
}

}  // namespace
}  // namespace tarilon
