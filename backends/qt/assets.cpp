#include "backends/qt/assets.h"

namespace rivaroz::qt {

namespace {

QString resource_path(ui::Asset asset) {
    switch (asset) {
    case ui::Asset::ApplicationIcon: return QStringLiteral(":/assets/app.ico");
    case ui::Asset::SplashPicture: return QStringLiteral(":/assets/splash.bmp");
    case ui::Asset::EmblemPicture: return QStringLiteral(":/assets/emblem.bmp");
    case ui::Asset::None: break;
    }
    return {};
}

}  // namespace

QPixmap load_picture(ui::Asset asset) {
    if (asset == ui::Asset::None) return {};
    return QPixmap(resource_path(asset));
}

QIcon load_icon(ui::Asset asset) {
    if (asset == ui::Asset::None) return {};
    return QIcon(resource_path(asset));
}

}  // namespace rivaroz::qt
