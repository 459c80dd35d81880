#include "picture_file.h"

#include <QImage>
#include <QImageWriter>
#include <QSaveFile>
#include <cerrno>

#include "write_failure.h"

namespace fractals {

QString write_failure_reason(int error_number)
{
    const auto failure = [&] {
        switch (error_number) {
        case EACCES:
        case EPERM: return WriteFailure::kNoPermission;
        case EROFS: return WriteFailure::kReadOnlyDisk;
        case ENOSPC:
        case EDQUOT: return WriteFailure::kDiskFull;
        case ENOENT: return WriteFailure::kNoSuchFolder;
        case ENOTDIR: return WriteFailure::kNotAFolder;
        case ENAMETOOLONG: return WriteFailure::kNameTooLong;
        default: return WriteFailure::kOther;
        }
    }();
    return QString::fromStdString(write_failure_text(failure, error_number));
}

QString picture_file_name(const QString& title, const QDateTime& when)
{
    return title + when.toString(QStringLiteral(" yyyy-MM-dd HH.mm.ss")) + QStringLiteral(".png");
}

std::optional<QString> write_picture_png(const std::vector<std::uint32_t>& pixels, int width,
                                         int height, const QList<QPair<QString, QString>>& texts,
                                         const QString& path)
{
    QImage image(reinterpret_cast<const uchar*>(pixels.data()), width, height,
                 static_cast<qsizetype>(width) * 4, QImage::Format_RGB32);
    for (const auto& [key, value] : texts) image.setText(key, value);
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) return write_failure_reason(errno != 0 ? errno : EACCES);
    QImageWriter writer(&file, "png");
    errno = 0;
    if (!writer.write(image)) {
        const int error = errno;
        file.cancelWriting();
        return write_failure_reason(error != 0 ? error : ENOSPC);
    }
    errno = 0;
    if (!file.commit()) return write_failure_reason(errno != 0 ? errno : ENOSPC);
    return std::nullopt;
}

}  // namespace fractals
