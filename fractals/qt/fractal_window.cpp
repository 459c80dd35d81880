#include "fractal_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>
#include <QWindow>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QStandardPaths>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaObject>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>

#include "catalog.h"
#include "picture_file.h"
#include "picture_format.h"
#include "picture_metadata.h"

namespace fractals {

namespace {

// A right-button press that moves less than this is a click.
constexpr qreal kClickSlop = 4.0;

bool is_modifier(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr || key == Qt::Key_CapsLock ||
           key == Qt::Key_NumLock || key == Qt::Key_Super_L || key == Qt::Key_Super_R;
}

// How long the title says the wheel reached the nearest the camera may come.
constexpr int kZoomLimitTitleMs = 1500;

}  // namespace

FractalWindow::FractalWindow(int scene, QWidget* parent)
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
    resize(640, 480);
    setWindowTitle(QString::fromUtf8(scene_info(scene).title.data(),
                                     static_cast<qsizetype>(scene_info(scene).title.size())));
    loop_ = std::make_unique<FrameLoop>(scene, [this] {
        // From the render thread: only queue a repaint. A call still queued
        // when the window goes is dropped with it.
        QMetaObject::invokeMethod(
            this, [this] { update(on_screen()); }, Qt::QueuedConnection);
    });
    zoom_limit_title_.setSingleShot(true);
    zoom_limit_title_.setInterval(kZoomLimitTitleMs);
    connect(&zoom_limit_title_, &QTimer::timeout, this, [this] {
        if (loop_ && !saver_.busy()) show_scene_title(loop_->scene());
    });
    build_menu();
}

void FractalWindow::build_menu()
{
    menu_ = new QMenu(this);
    // Text after a tab shows as the item's key or gesture.
    menu_->addAction(QString::fromUtf8("Siguiente fractal\tCualquier tecla"), this, [this] {
        if (loop_) show_scene(next_scene(loop_->scene()));
    });
    pause_action_ = menu_->addAction(QString::fromUtf8("Pausa"), this, [this] { toggle_pause(); });
    full_screen_action_ = menu_->addAction(QString::fromUtf8("Pantalla completa\tDoble clic"), this,
                                           [this] { toggle_full_screen(); });
    full_screen_action_->setCheckable(true);
    menu_->addAction(QString::fromUtf8("Restablecer vista"), this, [this] {
        if (loop_) loop_->reset_view();
    });
    save_action_ =
        menu_->addAction(QString::fromUtf8("Guardar imagen…"), this, [this] { save_picture(); });
    menu_->addSeparator();
    menu_->addAction(QString::fromUtf8("Salir\tEsc"), this, [this] { close(); });
    connect(menu_, &QMenu::aboutToShow, this, [this] {
        const bool still = loop_ && (loop_->paused() || loop_->camera_held());
        pause_action_->setText(QString::fromUtf8(still ? "Continuar" : "Pausa"));
        pause_action_->setEnabled(loop_ != nullptr);
        full_screen_action_->setChecked(isFullScreen());
    });
}

QMenu* FractalWindow::context_menu()
{
    return menu_;
}

void FractalWindow::toggle_pause()
{
    if (!loop_) return;
    if (loop_->paused() || loop_->camera_held()) {
        loop_->let_go();
        loop_->set_paused(false);
    } else {
        loop_->set_paused(true);
    }
}

void FractalWindow::toggle_full_screen()
{
    // Full screen on the monitor the window is on, which Qt keeps.
    if (isFullScreen())
        showNormal();
    else
        showFullScreen();
}

QPointF FractalWindow::device_pixels(QPointF point) const
{
    return point * devicePixelRatioF();
}

void FractalWindow::mousePressEvent(QMouseEvent* event)
{
    drag_from_ = event->position();
    if (event->button() == Qt::RightButton) {
        right_press_ = event->position();
        right_dragged_ = false;
    }
}

void FractalWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (!loop_) return;
    const QPointF delta = device_pixels(event->position() - drag_from_);
    drag_from_ = event->position();
    const bool pan =
        (event->buttons() & Qt::RightButton) ||
        ((event->buttons() & Qt::LeftButton) && (event->modifiers() & Qt::ShiftModifier));
    if (event->buttons() & Qt::RightButton) {
        right_dragged_ =
            right_dragged_ || (event->position() - right_press_).manhattanLength() > kClickSlop;
    }
    if (pan)
        loop_->pan(static_cast<float>(delta.x()), static_cast<float>(delta.y()));
    else if (event->buttons() & Qt::LeftButton)
        loop_->orbit(static_cast<float>(delta.x()), static_cast<float>(delta.y()));
}

void FractalWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton && !right_dragged_)
        menu_->popup(event->globalPosition().toPoint());
}

void FractalWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) toggle_full_screen();
}

void FractalWindow::wheelEvent(QWheelEvent* event)
{
    if (!loop_) return;
    const QPointF at = device_pixels(event->position());
    if (loop_->zoom(static_cast<float>(event->angleDelta().y()) / 120.0f,
                    static_cast<float>(at.x()), static_cast<float>(at.y())))
        show_zoom_limit();
}

void FractalWindow::show_zoom_limit()
{
    if (saver_.busy()) return;  // the title shows the saving's progress
    const auto title = scene_info(loop_->scene()).title;
    setWindowTitle(QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())) +
                   QString::fromUtf8(" — límite de acercamiento"));
    zoom_limit_title_.start();
}

FractalWindow::~FractalWindow()
{
    saver_.abandon();
    loop_.reset();
}

void FractalWindow::save_picture()
{
    if (!loop_ || saver_.busy()) return;
    if (zoom_limit_title_.isActive()) {
        zoom_limit_title_.stop();
        show_scene_title(loop_->scene());
    }
    const FrameLoop::Moment moment = loop_->moment();
    const QString title = windowTitle();
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    const std::vector<PictureSize> sizes = picture_size_choices();
    QStringList filters;
    for (std::size_t i = 0; i < sizes.size(); ++i)
        filters << QString::fromStdString(picture_size_filter(sizes, i));
    // An instance, for the suffix a name typed without one gets before the
    // dialog asks whether to replace a file.
    QFileDialog dialog(this, QString::fromUtf8("Guardar imagen"), folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("png"));
    dialog.setNameFilters(filters);
    dialog.selectFile(picture_file_name(title, QDateTime::currentDateTime()));
    if (dialog.exec() != QDialog::Accepted || !loop_ || dialog.selectedFiles().isEmpty()) return;
    // A name with another picture format's extension is saved in that format.
    const PicturePath<char> chosen = picture_path(dialog.selectedFiles().front().toStdString());
    const QString path = QString::fromStdString(chosen.path);
    const QString chosen_filter = dialog.selectedNameFilter();
    const PictureSize size =
        sizes[static_cast<std::size_t>(std::max<qsizetype>(0, filters.indexOf(chosen_filter)))];
    QList<QPair<QString, QString>> texts;
    for (const auto& [key, value] : picture_texts(title.toStdString(), moment))
        texts.append({QString::fromStdString(key), QString::fromStdString(value)});
    // The file is made before anything is drawn: a folder that cannot be
    // written is told at once, not after the whole picture.
    auto opened = open_picture_file(path, chosen.format, texts);
    if (const QString* failure = std::get_if<QString>(&opened)) {
        show_save_failure(path, *failure);
        return;
    }
    save_action_->setEnabled(false);
    saver_.start(
        moment, size, std::move(std::get<std::unique_ptr<PictureTarget>>(opened)),
        [this, title](int percent) {
            QMetaObject::invokeMethod(
                this,
                [this, title, percent] {
                    setWindowTitle(
                        QString::fromUtf8("%1 — guardando imagen %2 %").arg(title).arg(percent));
                },
                Qt::QueuedConnection);
        },
        [this, path] {
            QMetaObject::invokeMethod(
                this, [this, path] { picture_saved(path); }, Qt::QueuedConnection);
        });
}

std::vector<PictureSize> FractalWindow::picture_size_choices() const
{
    // The window's own size in device pixels, as it is drawn; the larger
    // sizes are pixels of the file and are not scaled with the screen.
    const qreal ratio = devicePixelRatioF();
    return picture_sizes({std::max(1, static_cast<int>(width() * ratio)),
                          std::max(1, static_cast<int>(height() * ratio))});
}

void FractalWindow::picture_saved(const QString& path)
{
    if (!saver_.busy()) return;  // given up meanwhile
    const std::optional<std::string> failure = saver_.finish();
    save_action_->setEnabled(true);
    if (loop_) show_scene_title(loop_->scene());
    if (failure) show_save_failure(path, QString::fromStdString(*failure));
    if (close_after_save_) {
        close_after_save_ = false;
        close();
    }
}

void FractalWindow::show_save_failure(const QString& path, const QString& reason)
{
    QMessageBox::warning(this, windowTitle(),
                         QString::fromUtf8("No se pudo guardar la imagen %1: %2")
                             .arg(QDir::toNativeSeparators(path), reason));
}

void FractalWindow::closeEvent(QCloseEvent* event)
{
    if (!saver_.busy()) {
        event->accept();
        return;
    }
    if (close_after_save_) {  // already waiting for it
        event->ignore();
        return;
    }
    QMessageBox question(QMessageBox::Question, windowTitle(),
                         QString::fromUtf8("Se está guardando una imagen. ¿Quiere esperar a que "
                                           "termine y salir después, o salir sin guardarla?"),
                         QMessageBox::NoButton, this);
    QPushButton* wait =
        question.addButton(QString::fromUtf8("Esperar y salir"), QMessageBox::AcceptRole);
    QPushButton* leave =
        question.addButton(QString::fromUtf8("Salir sin guardarla"), QMessageBox::DestructiveRole);
    QPushButton* stay = question.addButton(QString::fromUtf8("Cancelar"), QMessageBox::RejectRole);
    question.setDefaultButton(wait);
    question.setEscapeButton(stay);
    question.exec();
    if (question.clickedButton() == leave) {
        saver_.abandon();
        save_action_->setEnabled(true);
        event->accept();
    } else if (question.clickedButton() == wait && saver_.busy()) {
        close_after_save_ = true;
        event->ignore();
    } else {
        // Done while the question was open, the window goes; or it stays.
        event->setAccepted(question.clickedButton() == wait);
    }
}

void FractalWindow::update_visibility()
{
    if (!loop_) return;
    const QWindow* handle = windowHandle();
    loop_->set_visible(isVisible() && !isMinimized() && handle != nullptr && handle->isExposed() &&
                       !visibility_watch_.covered() && !on_screen().isEmpty());
}

void FractalWindow::showEvent(QShowEvent*)
{
    if (QWindow* handle = windowHandle()) {
        handle->removeEventFilter(this);
        handle->installEventFilter(this);
    }
    visibility_watch_.watch();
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

int FractalWindow::scene() const
{
    return loop_ ? loop_->scene() : 0;
}

void FractalWindow::show_scene_title(int scene)
{
    zoom_limit_title_.stop();
    const auto title = scene_info(scene).title;
    setWindowTitle(QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())));
}

void FractalWindow::show_scene(int scene)
{
    show_scene_title(scene);
    loop_->set_scene(scene);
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
    loop_.reset();
    QCoreApplication::quit();
}

void FractalWindow::paintEvent(QPaintEvent* event)
{
    if (!loop_) return;
    QPainter painter(this);
    painter.setClipRect(event->rect() & on_screen());
    // Painted outside the frame loop's lock: scaling a large frame here never
    // holds up the next one. Until a frame of a new window size is ready, the
    // last one is stretched over the whole window.
    loop_->with_front_frame([&](const Frame& frame) {
        if (frame.pixels.empty()) {
            painter.fillRect(rect(), Qt::black);
            return;
        }
        const QImage image(reinterpret_cast<const uchar*>(frame.pixels.data()), frame.width,
                           frame.height, static_cast<qsizetype>(frame.width) * 4,
                           QImage::Format_RGB32);
        const qreal ratio = devicePixelRatioF();
        const bool scaled =
            frame.width != qRound(width() * ratio) || frame.height != qRound(height() * ratio);
        // Bilinear: a frame drawn smaller than the window keeps smooth edges.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, scaled);
        painter.drawImage(rect(), image);
    });
}

void FractalWindow::resizeEvent(QResizeEvent*)
{
    if (!loop_) return;
    const qreal ratio = devicePixelRatioF();
    loop_->resize(static_cast<int>(width() * ratio), static_cast<int>(height() * ratio));
}

void FractalWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // A held key would race through the fractals; modifiers alone are not a choice.
    if (event->isAutoRepeat() || is_modifier(event->key()) || !loop_) return;
    show_scene(next_scene(loop_->scene()));
}

}  // namespace fractals
