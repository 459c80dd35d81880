#include "fractal_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDropEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QWheelEvent>
#include <QWindow>
#include <cmath>

#include "clipboard.h"
#include "open_dialog.h"
#include "frame_edge_colour.h"
#include "frame_stretch.h"
#include "picture_file.h"
#include "save_dialog.h"

namespace fractals {

namespace {

bool is_modifier(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr || key == Qt::Key_CapsLock ||
           key == Qt::Key_NumLock || key == Qt::Key_Super_L || key == Qt::Key_Super_R;
}

PointerButton button_of(Qt::MouseButton button)
{
    if (button == Qt::LeftButton) return PointerButton::kLeft;
    return button == Qt::RightButton ? PointerButton::kRight : PointerButton::kOther;
}

QString text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

}  // namespace

FractalWindow::FractalWindow(int scene, std::shared_ptr<GpuPath> gpu, QWidget* parent)
    : QWidget(parent),
      destroy_watch_(*this, [this] { on_window_destroyed(); }),
      visibility_watch_(*this, [this](bool) { update_visibility(); })
{
    // Every pixel is painted from the frame; no background to flash through.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    // Right-button presses are ours: a drag pans, a click opens the menu.
    setContextMenuPolicy(Qt::PreventContextMenu);
    // A saved picture dropped on the window opens its view.
    setAcceptDrops(true);
    resize(640, 480);
    title_timer_.setSingleShot(true);
    connect(&title_timer_, &QTimer::timeout, this, [this] { controller_->title_timer_elapsed(); });
    // From the render thread: only queue a repaint. A call still queued
    // when the window goes is dropped with it.
    controller_ = std::make_unique<ExplorerController>(
        static_cast<ExplorerWindow&>(*this), scene,
        [this] {
            QMetaObject::invokeMethod(
                this, [this] { update(on_screen()); }, Qt::QueuedConnection);
        },
        FrameLoop::Timing{}, std::move(gpu));
    menu_ = new QMenu(this);
    for (const MenuItem& item : controller_->menu()) {
        if (item.separator) {
            menu_->addSeparator();
            continue;
        }
        menu_
            ->addAction(text(item.text), this,
                        [this, command = item.command] { controller_->choose(command); })
            ->setCheckable(item.checkable);
    }
    connect(menu_, &QMenu::aboutToShow, this, [this] { menu_changed(); });
}

FractalWindow::~FractalWindow()
{
    controller_->stop();
}

void FractalWindow::set_title(const std::string& title)
{
    setWindowTitle(text(title));
}

void FractalWindow::menu_changed()
{
    const std::vector<MenuItem> items = controller_->menu();
    const QList<QAction*> actions = menu_->actions();
    for (qsizetype i = 0; i < actions.size() && i < static_cast<qsizetype>(items.size()); ++i) {
        const MenuItem& item = items[static_cast<std::size_t>(i)];
        if (item.separator) continue;
        actions[i]->setText(text(item.text));
        actions[i]->setEnabled(item.enabled);
        actions[i]->setChecked(item.checked);
    }
}

void FractalWindow::show_menu(const std::vector<MenuItem>&, double x, double y)
{
    menu_->popup(mapToGlobal(QPointF(x, y) / devicePixelRatioF()).toPoint());
}

void FractalWindow::toggle_full_screen()
{
    // Full screen on the monitor the window is on, which Qt keeps.
    if (isFullScreen())
        showNormal();
    else
        showFullScreen();
}

void FractalWindow::mousePressEvent(QMouseEvent* event)
{
    const QPointF at = device_pixels(event->position());
    controller_->button_pressed(button_of(event->button()), at.x(), at.y());
}

void FractalWindow::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = device_pixels(event->position());
    controller_->pointer_moved(
        at.x(), at.y(),
        {(event->buttons() & Qt::LeftButton) != 0, (event->buttons() & Qt::RightButton) != 0,
         (event->modifiers() & Qt::ShiftModifier) != 0});
}

void FractalWindow::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF at = device_pixels(event->position());
    controller_->button_released(button_of(event->button()), at.x(), at.y());
}

void FractalWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    controller_->double_clicked(button_of(event->button()));
}

void FractalWindow::wheelEvent(QWheelEvent* event)
{
    const QPointF at = device_pixels(event->position());
    controller_->wheel(event->angleDelta().y() / 120.0, at.x(), at.y());
}

void FractalWindow::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    controller_->key_pressed(
        {key == Qt::Key_Escape, is_modifier(key), event->isAutoRepeat(),
         (event->modifiers() & Qt::ControlModifier) != 0,
         key >= Qt::Key_A && key <= Qt::Key_Z ? static_cast<char>('a' + (key - Qt::Key_A)) : '\0'});
}

void FractalWindow::resizeEvent(QResizeEvent*)
{
    const qreal ratio = devicePixelRatioF();
    controller_->set_pixel_ratio(ratio);
    controller_->resized(static_cast<int>(width() * ratio), static_cast<int>(height() * ratio));
}

LocalTime FractalWindow::local_time() const
{
    const QDateTime now = QDateTime::currentDateTime();
    return {now.date().year(), now.date().month(),  now.date().day(),
            now.time().hour(), now.time().minute(), now.time().second()};
}

std::optional<ChosenPicture> FractalWindow::ask_where_to_save(const SaveOffer& offer)
{
    return fractals::ask_where_to_save(this, offer);
}

std::variant<std::unique_ptr<PictureTarget>, std::string> FractalWindow::open_picture_file(
    const std::string& path, PictureFormat format, const PictureTexts& texts)
{
    QList<QPair<QString, QString>> pairs;
    for (const auto& [key, value] : texts) pairs.append({text(key), text(value)});
    auto opened = fractals::open_picture_file(text(path), format, pairs);
    if (const QString* failure = std::get_if<QString>(&opened)) return failure->toStdString();
    return std::move(std::get<std::unique_ptr<PictureTarget>>(opened));
}

void FractalWindow::show_warning(const std::string& title, const std::string& message)
{
    QMessageBox::warning(this, text(title), text(message));
}

LeaveAnswer FractalWindow::ask_leave_while_saving(const std::string&)
{
    return fractals::ask_leave_while_saving(this);
}

void FractalWindow::post(std::function<void()> task)
{
    // A call still queued when the window goes is dropped with it.
    QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

std::optional<std::string> FractalWindow::ask_which_view_to_open()
{
    return fractals::ask_which_view_to_open(this);
}

std::optional<std::string> FractalWindow::put_picture_on_clipboard(
    const std::vector<std::uint32_t>& pixels, int width, int height)
{
    return fractals::put_picture_on_clipboard(pixels, width, height);
}

void FractalWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (dropped_file(event->mimeData())) event->acceptProposedAction();
}

void FractalWindow::dropEvent(QDropEvent* event)
{
    const std::optional<std::string> path = dropped_file(event->mimeData());
    if (!path) return;
    event->acceptProposedAction();
    // After the drop is over: a message about the file must not hold up the
    // program it came from.
    QMetaObject::invokeMethod(
        this, [this, path = *path] { controller_->open_view(path); }, Qt::QueuedConnection);
}

void FractalWindow::closeEvent(QCloseEvent* event)
{
    event->setAccepted(controller_->may_close());
}

void FractalWindow::update_visibility()
{
    const QWindow* handle = windowHandle();
    controller_->set_visible(isVisible() && !isMinimized() && handle != nullptr &&
                             handle->isExposed() && !visibility_watch_.covered() &&
                             !on_screen().isEmpty());
}

void FractalWindow::showEvent(QShowEvent*)
{
    if (QWindow* handle = windowHandle()) {
        handle->removeEventFilter(this);
        handle->installEventFilter(this);
    }
    visibility_watch_.watch();
    // Before the window is mapped: the last frame's edge colour, black before
    // the first, as paintEvent keeps it.
    if (FrameLoop* loop = controller_->loop())
        loop->with_front_frame(
            [&](const Frame& frame) { background_.set(frame_edge_colour(frame)); });
    update_visibility();
}

void FractalWindow::hideEvent(QHideEvent*)
{
    update_visibility();
}

void FractalWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange) update_visibility();
    QWidget::changeEvent(event);
}

void FractalWindow::moveEvent(QMoveEvent*)
{
    update_visibility();
}

bool FractalWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The window system tells when the window is covered, uncovered or unmapped.
    if (watched == windowHandle() && event->type() == QEvent::Expose) {
        QMetaObject::invokeMethod(
            this, [this] { update_visibility(); }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

QRect FractalWindow::on_screen() const
{
    QRegion screens;
    for (const QScreen* screen : QGuiApplication::screens()) screens += screen->geometry();
    return (screens.translated(-mapToGlobal(QPoint(0, 0))) & rect()).boundingRect();
}

void FractalWindow::on_window_destroyed()
{
    // Another program took the window away: there is nothing left to draw on.
    controller_->stop();
    QCoreApplication::quit();
}

void FractalWindow::paintEvent(QPaintEvent* event)
{
    FrameLoop* loop = controller_->loop();
    if (!loop) return;
    QPainter painter(this);
    painter.setClipRect(event->rect() & on_screen());
    // Painted outside the frame loop's lock: scaling a large frame here never
    // holds up the next one. Until a frame of a new window size is ready, the
    // last one is stretched over the whole window.
    loop->with_front_frame([&](const Frame& frame) {
        background_.set(frame_edge_colour(frame));
        if (frame.pixels.empty()) {
            painter.fillRect(rect(), Qt::black);
            return;
        }
        // A frame drawn smaller than the window keeps smooth edges: stretched
        // by the core, only where it is painted, not by Qt's smooth drawing,
        // whose threads would take cores from the frames being drawn.
        const qreal ratio = devicePixelRatioF();
        const QRect painted = event->rect() & on_screen();
        const int left = static_cast<int>(std::floor(painted.left() * ratio));
        const int top = static_cast<int>(std::floor(painted.top() * ratio));
        const WindowPixels shown = window_pixels(
            frame, qRound(width() * ratio), qRound(height() * ratio),
            {left, top, static_cast<int>(std::ceil((painted.right() + 1) * ratio)) - left,
             static_cast<int>(std::ceil((painted.bottom() + 1) * ratio)) - top},
            stretched_);
        QImage image(reinterpret_cast<const uchar*>(shown.pixels), shown.rect.width,
                     shown.rect.height, static_cast<qsizetype>(shown.rect.width) * 4,
                     QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        painter.drawImage(QPointF(shown.rect.x / ratio, shown.rect.y / ratio), image);
    });
}

}  // namespace fractals
