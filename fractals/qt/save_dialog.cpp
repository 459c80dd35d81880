/*
 * Asks the user, through Qt dialogs, where to save a picture and what to do when leaving while a
 * save is under way. The save dialog's filters come from the offer's file types in order, so the
 * index of the chosen filter in that list tells which type was picked.
 */
#include "save_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>

namespace fractals {

std::optional<ChosenPicture> ask_where_to_save(QWidget* owner, const SaveOffer& offer)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Falls back to home when the system names no Pictures folder or it does not exist.
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    QStringList filters;
    for (const std::string& file_type : offer.file_types)
        filters << QString::fromStdString(file_type);
    // An instance, for the suffix a name typed without one gets before the
    // dialog asks whether to replace a file.
    QFileDialog dialog(owner, QString::fromUtf8("Guardar imagen"), folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("png"));
    dialog.setNameFilters(filters);
    dialog.selectFile(QString::fromStdString(offer.proposed_name));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    // indexOf gives -1 when the selected filter is not in the list; max turns that into 0, the
    // first type.
    return ChosenPicture{dialog.selectedFiles().front().toStdString(),
                         static_cast<std::size_t>(
                             std::max<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter())))};
}

LeaveAnswer ask_leave_while_saving(QWidget* owner)
{
    QMessageBox question(QMessageBox::Question, owner->windowTitle(),
                         QString::fromUtf8(kLeaveQuestion), QMessageBox::NoButton, owner);
    QPushButton* wait = question.addButton(QString::fromUtf8(kLeaveWait), QMessageBox::AcceptRole);
    QPushButton* leave =
        question.addButton(QString::fromUtf8(kLeaveWithout), QMessageBox::DestructiveRole);
    QPushButton* stay = question.addButton(QString::fromUtf8(kLeaveStay), QMessageBox::RejectRole);
    question.setDefaultButton(wait);
    question.setEscapeButton(stay);
    question.exec();
    // Escape picks stay; any answer but leave or wait counts as stay.
    if (question.clickedButton() == leave) return LeaveAnswer::kLeave;
    return question.clickedButton() == wait ? LeaveAnswer::kWait : LeaveAnswer::kStay;
}

}  // namespace fractals
