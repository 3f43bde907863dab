// tarilon-cli render: the page to PDF or PNG from the real binary, without a display, and its errors.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "cli_process.h"
#include "support.h"

namespace tarilon {
namespace {

using test::run_tarilon_cli;

// Runs tarilon-cli render and examines the files it leaves: the PDF by its bytes, the PNG by
// loading it again. Every test of the fixture works in its own temporary folder, deleted with the
// fixture, so a test can also assert that nothing was written. Most tests go through
// run_tarilon_cli; those that need a changed environment or a memory limit start a QProcess
// themselves.
class CliRender : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running with an unusable folder.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString path(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

TEST_F(CliRender, WritesAVectorPdfOfThePage) {
    const auto result = run_tarilon_cli({"render", "--out", path("page.pdf")});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    QFile file(path("page.pdf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.contains("/FontFile2"));  // the font is embedded: the text is text
}

TEST_F(CliRender, WritesAPngAtTheAskedResolutionOr150Dpi) {
    struct Case {
        QStringList extra;
        QSize size;
        int dots_per_metre;
    };
    // The page is A4 landscape, 297 by 210 mm. At 150 dpi that is 297 / 25.4 * 150 = 1753.9,
    // rounded to 1754, by 1240. The resolution is stored per metre: 150 / 0.0254 = 5905.5, rounded
    // to 5906.
    for (const Case& c : {Case{{}, {1754, 1240}, 5906}, Case{{"--dpi", "300"}, {3508, 2480}, 11811},
                          Case{{"--dpi", "96"}, {1123, 794}, 3780}}) {
        // The capital extension must be accepted as PNG. The name is the same for each case, so
        // the second and third also replace an existing picture.
        const QString out = path("page.PNG");
        const auto result = run_tarilon_cli(QStringList{"render", "--out", out} + c.extra);
        ASSERT_EQ(result.status, 0) << result.err;
        const QImage image(out, "PNG");
        EXPECT_EQ(image.size(), c.size);
        EXPECT_EQ(image.dotsPerMeterX(), c.dots_per_metre);
        // The top right corner lies outside the slip's text and must be white, not black or left
        // unpainted.
        EXPECT_EQ(qGray(image.pixel(image.width() - 1, 0)), 255);
    }
}

// The command never shows a window, so it needs no desktop session.
TEST_F(CliRender, RunsWithoutADisplayOrAPlatformChosen) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With these three gone, Qt is told neither which platform plugin to use nor where a display
    // is; the program has to settle that itself.
    env.remove("QT_QPA_PLATFORM");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    process.setProcessEnvironment(env);
    process.start(QString::fromUtf8(TARILON_CLI_PATH), {"render", "--out", path("page.png"), "--dpi", "50"});
    ASSERT_TRUE(process.waitForFinished(60000));
    // The streamed text is evaluated only when the check fails, so on success the error stream is
    // still unread for the next line.
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(process.readAllStandardError(), QByteArray());
    // 297 / 25.4 * 50 = 584.6, rounded to 585.
    EXPECT_EQ(QImage(path("page.png")).width(), 585);
}

TEST_F(CliRender, AFileItCannotCreateIsTheSystemsError) {
    const QString out = path("missing/page.pdf");
    const auto result = run_tarilon_cli({"render", "--out", out});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(
        result.err,
        test::box(test::save_failed(out.toStdString(), Msg::ReasonNotFoundIn, path("missing").toStdString())) + "\n");
    EXPECT_EQ(result.out, "");
    // A folder already bearing the output's name fails for another reason than a missing parent,
    // and the message must tell them apart.
    QDir(dir_.path()).mkdir("taken.pdf");
    const auto taken = run_tarilon_cli({"render", "--out", path("taken.pdf")});
    EXPECT_EQ(taken.status, 1);
    EXPECT_EQ(taken.err, test::box(test::save_failed(path("taken.pdf").toStdString(), Msg::ReasonIsDirectory)) + "\n");
}

// A picture too big for the memory the process may use is the program's
// error, not an abort: the 1200 dpi grey picture takes 139 MB, beyond 150 MB
// of address space with the program's own. (AddressSanitizer cannot run under
// a memory limit.)
TEST_F(CliRender, APictureThatDoesNotFitInMemoryIsAnError) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a memory limit and AddressSanitizer do not go together";
#endif
    QProcess process;
    process.start("/bin/sh", {"-c", "ulimit -v 150000 && exec \"$0\" \"$@\"", QString::fromUtf8(TARILON_CLI_PATH),
                              "render", "--out", path("page.png"), "--dpi", "1200"});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_EQ(process.readAllStandardError().toStdString(), test::box(message(Msg::PageOutOfMemory)) + "\n");
    EXPECT_FALSE(QFile::exists(path("page.png")));
}

#if !defined(_WIN32)
// With no file left to open for Qt's event loop (ulimit -n 4) every render
// ended in an abort; it is the message, and with room enough the page.
TEST_F(CliRender, TooFewFilesToOpenIsTheMessageNotAnAbort) {
    const struct {
        const char* limit;
        int status;
    } cases[] = {{"ulimit -n 4", 1}, {"ulimit -n 64", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        QFile::remove(path("page.pdf"));
        QProcess process;
        // Only the standard three open, whatever the test inherited: the limit counts every one.
        process.start("/bin/bash", {"-c",
                                    "for fd in {3..255}; do eval \"exec $fd>&-\"; done; " +
                                        QString::fromLatin1(c.limit) + " && exec \"$0\" \"$@\"",
                                    QString::fromUtf8(TARILON_CLI_PATH), "render", "--out", path("page.pdf")});
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), c.status);
        if (c.status != 0) {
            EXPECT_EQ(process.readAllStandardError().toStdString(), test::box(message(Msg::NoFileDescriptors)) + "\n");
        }
        EXPECT_EQ(QFile::exists(path("page.pdf")), c.status == 0);
    }
}
#endif

TEST_F(CliRender, BadUseIsAUsageErrorAndWritesNothing) {
    // 1201 is just past 1200, which the memory test above uses as a valid resolution. A bad --dpi
    // is refused for a PDF as well.
    const QStringList cases[] = {
        {"render"},
        {"render", "--out", path("page.jpg")},
        {"render", "--out", path("page")},
        {"render", "--out", path("page.png"), "--dpi", "0"},
        {"render", "--out", path("page.png"), "--dpi", "abc"},
        {"render", "--out", path("page.png"), "--dpi", "1201"},
        {"render", "--out", path("page.png"), "--dpi", "9"},
        {"render", "--out", path("page.pdf"), "--dpi", "-3"},
        {"render", "--out", path("page.pdf"), "extra"},
        {"render", "--out"},
    };
    for (const QStringList& args : cases) {
        const auto result = run_tarilon_cli(args);
        EXPECT_EQ(result.status, 2) << args.join(' ').toStdString();
        // The leading newline requires the usage text to begin on a line of its own, after the
        // message.
        EXPECT_NE(result.err.find("\nИспользование: tarilon-cli render"), std::string::npos) << result.err;
    }
    // Checked once after all the cases; hidden files count too, so a leftover temporary file would
    // be noticed.
    EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(CliRenderUsage, TheUsageTextListsTheCommand) {
    const auto result = run_tarilon_cli({"--help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("render [--kind budget|offbudget] --out ФАЙЛ.pdf|ФАЙЛ.png [--dpi N]"), std::string::npos)
        << result.out;
}

}  // namespace
}  // namespace tarilon
