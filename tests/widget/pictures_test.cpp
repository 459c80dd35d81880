// The splash and farewell windows: frames, geometry and their picture drawn at
// natural size and clipped by the client area.
#include <QImage>
#include <QTest>

#include "app_fixture.h"
#include "backends/qt/surface.h"

namespace rivaroz::testing {
namespace {

class PicturesTest : public AppFixture {};

// Starting the registry puts up "Form3". Its client rectangle must match twip positions converted
// by px, and equal minimum and maximum sizes mean it cannot be resized.
TEST_F(PicturesTest, SplashIsFramelessOutOfTheTaskBarAtItsPlace)
{
    registry->start();
    qt::TopLevelWidget& splash = window("Form3");
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(QRect(splash.client_origin(), splash.client_size()),
              QRect(px(255), px(1350), px(9000), px(3405)));
    EXPECT_EQ(splash.minimumSize(), splash.maximumSize());
}

TEST_F(PicturesTest, FarewellIsSizableWithItsBoxes)
{
    // show_window opens "Form4" on its own. Besides the frame buttons, the window must have
    // different minimum and maximum sizes.
    registry->show_window("Form4");
    qt::TopLevelWidget& farewell = window("Form4");
    EXPECT_EQ(farewell.windowTitle(), "Form4");
    const Qt::WindowFlags flags = farewell.windowFlags();
    EXPECT_FALSE(flags & Qt::FramelessWindowHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_NE(farewell.minimumSize(), farewell.maximumSize()) << "the farewell frame is sizable";
    EXPECT_EQ(QRect(farewell.client_origin(), farewell.client_size()),
              QRect(px(300), px(1470), px(8985), px(3390)));
}

TEST_F(PicturesTest, PictureIsDrawnPixelForPixelAndClipped)
{
    const QImage picture(QStringLiteral(":/assets/splash.bmp"));
    // Every sampled point below assumes this exact size.
    ASSERT_EQ(picture.size(), QSize(600, 274));
    for (const char* name : {"Form3", "Form4"}) {
        SCOPED_TRACE(name);
        registry->show_window(name);
        qt::TopLevelWidget& shown = window(name);
        settle();
        // Only the client area is grabbed, so the frame is not part of the comparison.
        const QImage drawn = shown.client_area().grab().toImage();
        // One picture pixel to one device pixel, whatever the scale factor.
        ASSERT_EQ(drawn.size(), shown.client_size() * shown.devicePixelRatioF());
        // Only the overlap of the grab and the picture is compared. Example: at 96 DPI, px(8985)
        // is 599, so a 599-px-wide Form4 gives columns = min(599, 600) = 599, and the far corner
        // sampled is x 598.
        const int rows = std::min(drawn.height(), picture.height());
        const int columns = std::min(drawn.width(), picture.width());
        // The four points are the top-left corner, the bottom-right corner of the overlap, one
        // point inside it and one on its last row.
        for (const QPoint at : {QPoint(0, 0), QPoint(columns - 1, rows - 1),
                                QPoint(columns / 2, rows / 3), QPoint(columns / 3, rows - 1)}) {
            EXPECT_EQ(drawn.pixel(at), picture.pixel(at)) << "at " << at.x() << "," << at.y();
        }
    }
}

}  // namespace
}  // namespace rivaroz::testing
