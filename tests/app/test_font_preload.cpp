#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#ifdef __linux__
#include <sys/resource.h>
#endif

#include "app/font_preload.h"
#include "ui/look/form_font.h"

namespace tarilon::ui {
namespace {

// Each case runs in a program of its own started afresh (the thread-safe
// death-test style runs the test binary again), so that nothing has read the
// font configuration before the preload, as at the program's start.
class FontPreloadTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// The program's start: the preload begun, the application made meanwhile.
// Returns the exit status for the case: 0 when the forms' font is found.
int start_and_report_form_font(bool wait) {
    int argc = 1;
    char name[] = "tarilon_ui_tests";
    char* argv[] = {name, nullptr};
    FontPreload fonts;
    QApplication app(argc, argv);
    if (wait) {
        fonts.wait();
        fonts.wait();  // a second wait returns at once
    }
    use_form_font();
    const QString family = QFontInfo(form_font()).family();
    std::fprintf(stderr, "form font: %s\n", family.toUtf8().constData());
    return family == QStringLiteral("Liberation Sans") ? 0 : 3;
}

TEST_F(FontPreloadTest, TheFormsFontIsFoundWhenTheApplicationIsMadeWhileTheConfigurationIsRead) {
    EXPECT_EXIT(std::exit(start_and_report_form_font(true)), ::testing::ExitedWithCode(0),
                "form font: Liberation Sans");
}

TEST_F(FontPreloadTest, WithoutWaitingTheFontsAreFoundAndTheProgramEndsNormally) {
    // No wait, as where the start gives up early: the font database may ask
    // fontconfig while the worker reads, and the preload's end waits for the
    // worker instead of terminating the program.
    EXPECT_EXIT(std::exit(start_and_report_form_font(false)), ::testing::ExitedWithCode(0),
                "form font: Liberation Sans");
}

#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__)
// The address space the process has mapped, in bytes (Linux).
rlim_t mapped_bytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmSize:", 0) == 0) {
            return static_cast<rlim_t>(std::stoull(line.substr(7))) * 1024;
        }
    }
    return 0;
}

// Starts the preload with no room left for a thread's stack; exits 0 once it
// returned, 4 when the limit cannot be set.
[[noreturn]] void preload_without_room_for_a_thread() {
    rlimit limit{};
    limit.rlim_cur = mapped_bytes() + 1024 * 1024;
    limit.rlim_max = RLIM_INFINITY;
    if (limit.rlim_cur == 1024 * 1024 || setrlimit(RLIMIT_AS, &limit) != 0) {
        std::exit(4);
    }
    FontPreload fonts;
    fonts.wait();
    std::fprintf(stderr, "started\n");
    std::exit(0);
}

TEST_F(FontPreloadTest, WhereNoThreadCanBeStartedTheProgramStillStarts) {
    // The preload starts nothing; the program goes on, and its fonts are read
    // where Qt needs them.
    EXPECT_EXIT(preload_without_room_for_a_thread(), ::testing::ExitedWithCode(0), "started");
}
#endif

}  // namespace
}  // namespace tarilon::ui
