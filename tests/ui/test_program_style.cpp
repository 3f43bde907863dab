// The program's style draws what Fusion draws: the menu bar's extension icon and the group boxes' frames, pixel for
// pixel, from the PNGs it reads itself.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <memory>

#include "ui/program_style.h"
#include "widget_app_test.h"

namespace tarilon::ui {
namespace {

class ProgramStyleTest : public test::WidgetAppTest {
protected:
    static QImage argb(const QPixmap& pixmap) { return pixmap.toImage().convertToFormat(QImage::Format_ARGB32); }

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
                          Case{"Источник", true, QSize(160, 120)}, Case{"", true, QSize(40, 30)}}) {
        QImage drawn[2];
        QStyle* styles[2] = {&program, fusion.get()};
        for (int i = 0; i < 2; ++i) {
            QGroupBox box(QString::fromUtf8(c.title));
            box.setCheckable(c.checkable);
            box.setStyle(styles[i]);
            auto* layout = new QVBoxLayout(&box);
            auto* label = new QLabel(QStringLiteral("1234-56"));
            label->setStyle(styles[i]);
            layout->addWidget(label);
            box.resize(c.size);
            drawn[i] = box.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        }
        EXPECT_FALSE(drawn[0].isNull());
        EXPECT_EQ(drawn[0], drawn[1]) << "title \"" << c.title << "\" checkable " << c.checkable;
    }
}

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
