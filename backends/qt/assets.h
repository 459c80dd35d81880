#pragma once

#include <QIcon>
#include <QPixmap>

#include "ui/asset.h"

namespace rivaroz::qt {

// The artwork embedded in the program as Qt resources.
QPixmap load_picture(ui::Asset asset);
QIcon load_icon(ui::Asset asset);

}  // namespace rivaroz::qt
