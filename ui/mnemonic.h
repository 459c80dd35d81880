#pragma once

#include <string>
#include <string_view>

namespace rivaroz::ui {

// An ampersand in a caption marks the next letter as its mnemonic: the
// ampersand is not drawn and the letter is underlined. Captions here hold at
// most one ampersand.

// The caption as drawn, without its ampersand.
std::string strip_mnemonic(std::string_view caption);

}  // namespace rivaroz::ui
