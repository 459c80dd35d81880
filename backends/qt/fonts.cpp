#include "backends/qt/fonts.h"

#include <QFontInfo>
#include <QStringList>
#include <string_view>

#include "backends/qt/text.h"
#include "ui/font_stand_ins.h"

namespace rivaroz::qt {

void install_font_substitutes()
{
    for (const ui::FontStandIn& stand_in : ui::kFontStandIns) {
        QStringList families;
        for (const std::string_view family : stand_in.families) families << to_qstring(family);
        QFont::insertSubstitutions(to_qstring(stand_in.face), families);
    }
}

QFont resolve_font(const ui::FontDescription& description)
{
    QFont font = to_qfont(description);
    const ui::FontStandIn* stand_in = ui::font_stand_in(description.face);
    // The comparison ignores case, so a face installed under other capitalisation counts as
    // present and is not narrowed.
    if (stand_in && stand_in->stretch != QFont::Unstretched &&
        QFontInfo(font).family().compare(to_qstring(description.face), Qt::CaseInsensitive) != 0) {
        font.setStretch(stand_in->stretch);
    }
    return font;
}

}  // namespace rivaroz::qt
