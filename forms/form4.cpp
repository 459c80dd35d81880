/*
 * Describes the sizable farewell window, which shows the same splash picture as Form3 and has no
 * handlers here.
 */
#include "forms/form_units.h"

namespace rivaroz::forms {

constexpr ui::WindowDescription kForm4{
    .name = "Form4",
    .caption = "Form4",
    .border_style = ui::BorderStyle::kSizable,
    .client = {300, 1470, 8985, 3390},
    .picture = ui::Asset::kSplashPicture,
};

}  // namespace rivaroz::forms
