#pragma once

#include <windows.h>

#include <map>

#include "ui/asset.h"

namespace rivaroz::win32 {

// The pictures and the icon built into the executable's resources.
class Artwork {
public:
    explicit Artwork(HINSTANCE instance) : instance_(instance) {}
    ~Artwork();
    Artwork(const Artwork&) = delete;
    Artwork& operator=(const Artwork&) = delete;

    // Loaded on first use and kept; nullptr for Asset::kNone.
    HBITMAP picture(ui::Asset asset);
    // The icon at `size` pixels square; owned by the system.
    HICON icon(ui::Asset asset, int size) const;

private:
    HINSTANCE instance_;
    std::map<ui::Asset, HBITMAP> pictures_;
};

}  // namespace rivaroz::win32
