#include "backends/qt/fonts.h"

#include <QFontInfo>
#include <QStringList>
#include <string_view>

#include "backends/qt/text.h"

namespace rivaroz::qt {

namespace {

struct StandIn {
    std::string_view face;
    std::initializer_list<const char*> families;  // first installed one wins
    int stretch;                                  // percent of the stand-in's natural width
};

// Liberation Sans and Nimbus Sans share Arial's widths, about 4 % wider than
// the bitmap sans serif they replace; at 96 % the one-line help texts stay on
// one line. The decorative faces fall back on the URW set that comes with
// Ghostscript, which most systems have.
const StandIn kStandIns[] = {
    {"MS Sans Serif", {"Liberation Sans", "Arimo", "Nimbus Sans", "DejaVu Sans"}, 96},
    {"Slicker", {"Lobster Two", "Lobster", "URW Gothic"}, 100},
    {"Dahrlin", {"Dancing Script", "Z003"}, 100},
};

const StandIn* stand_in_for(std::string_view face)
{
    for (const StandIn& stand_in : kStandIns) {
        if (stand_in.face == face) return &stand_in;
    }
    return nullptr;
}

}  // namespace

void install_font_substitutes()
{
    for (const StandIn& stand_in : kStandIns) {
        QStringList families;
        for (const char* family : stand_in.families) families << QString::fromLatin1(family);
        QFont::insertSubstitutions(to_qstring(stand_in.face), families);
    }
}

QFont resolve_font(const ui::FontDescription& description)
{
    QFont font = to_qfont(description);
    const StandIn* stand_in = stand_in_for(description.face);
    if (stand_in && stand_in->stretch != QFont::Unstretched &&
        QFontInfo(font).family().compare(to_qstring(description.face), Qt::CaseInsensitive) != 0) {
        font.setStretch(stand_in->stretch);
    }
    return font;
}

}  // namespace rivaroz::qt
