#include "forms/form4.h"

namespace rivaroz::forms {

namespace {

constexpr ui::WindowDescription kForm4{
    .name = "Form4",
    .caption = "Form4",
    .border_style = ui::BorderStyle::Sizable,
    .client = {300, 1470, 8985, 3390},
    .picture = ui::Asset::SplashPicture,
};

}  // namespace

const ui::WindowDescription& Form4::description() const { return kForm4; }

void Form4::attach_handlers(app::HandlerTable&) const {}

}  // namespace rivaroz::forms
