#include "picture_file.h"

#include <QImage>
#include <QImageWriter>
#include <QSaveFile>
#include <cerrno>

namespace fractals {

QString write_failure_reason(int error_number)
{
    switch (error_number) {
    case EACCES:
    case EPERM: return QString::fromUtf8("no hay permiso para escribir en esa carpeta.");
    case EROFS: return QString::fromUtf8("la carpeta está en un disco de solo lectura.");
    case ENOSPC:
    case EDQUOT: return QString::fromUtf8("no queda espacio en el disco.");
    case ENOENT: return QString::fromUtf8("la carpeta no existe.");
    case ENOTDIR: return QString::fromUtf8("una parte de la ruta no es una carpeta.");
    case ENAMETOOLONG: return QString::fromUtf8("el nombre es demasiado largo.");
    default: return QString::fromUtf8("error del sistema %1.").arg(error_number);
    }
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
