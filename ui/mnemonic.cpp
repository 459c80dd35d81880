/*
 * Removes only the first ampersand from a copy of the caption, so "&Close" becomes "Close".
 */
#include "ui/mnemonic.h"

namespace rivaroz::ui {

std::string strip_mnemonic(std::string_view caption)
{
    std::string drawn(caption);
    if (const auto amp = drawn.find('&'); amp != std::string::npos) drawn.erase(amp, 1);
    return drawn;
}

}  // namespace rivaroz::ui
