// libFuzzer over the reader of saved views: whatever the bytes, it neither
// crashes nor reads out of bounds, and a view it returns is one the frame
// loop can draw.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "catalog.h"
#include "saved_view.h"

namespace {

bool drawable(const fractals::FrameLoop::Moment& moment)
{
    if (moment.scene < 0 || moment.scene >= fractals::kSceneCount) return false;
    if (!std::isfinite(moment.seconds) || moment.seconds < 0.0) return false;
    if (!moment.view) return true;
    const fractals::OrbitView& view = *moment.view;
    return std::isfinite(view.target.x) && std::isfinite(view.target.y) &&
           std::isfinite(view.target.z) && std::isfinite(view.distance) && view.distance > 0.0f &&
           std::isfinite(view.azimuth) && std::isfinite(view.elevation);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fractals::SavedView view = fractals::read_saved_view({data, size}, "vista.png");
    if (const auto* moment = std::get_if<fractals::FrameLoop::Moment>(&view)) {
        if (!drawable(*moment)) std::abort();
    } else if (std::get<std::string>(view).rfind("No se pudo abrir la vista de «vista.png»: ", 0) !=
               0) {
        std::abort();
    }
    return 0;
}
