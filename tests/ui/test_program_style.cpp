// The program's style draws what Fusion draws: the menu bar's extension icon and the group boxes' frames, pixel for
// pixel, from the PNGs it reads itself, and the tab widgets' frames, without the threads Fusion's start.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QVBoxLayout>
#include <array>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "ui/look/program_style.h"
#include "widget_app_test.h"

namespace tarilon::ui {
namespace {

class ProgramStyleTest : public test::WidgetAppTest {
protected:
    static QImage argb(const QPixmap& pixmap) { return pixmap.toImage().convertToFormat(QImage::Format_ARGB32); }
    // What `draw` paints in the program's style and in Fusion's, in that order.
    std::array<QImage, 2> drawn_by_both(const std::function<QPixmap(QStyle*)>& draw) {
        return {argb(draw(&program)), argb(draw(fusion.get()))};
    }

    std::unique_ptr<QStyle> fusion{QStyleFactory::create(QStringLiteral("fusion"))};
    ProgramStyle program{QStringLiteral("fusion")};
};

TEST_F(ProgramStyleTest, TheExtensionIconIsFusionsInEverySizeModeAndDirection) {
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        QStyleOption option;
        option.direction = direction;
        const QIcon ours = program.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &option);
        const QIcon theirs = fusion->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &option);
        ASSERT_FALSE(ours.isNull());
        EXPECT_EQ(ours.availableSizes(), theirs.availableSizes());
        for (const int size : {8, 10, 16, 20, 32, 64}) {
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
                EXPECT_EQ(argb(ours.pixmap(size, mode)), argb(theirs.pixmap(size, mode)))
                    << "size " << size << " mode " << mode << " direction " << direction;
            }
        }
    }
    // Other icons are the style's own.
    EXPECT_EQ(argb(program.standardIcon(QStyle::SP_ToolBarVerticalExtensionButton).pixmap(16)),
              argb(fusion->standardIcon(QStyle::SP_ToolBarVerticalExtensionButton).pixmap(16)));
}

TEST_F(ProgramStyleTest, GroupBoxesAreFramedAsFusionFramesThem) {
    struct Case {
        const char* title;
        bool checkable;
        QSize size;
    };
    for (const Case& c : {Case{"Сумма", false, QSize(220, 90)}, Case{"", false, QSize(180, 60)},
                          Case{"Источник", true, QSize(160, 120)}, Case{"", true, QSize(40, 30)},
                          Case{"", false, QSize(613, 145)}, Case{"Сумма", false, QSize(300, 500)}}) {
        const auto drawn = drawn_by_both([&c](QStyle* style) {
            QGroupBox box(QString::fromUtf8(c.title));
            box.setCheckable(c.checkable);
            box.setStyle(style);
            auto* layout = new QVBoxLayout(&box);
            auto* label = new QLabel(QStringLiteral("1234-56"));
            label->setStyle(style);
            layout->addWidget(label);
            box.resize(c.size);
            return box.grab();
        });
        EXPECT_FALSE(drawn[0].isNull());
        EXPECT_EQ(drawn[0], drawn[1]) << "title \"" << c.title << "\" checkable " << c.checkable;
    }
}

// A tab widget as tall as the main window's and taller: the frame drawn in
// bands is Fusion's, pixel for pixel, on either tab and with the picture
// shifted as a parent's painting shifts it.
TEST_F(ProgramStyleTest, TabWidgetsAreFramedAsFusionFramesThem) {
    for (const QSize size :
         {QSize(120, 40), QSize(200, 64), QSize(200, 65), QSize(300, 129), QSize(629, 250), QSize(400, 1000)}) {
        for (const int current : {0, 1}) {
            const auto drawn = drawn_by_both([size, current](QStyle* style) {
                QWidget parent;
                parent.setStyle(style);
                parent.resize(size + QSize(7, 5));
                auto* tabs = new QTabWidget(&parent);
                tabs->setStyle(style);
                tabs->addTab(new QLabel(QStringLiteral("1234-56")), QString::fromUtf8("Бюджет"));
                tabs->addTab(new QLabel(QStringLiteral("7")), QString::fromUtf8("Внебюджет"));
                tabs->setCurrentIndex(current);
                tabs->setGeometry(QRect(QPoint(3, 2), size));
                return parent.grab();
            });
            EXPECT_FALSE(drawn[0].isNull());
            EXPECT_EQ(drawn[0], drawn[1]) << size.width() << "x" << size.height() << " tab " << current;
        }
    }
}

#if defined(__linux__)
// The threads of this process.
int thread_count() {
    return static_cast<int>(
        std::distance(std::filesystem::directory_iterator("/proc/self/task"), std::filesystem::directory_iterator()));
}

// Fusion's frames of a tall tab widget and of a tall group box start Qt's
// painting threads at their first paint; the program's draw the same frames
// without them.
TEST_F(ProgramStyleTest, TallFramesAreDrawnWithoutStartingThreads) {
    if (QThread::idealThreadCount() < 2) {
        GTEST_SKIP() << "one processor: Qt paints without threads anyway";
    }
    const auto tab_widget = [] {
        auto* tabs = new QTabWidget;
        tabs->addTab(new QLabel(QStringLiteral("1234-56")), QString::fromUtf8("Бюджет"));
        return static_cast<QWidget*>(tabs);
    };
    const auto group_box = [] {
        auto* box = new QGroupBox;
        (new QVBoxLayout(box))->addWidget(new QLabel(QStringLiteral("1234-56")));
        return static_cast<QWidget*>(box);
    };
    const auto threads_started = [](const std::function<QWidget*()>& make, QStyle& style) {
        std::unique_ptr<QWidget> widget(make());
        widget->setStyle(&style);
        widget->resize(629, 250);
        const int before = thread_count();
        // Shown, so that the widget lays out what it holds, and painted
        // through a clip, as a window's backing store is.
        widget->show();
        QImage image(629, 250, QImage::Format_ARGB32_Premultiplied);
        widget->render(&image, QPoint(), QRegion(0, 0, 300, 250) + QRegion(0, 0, 629, 100));
        return thread_count() - before;
    };
    std::vector<std::pair<const char*, std::function<QWidget*()>>> cases = {{"tab widget", tab_widget},
                                                                            {"group box", group_box}};
    // The program's first: Qt's threads, once started, serve every later paint.
    for (const auto& [name, make] : cases) {
        EXPECT_EQ(threads_started(make, program), 0) << name;
    }
    int fusions = 0;
    for (const auto& [name, make] : cases) {
        fusions += threads_started(make, *fusion);
    }
    EXPECT_GT(fusions, 0) << "Fusion's own frames start no thread either";
}
#endif

TEST_F(ProgramStyleTest, AnotherStyleIsLeftAsItIs) {
    ProgramStyle windows(QStringLiteral("windows"));
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("windows")));
    EXPECT_EQ(windows.baseStyle()->name(), plain->name());
    EXPECT_EQ(argb(windows.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).pixmap(16)),
              argb(plain->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).pixmap(16)));
}

TEST_F(ProgramStyleTest, ReadPngReadsOnlyPngFiles) {
    EXPECT_EQ(read_png(QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png")).size(),
              QPixmap(QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png")).size());
    QTemporaryDir dir;
    const QString gif = dir.filePath(QStringLiteral("picture.png"));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(gif, "BMP"));  // a BMP picture under a PNG name
    EXPECT_TRUE(read_png(gif).isNull());
    EXPECT_TRUE(read_png(dir.filePath(QStringLiteral("missing.png"))).isNull());
}

}  // namespace
}  // namespace tarilon::ui
