#include "ui/mnemonic.h"

namespace rivaroz::ui {

std::string strip_mnemonic(std::string_view caption)
{
    std::string drawn(caption);
    if (const auto amp = drawn.find('&'); amp != std::string::npos) drawn.erase(amp, 1);
    return drawn;
}

char mnemonic_letter(std::string_view caption)
{
    const auto amp = caption.find('&');
    if (amp == std::string_view::npos || amp + 1 >= caption.size()) return '\0';
    const char letter = caption[amp + 1];
    return (letter >= 'A' && letter <= 'Z') ? static_cast<char>(letter - 'A' + 'a') : letter;
}

}  // namespace rivaroz::ui
