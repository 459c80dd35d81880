/*
 * Maps each artwork asset to a path in the Qt resource system and loads it as a pixmap or an icon.
 * kNone, or any asset without a path, yields an empty QPixmap or QIcon.
 */
#include "backends/qt/assets.h"

namespace rivaroz::qt {

namespace {

QString resource_path(ui::Asset asset)
{
    switch (asset) {
    case ui::Asset::kApplicationIcon: return QStringLiteral(":/assets/app.ico");
    case ui::Asset::kSplashPicture: return QStringLiteral(":/assets/splash.bmp");
    case ui::Asset::kEmblemPicture: return QStringLiteral(":/assets/emblem.bmp");
    case ui::Asset::kNone: break;
    }
    return {};
}

}  // namespace

QPixmap load_picture(ui::Asset asset)
{
    if (asset == ui::Asset::kNone) return {};
    return QPixmap(resource_path(asset));
}

QIcon load_icon(ui::Asset asset)
{
    if (asset == ui::Asset::kNone) return {};
    return QIcon(resource_path(asset));
}

}  // namespace rivaroz::qt
