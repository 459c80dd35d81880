/*
 * Shows a modal open dialog limited to one existing file and returns its path, or nothing.
 */
#include "open_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace fractals {

std::optional<std::string> ask_which_view_to_open(QWidget* owner)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Home is used when no Pictures location is known or that folder does not exist.
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    QFileDialog dialog(owner, QString::fromUtf8("Abrir vista"), folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QString::fromUtf8("Imágenes PNG (*.png *.PNG)"),
                           QString::fromUtf8("Todos los archivos (*)")});
    // Both a cancelled dialog and an empty selection give nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front().toStdString();
}

}  // namespace fractals
