#include "app_fixture.h"

#include <QCoreApplication>
#include <cmath>

#include "forms/form_table.h"

namespace rivaroz::testing {

AppFixture::AppFixture()
    : registry(std::make_unique<app::WindowRegistry>(backend, forms::program_forms()))
{}

AppFixture::~AppFixture()
{
    registry.reset();
    settle();
}

qt::TopLevelWidget& AppFixture::window(std::string_view name) const
{
    return static_cast<qt::QtNativeWindow&>(registry->native(name)).widget();
}

void AppFixture::settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

int AppFixture::px(int twips)
{
    // Written out here rather than taken from the code under test: a twip is
    // 1/1440 inch, and a pixel count is rounded half away from zero.
    const double exact = twips * dpi() / 1440.0;
    return static_cast<int>(std::lround(exact));
}

}  // namespace rivaroz::testing
