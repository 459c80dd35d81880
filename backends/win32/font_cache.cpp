#include "backends/win32/font_cache.h"

#include <cmath>
#include <cwchar>

namespace rivaroz::win32 {
namespace {

LONG height_for(double points, int dpi)
{
    // A negative height asks for character height, not cell height: 9 points at 96 dpi is -12.
    return -static_cast<LONG>(std::lround(points * dpi / 72.0));
}

}  // namespace

FontCache::FontCache(HINSTANCE module, int dpi) : embedded_(module), dpi_(dpi) {}

FontCache::~FontCache()
{
    for (const auto& [key, font] : fonts_) {
        DeleteObject(font);
    }
}

HFONT FontCache::font_for(const ui::FontDescription& description)
{
    // The key uses the requested face, not the face substituted for it.
    Key key{std::string(description.face), description.points, description.weight};
    if (const auto found = fonts_.find(key); found != fonts_.end()) {
        return found->second;
    }
    LOGFONTW wanted{};
    wanted.lfHeight = height_for(description.points, dpi_);
    wanted.lfWeight = description.weight;
    wanted.lfCharSet = DEFAULT_CHARSET;
    wanted.lfOutPrecision = OUT_DEFAULT_PRECIS;
    wanted.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    wanted.lfQuality = DEFAULT_QUALITY;
    wanted.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    const std::wstring face = embedded_.face_for(description.face);
    wcsncpy_s(wanted.lfFaceName, LF_FACESIZE, face.c_str(), _TRUNCATE);
    HFONT font = CreateFontIndirectW(&wanted);
    // A failed creation is cached as nullptr as well.
    fonts_.emplace(std::move(key), font);
    return font;
}

}  // namespace rivaroz::win32
