/*
 * Converts UTF-8 text and font descriptions into Qt's string and font types; the description's
 * weight is handed to Qt's weight scale without conversion.
 */
#pragma once

#include <QFont>
#include <QString>
#include <string_view>

#include "ui/font.h"

namespace rivaroz::qt {

inline QString to_qstring(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline QFont to_qfont(const ui::FontDescription& description)
{
    QFont font(to_qstring(description.face));
    font.setPointSizeF(description.points);
    font.setWeight(static_cast<QFont::Weight>(description.weight));
    return font;
}

}  // namespace rivaroz::qt
