/*
 * Puts a frame on the system clipboard as an image, and picks the single local file out of dropped
 * data; both answer in plain std types. A null clipboard gives the reason instead of being used,
 * and nullopt means the picture was placed.
 */
#include "clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QUrl>

namespace fractals {

std::optional<std::string> put_picture_on_clipboard(const std::vector<std::uint32_t>& pixels,
                                                    int width, int height)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) return "no hay portapapeles en esta sesión.";
    // A copy: the clipboard keeps the picture after these pixels are gone.
    clipboard->setImage(QImage(reinterpret_cast<const uchar*>(pixels.data()), width, height,
                               static_cast<qsizetype>(width) * 4, QImage::Format_RGB32)
                            .copy());
    return std::nullopt;
}

std::optional<std::string> dropped_file(const QMimeData* data)
{
    // Anything but exactly one URL gives nothing, so a drop of two files is refused whole rather
    // than opening the first.
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return std::nullopt;
    const QUrl url = data->urls().front();
    // Remote links have no local path and are refused.
    if (!url.isLocalFile()) return std::nullopt;
    return url.toLocalFile().toStdString();
}

}  // namespace fractals
