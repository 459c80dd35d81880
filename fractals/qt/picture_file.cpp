#include "picture_file.h"

#include <QImage>
#include <QImageWriter>
#include <QSaveFile>
#include <cerrno>
#include <new>

#include "write_failure.h"

namespace fractals {

namespace {

const char* writer_format(PictureFormat format)
{
    switch (format) {
    case PictureFormat::kJpeg: return "jpg";
    case PictureFormat::kBmp: return "bmp";
    case PictureFormat::kPng: break;
    }
    return "png";
}

class QtPictureFile : public PictureTarget {
public:
    QtPictureFile(const QString& path, PictureFormat format,
                  const QList<QPair<QString, QString>>& texts)
        : file_(path), format_(format), texts_(texts)
    {}

    // The reason in Spanish when the file cannot be made.
    std::optional<QString> open()
    {
        errno = 0;
        if (!file_.open(QIODevice::WriteOnly))
            return write_failure_reason(errno != 0 ? errno : EACCES);
        return std::nullopt;
    }

    std::optional<std::string> write(const std::vector<std::uint32_t>& pixels,
                                     PictureSize size) override
    {
        if (auto failure = write_pixels(pixels, size.width, size.height))
            return failure->toStdString();
        return std::nullopt;
    }

    std::optional<QString> write_pixels(const std::vector<std::uint32_t>& pixels, int width,
                                        int height)
    {
        QImage image(reinterpret_cast<const uchar*>(pixels.data()), width, height,
                     static_cast<qsizetype>(width) * 4, QImage::Format_RGB32);
        if (format_ == PictureFormat::kPng) {
            for (const auto& [key, value] : texts_) image.setText(key, value);
        }
        QImageWriter writer(&file_, writer_format(format_));
        if (format_ == PictureFormat::kJpeg) writer.setQuality(92);
        errno = 0;
        if (!writer.write(image)) {
            const int error = errno;
            file_.cancelWriting();
            return write_failure_reason(error != 0 ? error : ENOSPC);
        }
        errno = 0;
        if (!file_.commit()) return write_failure_reason(errno != 0 ? errno : ENOSPC);
        return std::nullopt;
    }

private:
    QSaveFile file_;
    PictureFormat format_;
    QList<QPair<QString, QString>> texts_;
};

}  // namespace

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

std::variant<std::unique_ptr<PictureTarget>, QString> open_picture_file(
    const QString& path, PictureFormat format, const QList<QPair<QString, QString>>& texts)
{
    auto file = std::make_unique<QtPictureFile>(path, format, texts);
    if (auto failure = file->open()) return *failure;
    return std::unique_ptr<PictureTarget>(std::move(file));
}

std::optional<QString> write_picture_png(const std::vector<std::uint32_t>& pixels, int width,
                                         int height, const QList<QPair<QString, QString>>& texts,
                                         const QString& path)
{
    QtPictureFile file(path, PictureFormat::kPng, texts);
    if (auto failure = file.open()) return failure;
    return file.write_pixels(pixels, width, height);
}

}  // namespace fractals
