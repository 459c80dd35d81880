/*
 * Builds the PNG text entries of a saved picture and its file name. Numbers go through
 * std::to_chars, which ignores the locale. Time gets three fixed decimals, Camera six significant
 * digits, and View the shortest text that reads back as the same float. as_written rounds the
 * moment's seconds to those same three decimals, so a picture drawn from the rounded moment
 * matches its Time text.
 */
#include "picture_metadata.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "orbit_view.h"

namespace fractals {

namespace {

std::string number(double value, std::chars_format format, int precision)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value, format, precision).ptr;
    return std::string(text, end);
}

// The shortest text that reads back as the same float.
std::string exact(float value)
{
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string coordinates(Vec3 point)
{
    return number(point.x, std::chars_format::general, 6) + ' ' +
           number(point.y, std::chars_format::general, 6) + ' ' +
           number(point.z, std::chars_format::general, 6);
}

}  // namespace

PictureTexts picture_texts(std::string_view title, const FrameLoop::Moment& moment)
{
    PictureTexts texts{{"Title", std::string(title)},
                       {"Time", number(moment.seconds, std::chars_format::fixed, 3)}};
    // Without a user view, a scene that marched_scene finds at this index gets its path camera at
    // this time; otherwise Camera falls back to the fixed "animation path" text.
    std::optional<OrbitView> camera = moment.view;
    if (!camera) {
        if (const auto scene = marched_scene(scene_at(moment.scene)))
            camera = path_view(*scene, moment.seconds);
    }
    if (camera)
        texts.emplace_back("Camera", "eye " + coordinates(camera->eye()) + " target " +
                                         coordinates(camera->target));
    else
        texts.emplace_back("Camera", "animation path");
    if (const auto& view = moment.view)
        texts.emplace_back("View", "target " + exact(view->target.x) + ' ' + exact(view->target.y) +
                                       ' ' + exact(view->target.z) + " distance " +
                                       exact(view->distance) + " azimuth " + exact(view->azimuth) +
                                       " elevation " + exact(view->elevation));
    return texts;
}

FrameLoop::Moment as_written(FrameLoop::Moment moment)
{
    // Example: 12.34567 s times 1000 is 12345.67, which rounds to 12346, giving 12.346, exactly
    // what number() writes with three fixed decimals.
    moment.seconds = std::round(moment.seconds * 1000.0) / 1000.0;
    return moment;
}

std::string picture_file_name(std::string_view title, const LocalTime& when)
{
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, " %04d-%02d-%02d %02d.%02d.%02d.png", when.year, when.month,
                  when.day, when.hour, when.minute, when.second);
    return std::string(title) + stamp;
}

}  // namespace fractals
