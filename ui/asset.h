#pragma once

namespace rivaroz::ui {

// The artwork shipped inside the program. Each back end embeds the files of
// assets/ in its own way and maps these names onto them.
enum class Asset {
    kNone,
    kApplicationIcon,  // 32 x 32, 16 colours with a transparency mask
    kSplashPicture,    // 600 x 274, 256-colour palette
    kEmblemPicture,    // 400 x 466, 256-colour palette
};

}  // namespace rivaroz::ui
