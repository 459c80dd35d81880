#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace fractals {

// A picture of a fractal window as a PNG file, with text chunks that say what
// it shows. Writes a temporary file beside `path` and renames it only once
// complete, so a failure leaves nothing behind. Returns the reason in Spanish
// when it could not be written.
std::optional<QString> write_picture_png(const std::vector<std::uint32_t>& pixels, int width,
                                         int height, const QList<QPair<QString, QString>>& texts,
                                         const QString& path);

// "Fractal Kortiva 2026-12-13 18.04.12.png"
QString picture_file_name(const QString& title, const QDateTime& when);

// Why a file could not be written, from the system's error number, in Spanish.
QString write_failure_reason(int error_number);

}  // namespace fractals
