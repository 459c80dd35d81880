#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "picture_format.h"
#include "picture_saver.h"

namespace fractals {

// The file a picture of a fractal window goes to, in `format`: a temporary
// file beside `path` is made at once and put in place of `path` only once
// the picture is written, so a folder that cannot be written is known before
// anything is drawn and a failure (or the end of the program, by any means)
// leaves nothing behind. A PNG carries `texts` as text chunks that say what
// it shows. The reason in Spanish when the file cannot be made.
std::variant<std::unique_ptr<PictureTarget>, QString> open_picture_file(
    const QString& path, PictureFormat format, const QList<QPair<QString, QString>>& texts);

// The same at once, as a PNG; the reason in Spanish when it could not be written.
std::optional<QString> write_picture_png(const std::vector<std::uint32_t>& pixels, int width,
                                         int height, const QList<QPair<QString, QString>>& texts,
                                         const QString& path);

// Why a file could not be written, from the system's error number, in Spanish.
QString write_failure_reason(int error_number);

}  // namespace fractals
