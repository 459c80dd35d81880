// Apart from the point cloud's renderer, so that a saved view can be checked
// against the camera's path without it.
#include "point_cloud.h"

namespace fractals {

OrbitPath cloud_orbit()
{
    // Start facing the two wings, then circle round them.
    return {{{0, 0.05f, 0}, 3.3f, 1.45f, 0.2f}, 0.12f, 0.75f};
}

}  // namespace fractals
