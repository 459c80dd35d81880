/*
 * Hands out make_wgl_context as the frame loop's GPU context maker.
 */
#include "gpu_offer.h"

#include "wgl_context.h"

namespace fractals {

std::function<GlContextOffer()> gpu_context_maker()
{
    return make_wgl_context;
}

}  // namespace fractals
