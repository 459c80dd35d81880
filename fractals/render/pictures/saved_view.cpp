/*
 * Recovers the scene, moment and camera a saved picture was drawn at from its PNG text chunks, or
 * else gives a Spanish message naming the file. read_saved_view maps Title to a scene by catalogue
 * title and Time to seconds. It then takes the camera from View when present, or else from the
 * Camera text, and requires Time and Camera even when View is there. Each text is split into
 * space-separated words, matched against labels, parsed whole with from_chars and range-checked
 * before it becomes an OrbitView.
 */
#include "saved_view.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "catalog.h"
#include "orbit_view.h"
#include "png_chunks.h"

namespace fractals {

namespace {

// Far beyond anything a program draws or a camera reaches, yet small enough
// that arithmetic on them stays finite.
constexpr double kLatestSecond = 1e7;
constexpr float kFarthestCoordinate = 1e4f;
constexpr float kLargestAngle = 1e8f;
constexpr float kSteepest = 1.5708f;  // a little over a right angle
// Eye and target written with six significant digits tell the animation's
// camera from a user's to this share of their size.
constexpr float kSixDigits = 2e-5f;

std::string failure(std::string_view name, std::string_view reason)
{
    return "No se pudo abrir la vista de «" + std::string(name) + "»: " + std::string(reason);
}

std::vector<std::string_view> words(std::string_view text)
{
    std::vector<std::string_view> out;
    while (!text.empty()) {
        // Runs of spaces yield no empty words, so "a  b" splits into "a" and "b"; find's npos is
        // clamped to the text's end.
        const std::size_t end = std::min(text.find(' '), text.size());
        if (end > 0) out.push_back(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return out;
}

template <typename Number>
std::optional<Number> number(std::string_view word)
{
    Number value{};
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must parse, so "1.5x" stops early and is rejected.
    if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

const std::string* text_of(const PictureTexts& texts, std::string_view key)
{
    // The first text with the key wins.
    for (const auto& [k, value] : texts)
        if (k == key) return &value;
    return nullptr;
}

std::optional<int> scene_titled(std::string_view title)
{
    for (int scene = 0; scene < kSceneCount; ++scene)
        if (scene_info(scene).title == title) return scene;
    return std::nullopt;
}

// The numbers after each of `labels` in `text`, "label n ... label n ...";
// nothing when the words are not that.
std::optional<std::vector<std::string_view>> labelled(
    std::string_view text, std::initializer_list<std::pair<const char*, int>> labels)
{
    // For {eye 3, target 3}, "eye 1 2 3 target 4 5 6" gives the six number words in order. A
    // missing or misplaced label, too few numbers, or any word left over gives nothing.
    const std::vector<std::string_view> all = words(text);
    std::vector<std::string_view> numbers;
    std::size_t at = 0;
    for (const auto& [label, count] : labels) {
        if (at >= all.size() || all[at] != label) return std::nullopt;
        ++at;
        for (int i = 0; i < count; ++i, ++at) {
            if (at >= all.size()) return std::nullopt;
            numbers.push_back(all[at]);
        }
    }
    if (at != all.size()) return std::nullopt;
    return numbers;
}

enum class Numbers { kRead, kNotNumbers, kOutOfRange };

Numbers read_floats(const std::vector<std::string_view>& words, std::vector<float>& out)
{
    for (const std::string_view word : words) {
        const auto value = number<float>(word);
        if (!value) return Numbers::kNotNumbers;
        // from_chars accepts inf and nan; they parse, but are reported as out of range rather than
        // unreadable.
        if (!std::isfinite(*value)) return Numbers::kOutOfRange;
        out.push_back(*value);
    }
    return Numbers::kRead;
}

bool within(Vec3 point, float limit)
{
    return std::abs(point.x) <= limit && std::abs(point.y) <= limit && std::abs(point.z) <= limit;
}

bool near(Vec3 a, Vec3 b)
{
    const auto close = [](float x, float y) {
        // The tolerance is relative to the larger magnitude but never tighter than 2e-5 absolute:
        // 100 and 100.001 differ by 0.001, within 2e-5 × 100 = 0.002.
        return std::abs(x - y) <= kSixDigits * std::max({1.0f, std::abs(x), std::abs(y)});
    };
    return close(a.x, b.x) && close(a.y, b.y) && close(a.z, b.z);
}

struct ReadCamera {
    std::optional<OrbitView> view;
    std::string reason;  // empty when read
};

ReadCamera bad_camera(Numbers what, const std::string& text)
{
    return {std::nullopt, what == Numbers::kNotNumbers
                              ? "la cámara guardada («" + text + "») no se puede leer como números."
                              : "la cámara guardada («" + text + "») está fuera de rango."};
}

// "target x y z distance d azimuth a elevation e": the camera exactly as it
// was drawn from.
ReadCamera exact_camera(const std::string& text)
{
    const auto found =
        labelled(text, {{"target", 3}, {"distance", 1}, {"azimuth", 1}, {"elevation", 1}});
    if (!found) return bad_camera(Numbers::kNotNumbers, text);
    std::vector<float> v;
    if (const Numbers read = read_floats(*found, v); read != Numbers::kRead)
        return bad_camera(read, text);
    const OrbitView view{{v[0], v[1], v[2]}, v[3], v[4], v[5]};
    // The negated test refuses a zero or tiny distance, and elevation must stay within kSteepest
    // radians of the horizon.
    if (!within(view.target, kFarthestCoordinate) || !(view.distance > 1e-6f) ||
        view.distance > kFarthestCoordinate || std::abs(view.azimuth) > kLargestAngle ||
        std::abs(view.elevation) > kSteepest)
        return bad_camera(Numbers::kOutOfRange, text);
    return {view, {}};
}

// "eye x y z target x y z" to six digits, or "animation path". The eye and
// target of the animation's own camera mean no camera of the user's.
ReadCamera written_camera(const std::string& text, int scene, double seconds)
{
    // An empty view with no reason means the picture follows the animation's own camera.
    if (text == "animation path") return {};
    const auto found = labelled(text, {{"eye", 3}, {"target", 3}});
    if (!found) return bad_camera(Numbers::kNotNumbers, text);
    std::vector<float> v;
    if (const Numbers read = read_floats(*found, v); read != Numbers::kRead)
        return bad_camera(read, text);
    const Vec3 eye{v[0], v[1], v[2]}, target{v[3], v[4], v[5]};
    const Vec3 offset = eye - target;
    const float distance = length(offset);
    if (!within(eye, kFarthestCoordinate) || !within(target, kFarthestCoordinate) ||
        !(distance > 1e-6f))
        return bad_camera(Numbers::kOutOfRange, text);
    // When the scene is marched, its path camera at the saved moment is compared with the stored
    // eye and target; a match is read as the animation's camera, not the user's.
    if (const auto marched = marched_scene(scene_at(scene))) {
        const OrbitView path = path_view(*marched, seconds);
        if (near(path.eye(), eye) && near(path.target, target)) return {};
    }
    // Eye and target become an orbit about the target: eye (0,3,4) with the target at the origin
    // gives distance 5, azimuth atan2(4,0) = π/2 and elevation asin(0.6) ≈ 0.64. The clamp keeps
    // rounding from pushing the ratio outside asin's domain.
    return {OrbitView{target, distance, std::atan2(offset.z, offset.x),
                      std::asin(std::clamp(offset.y / distance, -1.0f, 1.0f))},
            {}};
}

}  // namespace

SavedView read_saved_view(std::span<const std::uint8_t> bytes, std::string_view name)
{
    const PngTextsRead png = read_png_texts(bytes);
    if (png.damage != PngDamage::kNone) return failure(name, png.detail);
    const std::string* title = text_of(png.texts, "Title");
    if (title == nullptr) return failure(name, "la imagen no guarda la vista de ningún fractal.");
    const std::optional<int> scene = scene_titled(*title);
    if (!scene) return failure(name, "la vista es de un fractal desconocido («" + *title + "»).");
    const std::string* time = text_of(png.texts, "Time");
    const std::string* camera_text = text_of(png.texts, "Camera");
    if (time == nullptr || camera_text == nullptr)
        return failure(name, "a la vista guardada le falta el momento o la cámara.");
    const auto seconds = number<double>(*time);
    if (!seconds) return failure(name, "el momento guardado («" + *time + "») no es un número.");
    // Written negated so a time that parses as NaN fails too.
    if (!(*seconds >= 0.0 && *seconds <= kLatestSecond))
        return failure(name, "el momento guardado («" + *time + "») está fuera de rango.");
    const std::string* exact = text_of(png.texts, "View");
    // View, the exact form, takes precedence; the Camera text is read only when View is absent.
    const ReadCamera camera =
        exact != nullptr ? exact_camera(*exact) : written_camera(*camera_text, *scene, *seconds);
    if (!camera.reason.empty()) return failure(name, camera.reason);
    return FrameLoop::Moment{*scene, *seconds, camera.view};
}

}  // namespace fractals
