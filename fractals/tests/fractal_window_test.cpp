// The program's keys, on a real window under Qt's offscreen platform.
#include "fractal_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include "catalog.h"

namespace {

QString title_of(int scene)
{
    return QString::fromUtf8(fractals::scene_info(scene).title.data());
}

class FractalWindowKeys : public testing::Test {
protected:
    void SetUp() override
    {
        window_ = std::make_unique<fractals::FractalWindow>(5);  // Kortiva
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }
    std::unique_ptr<fractals::FractalWindow> window_;
};

TEST_F(FractalWindowKeys, OpensAtNormalSizeWithItsTitle)
{
    EXPECT_EQ(window_->windowTitle(), QString("Fractal Kortiva"));
    EXPECT_EQ(window_->size(), QSize(640, 480));
}

TEST_F(FractalWindowKeys, AnyKeyMovesToTheNextFractal)
{
    QTest::keyClick(window_.get(), Qt::Key_A);
    EXPECT_EQ(window_->windowTitle(), QString("Fractal Nubrel"));
    EXPECT_EQ(window_->scene(), 6);
    QTest::keyClick(window_.get(), Qt::Key_Space);
    QTest::keyClick(window_.get(), Qt::Key_F5);
    EXPECT_EQ(window_->windowTitle(), title_of(8));
}

TEST_F(FractalWindowKeys, ElevenKeysComeBackToTheFirst)
{
    QStringList seen;
    for (int i = 0; i < fractals::kSceneCount; ++i) {
        QTest::keyClick(window_.get(), Qt::Key_Return);
        seen << window_->windowTitle();
    }
    EXPECT_EQ(window_->windowTitle(), QString("Fractal Kortiva"));
    seen.removeDuplicates();
    EXPECT_EQ(seen.size(), fractals::kSceneCount);
}

TEST_F(FractalWindowKeys, ModifiersAloneAndHeldKeysDoNotSwitch)
{
    QTest::keyClick(window_.get(), Qt::Key_Shift);
    QTest::keyClick(window_.get(), Qt::Key_Control);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b", true);
    QApplication::sendEvent(window_.get(), &repeat);
    EXPECT_EQ(window_->windowTitle(), QString("Fractal Kortiva"));
}

TEST_F(FractalWindowKeys, TheContextMenuSaysWhatItDoesInSpanish)
{
    QStringList items;
    for (const QAction* action : window_->context_menu()->actions()) {
        if (!action->isSeparator()) items << action->text();
    }
    EXPECT_EQ(items, (QStringList{"Siguiente fractal\tCualquier tecla", "Pausa",
                                  "Pantalla completa\tDoble clic", "Restablecer vista",
                                  QString::fromUtf8("Guardar imagen…"), "Salir\tEsc"}));

    window_->context_menu()->actions().at(0)->trigger();
    EXPECT_EQ(window_->windowTitle(), QString("Fractal Nubrel"));
    window_->context_menu()->actions().at(1)->trigger();
    emit window_->context_menu()->aboutToShow();
    EXPECT_EQ(window_->context_menu()->actions().at(1)->text(), QString("Continuar"));
    window_->context_menu()->actions().at(1)->trigger();
    emit window_->context_menu()->aboutToShow();
    EXPECT_EQ(window_->context_menu()->actions().at(1)->text(), QString("Pausa"));
}

// Run once more on a screen scaled by two: the window's size is offered in
// device pixels, and the larger sizes stay the file's own, not doubled.
TEST_F(FractalWindowKeys, PictureSizesAreFilePixelsWhateverTheScreensScale)
{
    const qreal ratio = window_->devicePixelRatioF();
    if (qEnvironmentVariable("QT_SCALE_FACTOR") == "2") {
        EXPECT_EQ(ratio, 2.0);
    }
    const auto sizes = window_->picture_size_choices();
    EXPECT_EQ(sizes, (std::vector<fractals::PictureSize>{
                         {static_cast<int>(640 * ratio), static_cast<int>(480 * ratio)},
                         {1920, 1080},
                         {2560, 1440},
                         {3840, 2160}}));
}

TEST_F(FractalWindowKeys, TheTitleSaysForAMomentWhenTheWheelReachesTheLimit)
{
    QTest::keyClick(window_.get(), Qt::Key_A);  // Nubrel, which the wheel can take to the limit
    const QPointF middle(window_->width() / 2.0, window_->height() / 2.0);
    const QString limit = QString::fromUtf8("Fractal Nubrel — límite de acercamiento");
    for (int notch = 0; notch < 300 && window_->windowTitle() != limit; ++notch) {
        QWheelEvent wheel(middle, window_->mapToGlobal(middle), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(window_.get(), &wheel);
    }
    EXPECT_EQ(window_->windowTitle(), limit);
    QDeadlineTimer deadline(10000);
    while (window_->windowTitle() == limit && !deadline.hasExpired()) QTest::qWait(20);
    EXPECT_EQ(window_->windowTitle(), QString("Fractal Nubrel"));
}

TEST_F(FractalWindowKeys, EscapeClosesTheWindow)
{
    QTest::keyClick(window_.get(), Qt::Key_Escape);
    EXPECT_FALSE(window_->isVisible());
}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // No display is needed; listing the tests must work without one too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
