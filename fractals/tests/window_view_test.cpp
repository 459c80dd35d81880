// A saved picture dropped on a real window opens its view, and Ctrl+C copies
// the picture, under Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "fractal_window.h"
#include "picture_file.h"
#include "picture_metadata.h"
#include "saved_view.h"

namespace {

// Scene numbers: the window opens on kKortiva, and the saved picture names kHoxtel with the title
// "Fractal Hoxtel".
constexpr int kKortiva = 5, kHoxtel = 10;

// Each test gets a shown, exposed window, a temporary folder for pictures and a timer that closes
// any dialog.
class WindowView : public testing::Test {
protected:
    void SetUp() override
    {
        window_.show();
        // Events sent before the window is exposed could be lost, so setup stops here if exposure
        // never comes.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
        ASSERT_TRUE(folder_.isValid());
        // A message box would wait for a click that never comes: it is
        // closed, and told as a failure.
        QObject::connect(&modal_watch_, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "a dialog opened: " << modal->windowTitle().toStdString();
                modal->close();
            }
        });
        // The watch runs every 50 ms for the whole test.
        modal_watch_.start(50);
    }

    // A picture as the program saves it, of the island flown over.
    QString saved_picture()
    {
        // Scene kHoxtel at 21.125 seconds, with an orbit view whose target y is 25; the drop test
        // checks both values.
        const fractals::FrameLoop::Moment moment{
            kHoxtel, 21.125, fractals::OrbitView{{10.0f, 25.0f, -4.0f}, 100.0f, 2.0f, 0.1f}};
        QList<QPair<QString, QString>> texts;
        // The texts are built by the same function the program uses, then turned into Qt string
        // pairs for the writer.
        for (const auto& [key, value] : fractals::picture_texts("Fractal Hoxtel", moment))
            texts.append({QString::fromStdString(key), QString::fromStdString(value)});
        const QString path =
            folder_.filePath(QString::fromUtf8("Fractal Hoxtel 2026-12-14 11.40.02.png"));
        // The pixels are an 8 by 6 picture of one colour; a result that tests false counts as
        // written.
        EXPECT_FALSE(fractals::write_picture_png(std::vector<std::uint32_t>(8 * 6, 0xff336699u), 8,
                                                 6, texts, path));
        // Reading the file back first means a failing drop test points at the drop, not at the
        // file.
        const fractals::SavedView view = fractals::read_saved_view_file(path.toStdString());
        EXPECT_TRUE(std::holds_alternative<fractals::FrameLoop::Moment>(view))
            << std::get<std::string>(view);
        return path;
    }

    // Drags `urls` over the window and lets go; true when the window took them.
    bool drop(const QList<QUrl>& urls)
    {
        QMimeData data;
        data.setUrls(urls);
        const QPoint middle(window_.width() / 2, window_.height() / 2);
        QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window_, &enter);
        // A refused drag-enter ends the gesture here, as a real drag would, and the drop is never
        // sent.
        if (!enter.isAccepted()) return false;
        QDropEvent dropped(QPointF(middle), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window_, &dropped);
        // Work queued by the drop runs before the result is read.
        QCoreApplication::processEvents();
        return dropped.isAccepted();
    }

    QTimer modal_watch_;
    QTemporaryDir folder_;
    // Declared last, the window is destroyed first, before the folder and the timer.
    fractals::FractalWindow window_{kKortiva};
};

TEST_F(WindowView, ASavedPictureDroppedOnTheWindowOpensItsViewPaused)
{
    const QString path = saved_picture();
    // Several files, or something that is no file here, are not taken.
    EXPECT_FALSE(drop({QUrl::fromLocalFile(path), QUrl::fromLocalFile(path)}));
    EXPECT_FALSE(drop({QUrl("https://example.org/vista.png")}));
    EXPECT_EQ(window_.scene(), kKortiva);

    // The single local file is taken, and the window switches scene, title and moment to the saved
    // ones.
    EXPECT_TRUE(drop({QUrl::fromLocalFile(path)}));
    EXPECT_EQ(window_.scene(), kHoxtel);
    EXPECT_EQ(window_.windowTitle(), QString("Fractal Hoxtel"));
    EXPECT_TRUE(window_.loop()->paused());
    const fractals::FrameLoop::Moment moment = window_.loop()->moment();
    EXPECT_EQ(moment.seconds, 21.125);
    ASSERT_TRUE(moment.view.has_value());
    EXPECT_EQ(moment.view->target.y, 25.0f);
}

TEST_F(WindowView, ControlCPutsThePictureOnTheClipboardAtTheWindowsSize)
{
    // Clearing first means an image left from earlier cannot make the test pass.
    QGuiApplication::clipboard()->clear();
    // Paused, the frame settles; the wait below lasts until it reaches 4 samples a pixel, for up
    // to 30 seconds.
    window_.loop()->set_paused(true);
    const auto sharp = [&] {
        bool done = false;
        window_.loop()->with_front_frame([&](const fractals::Frame& f) { done = f.samples == 4; });
        return done;
    };
    ASSERT_TRUE(QTest::qWaitFor(sharp, 30000));
    QTest::keyClick(&window_, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(window_.scene(), kKortiva);
    const QImage copied = QGuiApplication::clipboard()->image();
    const qreal ratio = window_.devicePixelRatioF();
    // The copy is at device pixels: a 640 by 480 window at ratio 1.5 must give 960 by 720.
    ASSERT_EQ(copied.size(),
              QSize(qRound(window_.width() * ratio), qRound(window_.height() * ratio)));
    // The still itself, pixel for pixel.
    window_.loop()->with_front_frame([&](const fractals::Frame& f) {
        // The frame's pixels are wrapped without copying, each row width times 4 bytes, as RGB32,
        // so alpha plays no part in the comparison.
        const QImage still(reinterpret_cast<const uchar*>(f.pixels.data()), f.width, f.height,
                           static_cast<qsizetype>(f.width) * 4, QImage::Format_RGB32);
        EXPECT_TRUE(copied.convertToFormat(QImage::Format_RGB32) == still);
    });
}

}  // namespace
