/*
 * Checks QT_SCALE_FACTOR before Qt starts. When its value is not a positive finite number, the
 * variable is removed from the environment and a message is returned for the caller to print.
 */
#include "backends/qt/startup/scale_factor.h"

#include <cmath>
#include <cstdlib>

namespace rivaroz::qt {

namespace {

constexpr const char* kScaleFactorVariable = "QT_SCALE_FACTOR";

}  // namespace

bool usable_scale_factor(const QByteArray& value)
{
    bool parsed = false;
    const double factor = value.toDouble(&parsed);  // as Qt parses it
    // For example, "1.5" passes, while "0", "-2" and text that does not parse fail.
    return parsed && std::isfinite(factor) && factor > 0;
}

QString drop_unusable_scale_factor(const QString& program)
{
    const char* value = std::getenv(kScaleFactorVariable);
    // Unset or empty means nothing to do, and a usable value is left for Qt.
    if (!value || !*value || usable_scale_factor(value)) return {};
    const QString refusal =
        QStringLiteral("%1: %2=\"%3\" no es un número positivo; se ignora.")
            .arg(program, QLatin1StringView(kScaleFactorVariable), QString::fromLocal8Bit(value));
    ::unsetenv(kScaleFactorVariable);
    return refusal;
}

}  // namespace rivaroz::qt
