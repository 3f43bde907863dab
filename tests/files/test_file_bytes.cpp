// Reading whole files that are not what they should be: FIFOs, devices, sockets, and files beyond the reader's limit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <system_error>

#include "files/file_bytes.h"
#include "scratch_fs.h"
#include "support.h"

namespace tarilon {
namespace {

namespace fs = std::filesystem;
using test::message_of;
using test::put_file;
using test::ScratchDir;

constexpr std::size_t kLimit = 1000;

// Makes a UNIX socket at `path`; false when this system cannot.
bool make_socket(const fs::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (fd < 0 || path.string().size() >= sizeof address.sun_path) {
        return false;
    }
    path.string().copy(address.sun_path, sizeof address.sun_path - 1);
    const bool made = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return made;
}

// Reads the file on a thread of its own; a read that still waits after ten
// seconds is let go by a writer opening the FIFO, and reported.
std::string message_of_read_in_time(const fs::path& path) {
    auto read = std::async(std::launch::async, [&] { return message_of([&] { read_file_bytes(path, kLimit); }); });
    if (read.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
        const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) {
            ::close(writer);
        }
        read.wait();
        return "(the read waited)";
    }
    return read.get();
}

TEST(FileBytesKind, WhatIsNoRegularFileIsRefusedBeforeReadingAndNamed) {
    ScratchDir dir;
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", dir.path() / "zero");
    fs::create_symlink("/dev/null", dir.path() / "null");
    fs::create_symlink(dir.path() / "fifo", dir.path() / "link to fifo");
    std::vector<std::string> names = {"fifo", "zero", "null", "link to fifo"};
    if (make_socket(dir.path() / "socket")) {
        names.push_back("socket");
    }
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const fs::path path = dir.path() / name;
        // The name the caller gave, not the link's target.
        EXPECT_EQ(message_of_read_in_time(path), message(Msg::NotARegularFile, {path.string()}));
    }
    EXPECT_EQ(fs::status(dir.path() / "fifo").type(), fs::file_type::fifo);
}

TEST(FileBytesSize, AFileBeyondTheLimitIsRefusedAndNamed) {
    ScratchDir dir;
    const struct {
        const char* what;
        std::size_t size;
        bool refused;
    } cases[] = {
        {"empty", 0, false},
        {"at the limit", kLimit, false},
        {"one byte more", kLimit + 1, true},
        {"many times the limit", 50 * kLimit, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = dir.path() / "list.txt";
        put_file(path, std::string(c.size, 'x'));
        if (c.refused) {
            EXPECT_EQ(message_of([&] { read_file_bytes(path, kLimit); }), message(Msg::FileTooLarge, {path.string()}));
        } else {
            EXPECT_EQ(read_file_bytes(path, kLimit), std::string(c.size, 'x'));
        }
    }
}

// A file that tells no size (those of /proc) is read up to the limit and no further.
TEST(FileBytesSize, AFileThatTellsNoSizeIsCutOffAtTheLimit) {
    const fs::path maps = "/proc/self/maps";
    struct stat st {};
    if (::stat(maps.c_str(), &st) != 0 || st.st_size != 0) {
        GTEST_SKIP() << "no /proc file of unknown size here";
    }
    EXPECT_EQ(message_of([&] { read_file_bytes(maps, 16); }), message(Msg::FileTooLarge, {"/proc/self/maps"}));
    EXPECT_GT(read_file_bytes(maps, std::size_t{1} << 24).size(), 16u);
}

// A sparse file of 64 GiB: refused by its size at once, never read.
TEST(FileBytesSize, AHugeFileIsRefusedByItsSizeWithoutReadingIt) {
    ScratchDir dir;
    const fs::path path = dir.path() / "settings.ini";
    put_file(path, "");
    std::error_code ec;
    fs::resize_file(path, std::uintmax_t{64} << 30, ec);
    if (ec) {
        GTEST_SKIP() << "this file system holds no sparse file of 64 GiB: " << ec.message();
    }
    EXPECT_EQ(message_of([&] { read_file_bytes(path, kLimit); }), message(Msg::FileTooLarge, {path.string()}));
}

}  // namespace
}  // namespace tarilon
