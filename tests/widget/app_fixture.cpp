#include "app_fixture.h"

#include <QCoreApplication>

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
    return ui::twips_to_pixels(twips, dpi());
}

}  // namespace rivaroz::testing
