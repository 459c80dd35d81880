/*
 * Writes saved pictures through QSaveFile, so a failed or cancelled write never replaces what is
 * already at the path, and turns errno values into reasons. open_picture_file opens a
 * QtPictureFile before handing it out. The caller then gives either the whole frame to write, or,
 * for PNG only (takes_rows), bands to write_rows, which streams them through a PngRowWriter and
 * commits after the last row. write_picture_png is the whole-frame path in one call.
 */
#include "picture_file.h"

#include <QImage>
#include <QImageWriter>
#include <QSaveFile>
#include <cerrno>
#include <new>

#include "png_row_writer.h"
#include "write_failure.h"

namespace fractals {

namespace {

// Qt image writer format names; PNG and any unlisted value fall through to "png".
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
        // errno is cleared so a stale value is not blamed; if open fails without setting it, no
        // permission is assumed.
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

    // JPEG and BMP need the whole frame through write.
    bool takes_rows() const override { return format_ == PictureFormat::kPng; }

    std::optional<std::string> write_rows(const std::uint32_t* pixels, int first_row, int rows,
                                          PictureSize size) override
    {
        // A band starting at row 0 begins a new PNG: the texts become UTF-8 strings, and the
        // writer's byte sink appends to the save file, a short write counting as failure.
        if (first_row == 0) {
            PictureTexts texts;
            for (const auto& [key, value] : texts_)
                texts.emplace_back(key.toStdString(), value.toStdString());
            rows_ = std::make_unique<PngRowWriter>(
                size.width, size.height, texts, [this](std::span<const std::uint8_t> bytes) {
                    const auto length = static_cast<qint64>(bytes.size());
                    return file_.write(reinterpret_cast<const char*>(bytes.data()), length) ==
                           length;
                });
        }
        errno = 0;
        // rows_ is null when no band began at row 0, or after an earlier failure reset it; that
        // also counts as failure.
        if (!rows_ || !rows_->add_rows(pixels, rows)) {
            // errno is read before cancelWriting can change it; with none set, a full disk is
            // assumed.
            const int error = errno;
            rows_.reset();
            file_.cancelWriting();
            return write_failure_reason(error != 0 ? error : ENOSPC).toStdString();
        }
        // Example: height 480 in 64-row bands; the last call has first_row 448 and rows 32, and
        // 480 is not below 480, so it goes on to commit while earlier bands return here.
        if (first_row + rows < size.height) return std::nullopt;
        rows_.reset();
        errno = 0;
        if (!file_.commit()) return write_failure_reason(errno != 0 ? errno : ENOSPC).toStdString();
        return std::nullopt;
    }

    std::optional<QString> write_pixels(const std::vector<std::uint32_t>& pixels, int width,
                                        int height)
    {
        QImage image(reinterpret_cast<const uchar*>(pixels.data()), width, height,
                     static_cast<qsizetype>(width) * 4, QImage::Format_RGB32);
        // Only PNG keeps the texts; JPEG and BMP get none.
        if (format_ == PictureFormat::kPng) {
            for (const auto& [key, value] : texts_) image.setText(key, value);
        }
        QImageWriter writer(&file_, writer_format(format_));
        if (format_ == PictureFormat::kJpeg) writer.setQuality(92);
        errno = 0;
        // errno is kept before cancelWriting, as in write_rows.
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
    std::unique_ptr<PngRowWriter> rows_;
};

}  // namespace

// Maps errno to a WriteFailure kind, e.g. EDQUOT counts as a full disk like ENOSPC; the raw number
// is passed on too.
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
    // A failed open gives only the reason, so no unopened target is handed out.
    if (auto failure = file->open()) return *failure;
    return std::unique_ptr<PictureTarget>(std::move(file));
}

std::optional<QString> write_picture_png(const std::vector<std::uint32_t>& pixels, int width,
                                         int height, const QList<QPair<QString, QString>>& texts,
                                         const QString& path)
{
    // On the stack: after a failed open or write, the QSaveFile goes uncommitted.
    QtPictureFile file(path, PictureFormat::kPng, texts);
    if (auto failure = file.open()) return failure;
    return file.write_pixels(pixels, width, height);
}

}  // namespace fractals
