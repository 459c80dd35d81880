// The faces the windows name are rarely installed here; what stands in for
// them must keep their character.
#include <QFontDatabase>
#include <QFontInfo>

#include "app_fixture.h"
#include "backends/qt/fonts.h"

namespace rivaroz::testing {
namespace {

// The back end installs the stand-ins when it is made.
class FontsTest : public AppFixture {};

TEST_F(FontsTest, DecorativeFacesAreNotDrawnInThePlainDefault)
{
    const QString plain = QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family();
    for (const ui::FontDescription& face :
         {ui::FontDescription{"Slicker", 15.75}, ui::FontDescription{"Dahrlin", 27.75}}) {
        SCOPED_TRACE(std::string(face.face));
        const QFont font = qt::resolve_font(face);
        const QString drawn_in = QFontInfo(font).family();
        EXPECT_NE(drawn_in, plain);
        EXPECT_NE(drawn_in, QFontInfo(qt::resolve_font(ui::kDefaultControlFont)).family());
    }
}

}  // namespace
}  // namespace rivaroz::testing
