/*
 * Judges whether what a window was seen doing after a gesture is one expected effect and nothing
 * else, and reads the frame-log lines from which a program's camera and pause are observed.
 * effect_failures compares each observed flag, and the camera before and after, with what the
 * effect implies, and collects one message per mismatch. read_frame_line parses a log line into a
 * LoggedFrame, and observe_frame turns that into the scene, the held and paused flags and the two
 * cameras that effect_failures measures. The two name tables map gestures and effects to text and
 * back, for scripts.
 */
#include "explorer_judge.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "catalog.h"

namespace fractals::testing {

namespace {

// Where the camera was taken from the animation is known to a few
// milliseconds of its path: far less than a gesture moves it.
constexpr float kNear = 1e-3f;

constexpr std::pair<ExplorerGesture, std::string_view> kGestureNames[] = {
    {ExplorerGesture::kLetterKey, "letter-key"},
    {ExplorerGesture::kHeldLetterKey, "held-letter-key"},
    {ExplorerGesture::kShiftAlone, "shift-alone"},
    {ExplorerGesture::kEscape, "escape"},
    {ExplorerGesture::kLeftDrag, "left-drag"},
    {ExplorerGesture::kShiftLeftDrag, "shift-left-drag"},
    {ExplorerGesture::kRightDrag, "right-drag"},
    {ExplorerGesture::kRightClick, "right-click"},
    {ExplorerGesture::kLeftDoubleClick, "left-double-click"},
    {ExplorerGesture::kWheelAway, "wheel-away"},
    {ExplorerGesture::kMenuPause, "menu-pause"},
    {ExplorerGesture::kMenuNextFractal, "menu-next-fractal"},
};

constexpr std::pair<ExplorerEffect, std::string_view> kEffectNames[] = {
    {ExplorerEffect::kNextFractal, "next-fractal"},
    {ExplorerEffect::kNothing, "nothing"},
    {ExplorerEffect::kCloses, "closes"},
    {ExplorerEffect::kOrbits, "orbits"},
    {ExplorerEffect::kPans, "pans"},
    {ExplorerEffect::kMenuOpens, "menu-opens"},
    {ExplorerEffect::kFullScreen, "full-screen"},
    {ExplorerEffect::kZooms, "zooms"},
    {ExplorerEffect::kPauses, "pauses"},
};

// Linear search of a table. A value missing from the table gives "?" rather than failing, so an
// unlisted enumerator still prints in a failure message.
template <typename Value, std::size_t N>
std::string_view name_in(const std::pair<Value, std::string_view> (&names)[N], Value value)
{
    for (const auto& [named, name] : names)
        if (named == value) return name;
    return "?";
}

// Reverse of name_in: an unknown name gives nullopt, which callers must check.
template <typename Value, std::size_t N>
std::optional<Value> value_in(const std::pair<Value, std::string_view> (&names)[N],
                              std::string_view name)
{
    for (const auto& [value, named] : names)
        if (named == name) return value;
    return std::nullopt;
}

std::string yes_no(bool value)
{
    return value ? "yes" : "no";
}

// The words of a line, split at single spaces.
std::vector<std::string_view> words_of(std::string_view line)
{
    // Every single space splits, so runs of spaces make empty words: " a" gives "" and "a", and "a
    // b" gives three words. Either way the line then fails read_frame_line's word count. A
    // trailing space adds no word, because the loop ends once the rest is empty.
    std::vector<std::string_view> words;
    while (!line.empty()) {
        const std::size_t space = line.find(' ');
        words.push_back(line.substr(0, space));
        if (space == std::string_view::npos) break;
        line.remove_prefix(space + 1);
    }
    return words;
}

template <typename Number>
bool read_number(std::string_view text, Number& value)
{
    // The whole text must be consumed: "12x" fails because end stops short, and empty text fails
    // because from_chars reports an error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::vector<std::string> effect_failures(ExplorerEffect effect, const ExplorerObserved& seen,
                                         int from)
{
    // Every check runs, even after one fails, so a single call reports all the ways `seen`
    // differs.
    std::vector<std::string> failures;
    const auto expect = [&](bool holds, const std::string& what) {
        if (!holds) failures.push_back(what);
    };
    const bool next = effect == ExplorerEffect::kNextFractal;
    // Only kNextFractal expects the scene to advance; every other effect expects the starting
    // scene `from`.
    const int scene = next ? next_scene(from) : from;
    const std::string next_title(scene_info(next_scene(from)).title);
    // For effects other than kNextFractal, this only requires the title not to be the next
    // fractal's. It does not require it to equal the start's.
    expect((seen.title == next_title) == next, "title \"" + seen.title + "\", " +
                                                   (next ? "wanted \"" : "not wanted \"") +
                                                   next_title + "\"");
    expect(seen.scene == scene,
           "scene " + std::to_string(seen.scene) + ", wanted " + std::to_string(scene));
    expect(seen.closed == (effect == ExplorerEffect::kCloses), "closed: " + yes_no(seen.closed));
    expect(seen.full_screen == (effect == ExplorerEffect::kFullScreen),
           "full screen: " + yes_no(seen.full_screen));
    expect(seen.paused == (effect == ExplorerEffect::kPauses), "paused: " + yes_no(seen.paused));
    const bool camera = effect == ExplorerEffect::kOrbits || effect == ExplorerEffect::kPans ||
                        effect == ExplorerEffect::kZooms;
    expect(seen.camera_held == camera, "camera held: " + yes_no(seen.camera_held));
    // The menu is judged only for these two effects; after any other effect it may be shown or
    // hidden.
    if (effect == ExplorerEffect::kMenuOpens || effect == ExplorerEffect::kNothing)
        expect(seen.menu_shown == (effect == ExplorerEffect::kMenuOpens),
               "menu shown: " + yes_no(seen.menu_shown));
    // Target movement is the sum of absolute axis changes: a move of (0.0005, 0, 0.0007) gives
    // 0.0012, which is over kNear. Only azimuth is compared for turning; elevation is not.
    const float target_moved = std::abs(seen.after.target.x - seen.before.target.x) +
                               std::abs(seen.after.target.y - seen.before.target.y) +
                               std::abs(seen.after.target.z - seen.before.target.z);
    const float turned = std::abs(seen.after.azimuth - seen.before.azimuth);
    const std::string moved =
        "turned by " + std::to_string(turned) + ", target moved by " + std::to_string(target_moved);
    if (effect == ExplorerEffect::kOrbits)
        expect(turned > kNear && target_moved < kNear, "not an orbit: " + moved);
    if (effect == ExplorerEffect::kPans)
        expect(turned < kNear && target_moved > kNear, "not a pan: " + moved);
    // A zoom only needs a shorter distance; turning and target movement are not judged for it.
    if (effect == ExplorerEffect::kZooms)
        expect(seen.after.distance < seen.before.distance,
               "not nearer: distance " + std::to_string(seen.before.distance) + " to " +
                   std::to_string(seen.after.distance));
    return failures;
}

std::optional<LoggedFrame> read_frame_line(std::string_view line)
{
    // Drops a CR, so logs written with CRLF line ends read alike.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::vector<std::string_view> words = words_of(line);
    // frame <ms> scene <n> <w>x<h> of <W>x<H> samples <s> at <seconds> [view <6 numbers>] <state>
    if (words.size() != 12 && words.size() != 19) return std::nullopt;
    LoggedFrame frame;
    // The millisecond, size and sample words are not read; only their places in the line are
    // assumed.
    if (words[0] != "frame" || words[2] != "scene" || !read_number(words[3], frame.scene) ||
        words[9] != "at" || !read_number(words[10], frame.seconds))
        return std::nullopt;
    if (words.size() == 19) {
        OrbitView view;
        float* const fields[] = {&view.azimuth,  &view.elevation, &view.distance,
                                 &view.target.x, &view.target.y,  &view.target.z};
        if (words[11] != "view") return std::nullopt;
        for (std::size_t i = 0; i < 6; ++i)
            if (!read_number(words[12 + i], *fields[i])) return std::nullopt;
        frame.view = view;
    }
    frame.state = std::string(words.back());
    if (frame.state != "moving" && frame.state != "still" && frame.state != "finished")
        return std::nullopt;
    return frame;
}

// "still" and "finished" both count as not moving. A still frame with a view means the camera is
// held; a still frame without one means paused. A moving frame sets neither.
void observe_frame(const LoggedFrame& frame, ExplorerObserved& seen)
{
    seen.scene = frame.scene;
    const bool still = frame.state != "moving";
    // Held, the animation's clock stands where the camera was taken.
    seen.camera_held = still && frame.view.has_value();
    seen.paused = still && !frame.view;
    const std::optional<RayScene> marched = marched_scene(scene_at(frame.scene));
    // If the scene cannot be marched, the previous before and after are kept unchanged.
    if (!marched) return;
    seen.before = path_view(*marched, frame.seconds);
    // With no user view, after equals before, so the camera counts as not moved.
    seen.after = frame.view.value_or(seen.before);
}

std::string_view gesture_name(ExplorerGesture gesture)
{
    return name_in(kGestureNames, gesture);
}

std::string_view effect_name(ExplorerEffect effect)
{
    return name_in(kEffectNames, effect);
}

std::optional<ExplorerGesture> gesture_named(std::string_view name)
{
    return value_in(kGestureNames, name);
}

std::optional<ExplorerEffect> effect_named(std::string_view name)
{
    return value_in(kEffectNames, name);
}

}  // namespace fractals::testing
