#pragma once

#include <QByteArray>
#include <QString>

namespace rivaroz::qt {

// Whether Qt can draw at QT_SCALE_FACTOR `value`: a positive, finite number
// as Qt reads it. Qt takes whatever parses, and a negative factor crashes it
// while zero shows no window at all.
bool usable_scale_factor(const QByteArray& value);

// Unsets a QT_SCALE_FACTOR that Qt cannot use, before Qt reads it, and
// returns the line saying so; "" when it is unset, empty or usable.
QString drop_unusable_scale_factor(const QString& program);

}  // namespace rivaroz::qt
