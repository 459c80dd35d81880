/*
 * Loads the executable's built-in artwork by mapping each asset to its resource identifier.
 * Bitmaps are loaded once as DIB sections, kept per asset and deleted with the object; icons are
 * loaded shared at the requested size on every call and left to the system.
 */
#include "backends/win32/artwork.h"

#include "backends/win32/resource_ids.h"

namespace rivaroz::win32 {
namespace {

int resource_id(ui::Asset asset)
{
    // kNone and any value not listed map to 0.
    switch (asset) {
    case ui::Asset::kApplicationIcon: return RIVAROZ_ICON_APPLICATION;
    case ui::Asset::kSplashPicture: return RIVAROZ_BITMAP_SPLASH;
    case ui::Asset::kEmblemPicture: return RIVAROZ_BITMAP_EMBLEM;
    case ui::Asset::kNone: break;
    }
    return 0;
}

}  // namespace

Artwork::~Artwork()
{
    for (const auto& [asset, bitmap] : pictures_) {
        DeleteObject(bitmap);
    }
}

HBITMAP Artwork::picture(ui::Asset asset)
{
    if (asset == ui::Asset::kNone) {
        return nullptr;
    }
    if (const auto found = pictures_.find(asset); found != pictures_.end()) {
        return found->second;
    }
    // A failed load returns nullptr, and that result is cached too, so later calls return it
    // without trying again.
    auto* bitmap = static_cast<HBITMAP>(LoadImageW(instance_, MAKEINTRESOURCEW(resource_id(asset)),
                                                   IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    pictures_.emplace(asset, bitmap);
    return bitmap;
}

HICON Artwork::icon(ui::Asset asset, int size) const
{
    if (asset == ui::Asset::kNone) {
        return nullptr;
    }
    // LR_SHARED hands ownership to the system; the caller must not destroy the icon.
    return static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(resource_id(asset)),
                                         IMAGE_ICON, size, size, LR_SHARED));
}

}  // namespace rivaroz::win32
