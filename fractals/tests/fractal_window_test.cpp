// The program's keys, on a real window under Qt's offscreen platform.
#include "fractal_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QDeadlineTimer>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <memory>
#include <QWheelEvent>

#include "catalog.h"
#include "explorer_effects.h"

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
    EXPECT_EQ(
        items,
        (QStringList{"Siguiente fractal\tCualquier tecla", "Pausa", "Pantalla completa\tDoble clic",
                     "Restablecer vista", QString::fromUtf8("Guardar imagen…"),
                     QString::fromUtf8("Abrir vista…"), "Copiar imagen\tCtrl+C", "Salir\tEsc"}));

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
    // What a user is offered, not a sanitizer run's smaller sizes.
    const QByteArray tests_sizes = qgetenv("RIVAROZ_PICTURE_SIZES");
    qunsetenv("RIVAROZ_PICTURE_SIZES");
    const auto sizes = window_->picture_size_choices();
    if (!tests_sizes.isNull()) qputenv("RIVAROZ_PICTURE_SIZES", tests_sizes);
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

// What the window shows on the screen, in device pixels.
QImage shown(QWidget& window)
{
    return window.screen()
        ->grabWindow(window.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// How far apart two pictures of one size are over the part of them right of
// column x0 or below row y0: the mean difference of a channel, 0 to 255.
double mean_difference_outside(const QImage& a, const QImage& b, int x0, int y0)
{
    double sum = 0.0;
    long count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = y < y0 ? x0 : 0; x < a.width(); ++x, ++count) {
            sum += std::abs(qRed(pa[x]) - qRed(pb[x])) + std::abs(qGreen(pa[x]) - qGreen(pb[x])) +
                   std::abs(qBlue(pa[x]) - qBlue(pb[x]));
        }
    }
    return sum / (3.0 * static_cast<double>(std::max(1L, count)));
}

// Until a frame of the new size is ready, a window that grew shows the last
// frame stretched over all of it, never what lay behind or a blank.
TEST_F(FractalWindowKeys, AGrownWindowShowsTheLastFrameStretchedOverAllOfIt)
{
    window_->move(0, 0);
    window_->context_menu()->actions().at(1)->trigger();  // Pausa: one picture, sharpened
    const auto drawn = [&] {
        const QImage picture = shown(*window_);
        return picture.pixel(picture.width() / 2, picture.height() / 4) != qRgb(0, 0, 0);
    };
    ASSERT_TRUE(QTest::qWaitFor(drawn, 20000)) << "no frame drawn";
    const QImage before = shown(*window_);
    // The grown window stays on the offscreen screen (800 x 600) where it is painted.
    window_->resize(760, 560);
    QCoreApplication::processEvents();
    const QImage after = shown(*window_);
    ASSERT_GT(after.width(), before.width());
    ASSERT_GT(after.height(), before.height());
    const QImage stretched =
        before.scaled(after.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage blank(after.size(), QImage::Format_RGB32);
    QImage black = blank, white = blank;
    black.fill(Qt::black);
    white.fill(Qt::white);
    const int x0 = before.width(), y0 = before.height();
    // A frame of the new size may have come meanwhile: close, not equal.
    EXPECT_LT(mean_difference_outside(after, stretched, x0, y0), 20.0);
    EXPECT_GT(mean_difference_outside(after, black, x0, y0), 40.0);
    EXPECT_GT(mean_difference_outside(after, white, x0, y0), 40.0);
}

TEST_F(FractalWindowKeys, EscapeClosesTheWindow)
{
    QTest::keyClick(window_.get(), Qt::Key_Escape);
    EXPECT_FALSE(window_->isVisible());
}

// Calls `answer` with the next modal window of type T (a file dialog, a
// message box) once it is open, and again while it stays open (a file dialog
// may still be reading its folder and take no answer yet), polling the event
// loop the modal window runs.
template <class T>
void answer_next_modal(std::function<void(T*)> answer)
{
    auto* poll =
        new QTimer(QApplication::instance());  // goes with the application if never answered
    struct State {
        bool seen = false;
        QPointer<T> modal;
    };
    auto state = std::make_shared<State>();
    QObject::connect(poll, &QTimer::timeout, [poll, answer, state] {
        auto* modal = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!state->seen && modal != nullptr) {
            state->seen = true;
            state->modal = modal;
        }
        if (!state->seen) return;  // not open yet
        if (modal != nullptr && modal == state->modal) {
            answer(modal);
            return;
        }
        poll->stop();  // answered and gone
        poll->deleteLater();
    });
    poll->start(20);
}

QAction* save_action(fractals::FractalWindow& window)
{
    return window.context_menu()->actions().at(4);
}

// The size of the dialog's second file type: 1920 x 1080, or the first of the
// smaller sizes a sanitizer run offers (RIVAROZ_PICTURE_SIZES, "WxH,...").
QSize second_file_type_size()
{
    const QString listed = qEnvironmentVariable("RIVAROZ_PICTURE_SIZES").section(',', 0, 0);
    if (listed.isEmpty()) return {1920, 1080};
    return {listed.section('x', 0, 0).toInt(), listed.section('x', 1, 1).toInt()};
}

// Answers the save dialog with `path` at its second file type's size.
void choose_in_save_dialog(const QString& path)
{
    answer_next_modal<QFileDialog>([path](QFileDialog* dialog) {
        dialog->selectNameFilter(dialog->nameFilters().at(1));
        dialog->selectFile(path);
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

QString text_of_next_message;
// Presses the button named `button` of the next message box, keeping its text.
void press_in_next_message(const QString& button)
{
    answer_next_modal<QMessageBox>([button](QMessageBox* box) {
        text_of_next_message = box->text();
        for (QAbstractButton* candidate : box->buttons()) {
            if (candidate->text() == button) {
                candidate->click();
                return;
            }
        }
        ADD_FAILURE() << "no button " << button.toStdString() << " in "
                      << box->text().toStdString();
        box->reject();
    });
}

// Esc while a picture is being saved asks, in Spanish, whether to wait for it
// or leave without it; the answer is kept.
TEST_F(FractalWindowKeys, LeavingWhileAPictureIsSavedAsksWhetherToWaitForIt)
{
    const struct {
        const char* button;
        bool closes;
        bool saved;
    } cases[] = {{"Salir sin guardarla", true, false},
                 {"Esperar y salir", true, true},
                 {"Cancelar", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        QTemporaryDir folder;
        choose_in_save_dialog(folder.filePath(QStringLiteral("kortiva.png")));
        save_action(*window_)->trigger();
        ASSERT_TRUE(window_->saving());
        text_of_next_message.clear();
        press_in_next_message(QString::fromUtf8(c.button));
        QTest::keyClick(window_.get(), Qt::Key_Escape);
        EXPECT_TRUE(
            text_of_next_message.startsWith(QString::fromUtf8("Se está guardando una imagen.")))
            << text_of_next_message.toStdString();
        if (!c.closes) {
            EXPECT_TRUE(window_->isVisible());
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window_->saving(); }, 60000));
        EXPECT_EQ(window_->isVisible(), !c.closes);
        // The dialog may keep the name it proposed: whichever, in that folder.
        const QStringList files = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        if (c.saved && files.size() == 1) {
            EXPECT_EQ(QImage(folder.filePath(files.front())).size(), second_file_type_size());
        }
        EXPECT_EQ(files.size(), c.saved ? 1 : 0);
    }
}

// A folder that cannot be written is told before anything is drawn.
TEST_F(FractalWindowKeys, AFolderThatCannotBeWrittenIsToldBeforeDrawing)
{
    QTemporaryDir folder;
    const QByteArray folder_path = folder.path().toLocal8Bit();
    ASSERT_EQ(chmod(folder_path.constData(), 0555), 0);
    // Root may write anywhere: the save is tried as an ordinary user then.
    const bool as_root = geteuid() == 0;
    if (as_root) {
        ASSERT_EQ(seteuid(65534), 0);
    }
    QSignalSpy titles(window_.get(), &QWidget::windowTitleChanged);
    const QString path = folder.filePath(QStringLiteral("kortiva.png"));
    choose_in_save_dialog(path);
    text_of_next_message.clear();
    press_in_next_message(QStringLiteral("OK"));
    save_action(*window_)->trigger();
    if (as_root) {
        ASSERT_EQ(seteuid(0), 0);
    }
    chmod(folder_path.constData(), 0700);
    EXPECT_TRUE(text_of_next_message.startsWith(QString::fromUtf8("No se pudo guardar la imagen ")))
        << text_of_next_message.toStdString();
    EXPECT_TRUE(text_of_next_message.endsWith(
        QString::fromUtf8(": no hay permiso para escribir en esa carpeta.")))
        << text_of_next_message.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window_->saving(); }, 60000));
    for (const QList<QVariant>& title : titles)
        EXPECT_FALSE(title.at(0).toString().contains(QString::fromUtf8("guardando")))
            << "drawn before the folder was tried: " << title.at(0).toString().toStdString();
}

// The explorer's table with Qt's own events: a gesture has the same effect here
// as in any other window.
void send_mouse(QWidget& window, QEvent::Type type, QPointF at, Qt::MouseButton button,
                Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, at, window.mapToGlobal(at), button, buttons, modifiers);
    QApplication::sendEvent(&window, &event);
}

void drag(QWidget& window, Qt::MouseButton button, double distance,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPointF from(100, 100);
    send_mouse(window, QEvent::MouseButtonPress, from, button, button, modifiers);
    send_mouse(window, QEvent::MouseMove, from + QPointF(distance / 2, 0), Qt::NoButton, button,
               modifiers);
    send_mouse(window, QEvent::MouseMove, from + QPointF(distance, 0), Qt::NoButton, button,
               modifiers);
    send_mouse(window, QEvent::MouseButtonRelease, from + QPointF(distance, 0), button,
               Qt::NoButton, modifiers);
}

void click(QWidget& window, Qt::MouseButton button)
{
    send_mouse(window, QEvent::MouseButtonPress, QPointF(100, 100), button, button);
    send_mouse(window, QEvent::MouseButtonRelease, QPointF(100, 100), button, Qt::NoButton);
}

void perform(fractals::FractalWindow& window, fractals::testing::ExplorerGesture gesture)
{
    using fractals::testing::ExplorerGesture;
    const QPointF middle(window.width() / 2.0, window.height() / 2.0);
    switch (gesture) {
    case ExplorerGesture::kLetterKey: QTest::keyClick(&window, Qt::Key_A); break;
    case ExplorerGesture::kHeldLetterKey: {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a", true);
        QApplication::sendEvent(&window, &repeat);
        break;
    }
    case ExplorerGesture::kShiftAlone: QTest::keyClick(&window, Qt::Key_Shift); break;
    case ExplorerGesture::kEscape: QTest::keyClick(&window, Qt::Key_Escape); break;
    case ExplorerGesture::kLeftDrag: drag(window, Qt::LeftButton, 40); break;
    case ExplorerGesture::kShiftLeftDrag:
        drag(window, Qt::LeftButton, 40, Qt::ShiftModifier);
        break;
    case ExplorerGesture::kRightDrag: drag(window, Qt::RightButton, 40); break;
    case ExplorerGesture::kRightClick: click(window, Qt::RightButton); break;
    case ExplorerGesture::kLeftDoubleClick:
        send_mouse(window, QEvent::MouseButtonPress, middle, Qt::LeftButton, Qt::LeftButton);
        send_mouse(window, QEvent::MouseButtonRelease, middle, Qt::LeftButton, Qt::NoButton);
        send_mouse(window, QEvent::MouseButtonDblClick, middle, Qt::LeftButton, Qt::LeftButton);
        send_mouse(window, QEvent::MouseButtonRelease, middle, Qt::LeftButton, Qt::NoButton);
        break;
    case ExplorerGesture::kWheelAway: {
        QWheelEvent wheel(middle, window.mapToGlobal(middle), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&window, &wheel);
        break;
    }
    case ExplorerGesture::kMenuPause:
    case ExplorerGesture::kMenuNextFractal:
        click(window, Qt::RightButton);
        window.context_menu()
            ->actions()
            .at(gesture == ExplorerGesture::kMenuPause ? 1 : 0)
            ->trigger();
        window.context_menu()->hide();
        break;
    }
}

TEST(FractalWindowExplorer, EachGestureHasItsEffect)
{
    for (const auto& c : fractals::testing::kExplorerCases) {
        SCOPED_TRACE(c.what);
        fractals::FractalWindow window(5);  // Kortiva
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        fractals::testing::ExplorerObserved seen;
        const bool held_before = window.loop()->camera_held();

        perform(window, c.gesture);

        seen.before = fractals::testing::animation_camera_of(*window.loop());
        seen.after = fractals::testing::camera_of(*window.loop());
        seen.title = window.windowTitle().toStdString();
        seen.scene = window.scene();
        seen.closed = !window.isVisible();
        seen.full_screen = window.isFullScreen();
        seen.menu_shown = window.context_menu()->isVisible();
        seen.paused = window.loop()->paused();
        seen.camera_held = window.loop()->camera_held();
        EXPECT_FALSE(held_before);
        fractals::testing::expect_effect(c.effect, seen);
        window.context_menu()->hide();
    }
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
