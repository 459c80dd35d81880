/*
 * Implements the Qt backend the core drives. It realises each window description as a
 * QtNativeWindow, shows errors in a modal warning box, and maps run and quit onto QApplication's
 * event loop. The constructor changes application-wide settings, so it needs a QApplication.
 */
#include "backends/qt/qt_backend.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "backends/qt/fonts.h"
#include "backends/qt/qt_native_window.h"
#include "backends/qt/text.h"

namespace rivaroz::qt {

namespace {
constexpr auto kMessageTitle = "RIVAROZ";
}

QtBackend::QtBackend()
{
    // The registry decides when the program ends, not the last closed window.
    QApplication::setQuitOnLastWindowClosed(false);
    // Font substitution applies to the whole application, so it is installed once here, before
    // this backend can realise any window.
    install_font_substitutes();
}

std::unique_ptr<app::NativeWindow> QtBackend::realise(const ui::WindowDescription& description,
                                                      app::WindowEvents& events)
{
    return std::make_unique<QtNativeWindow>(description, events);
}

void QtBackend::show_error(std::string_view message)
{
    // Parented to the active window, if there is one; exec runs a nested event loop and returns
    // only when the box is closed.
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(kMessageTitle), to_qstring(message),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.button(QMessageBox::Ok)->setText(QStringLiteral("Aceptar"));
    box.exec();
}

int QtBackend::run_event_loop()
{
    // Returns the code later given to quit_event_loop.
    return QApplication::exec();
}

void QtBackend::quit_event_loop(int exit_code)
{
    QApplication::exit(exit_code);
}

}  // namespace rivaroz::qt
