/*
 * Renders a point cloud in two passes. Points are packed once into a vertex buffer and splatted
 * with additive blending into an RG32F target of sums at the band's size. A full-screen pass then
 * lights those sums into the picture. The caller's cover_array is bound again after each use of
 * the cloud's own vertex array.
 */
#include "gl_point_cloud.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "camera.h"
#include "point_cloud.h"

namespace fractals {

GlPointCloud::~GlPointCloud()
{
    if (buffer_ != 0) gl_.DeleteBuffers(1, &buffer_);
    if (array_ != 0) gl_.DeleteVertexArrays(1, &array_);
}

// The cloud's points in a buffer of their own, four 16-bit numbers each.
void GlPointCloud::upload(const PointCloud& points_of, GLuint cover_array)
{
    // A different cloud object is packed again, but edits made in place to the same object are not
    // picked up.
    if (uploaded_ == &points_of) return;
    const std::size_t n = points_of.size();
    std::vector<std::uint16_t> packed(4 * n);
    for (std::size_t i = 0; i < n; ++i) {
        // Coordinates are stored as 16-bit patterns and later read as GL_SHORT, so negatives come
        // back intact. For example, −5 is stored as 65531 and read back as −5.
        packed[4 * i] = static_cast<std::uint16_t>(points_of.x[i]);
        packed[4 * i + 1] = static_cast<std::uint16_t>(points_of.y[i]);
        packed[4 * i + 2] = static_cast<std::uint16_t>(points_of.z[i]);
        packed[4 * i + 3] = points_of.hue[i];
    }
    if (array_ == 0) {
        gl_.GenVertexArrays(1, &array_);
        gl_.GenBuffers(1, &buffer_);
    }
    gl_.BindVertexArray(array_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, buffer_);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(std::uint16_t)),
                   packed.data(), GL_STATIC_DRAW);
    // The stride of 8 is one point's four 2-byte numbers. The position is three shorts at offset 0
    // and the hue is one unsigned short at offset 6. Neither is normalised, so the shader receives
    // the raw integers.
    gl_.VertexAttribPointer(0, 3, GL_SHORT, GL_FALSE, 8, nullptr);
    gl_.VertexAttribPointer(1, 1, GL_UNSIGNED_SHORT, GL_FALSE, 8,
                            reinterpret_cast<const void*>(std::uintptr_t{6}));
    gl_.EnableVertexAttribArray(0);
    gl_.EnableVertexAttribArray(1);
    gl_.BindVertexArray(cover_array);
    uploaded_ = &points_of;
    count_ = n;
}

// Splats the points' weights and hues, then lights the sums, as the CPU does.
void GlPointCloud::draw(const PointCloud& points_of, double seconds, const FrameView& frame,
                        const OrbitView* view, GlTarget& picture, GLuint cover_array)
{
    upload(points_of, cover_array);
    const int width = frame.width, height = frame.full_height();
    const Camera cam = cloud_camera(view != nullptr ? *view : cloud_orbit().at(seconds), frame);
    const float pixel = cam.pixel_angle, unit = PointCloud::kUnit;
    const Vec3 fwd = cam.forward;
    const Vec3 right = cam.right * (1.0f / (pixel * pixel));
    const Vec3 down = cam.down * (1.0f / (pixel * pixel));
    sums_.draw_into(width, frame.height);
    // The sums are cleared every frame because blending adds onto whatever is already there.
    gl_.ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl_.Clear(GL_COLOR_BUFFER_BIT);
    gl_.Enable(GL_BLEND);
    gl_.BlendFunc(GL_ONE, GL_ONE);
    points_.use();
    // Each axis is scaled by kUnit with its dot product against the eye in w. The shader can then
    // take axis·p − w on the raw integer position p to get axis·(point − eye).
    points_.set("u_forward", fwd.x * unit, fwd.y * unit, fwd.z * unit, dot(cam.eye, fwd));
    points_.set("u_right", right.x * unit, right.y * unit, right.z * unit, dot(cam.eye, right));
    points_.set("u_down", down.x * unit, down.y * unit, down.z * unit, dot(cam.eye, down));
    points_.set("u_centre", cam.center_x, cam.center_y);
    points_.set_ints("u_picture", width, height);
    points_.set("u_first_row", frame.first_row);
    points_.set("u_rows", frame.height);
    gl_.BindVertexArray(array_);
    gl_.DrawArrays(GL_POINTS, 0, static_cast<GLsizei>(count_));
    gl_.BindVertexArray(cover_array);
    gl_.Disable(GL_BLEND);

    picture.draw_into(width, frame.height);
    cloud_.use();
    const Look look = attractor_look();
    static constexpr const char* kStops[] = {"u_palette[0]", "u_palette[1]", "u_palette[2]",
                                             "u_palette[3]"};
    for (std::size_t i = 0; i < 4; ++i) cloud_.set(kStops[i], look.palette.stops[i]);
    cloud_.set("u_sky_top", look.sky_top);
    cloud_.set("u_sky_horizon", look.sky_horizon);
    const double all_pixels = static_cast<double>(width) * static_cast<double>(height);
    // Exposure follows pixels per point. For example, 1920×1080 with 518,400 points gives 0.25 ×
    // 2,073,600 / 518,400 = 1.0. The max with 1 keeps an empty cloud from dividing by zero.
    cloud_.set("u_exposure",
               static_cast<float>(0.25 * all_pixels /
                                  static_cast<double>(std::max<std::size_t>(count_, 1))));
    cloud_.set("u_first_row", frame.first_row);
    cloud_.set("u_picture_height", height);
    cloud_.set("u_sums", 0);
    sums_.read_from(0);
    gl_.DrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace fractals
