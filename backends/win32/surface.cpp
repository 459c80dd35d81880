/*
 * Paints a container's Surface for WM_PAINT. The background colour, the picture and the lines are
 * drawn with the rectangles of visible covering children clipped out. Transparent labels that meet
 * the repainted area are then invalidated, so they draw themselves over it again.
 */
#include "backends/win32/surface.h"

namespace rivaroz::win32 {
namespace {

RECT rect_in_parent(HWND child, HWND parent)
{
    RECT rect{};
    GetWindowRect(child, &rect);
    // Treats the RECT as two POINTs, mapping both corners from screen to parent client
    // coordinates.
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void draw_picture(HDC target, HBITMAP picture)
{
    BITMAP size{};
    // Only the bitmap's width and height are read, so that it is copied at its natural size.
    GetObjectW(picture, sizeof size, &size);
    HDC source = CreateCompatibleDC(target);
    HGDIOBJ previous = SelectObject(source, picture);
    BitBlt(target, 0, 0, size.bmWidth, size.bmHeight, source, 0, 0, SRCCOPY);
    SelectObject(source, previous);
    DeleteDC(source);
}

void draw_lines(HDC target, const std::vector<ui::Segment>& lines)
{
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
    HGDIOBJ previous = SelectObject(target, pen);
    for (const ui::Segment& line : lines) {
        MoveToEx(target, line.x1, line.y1, nullptr);
        LineTo(target, line.x2, line.y2);
    }
    SelectObject(target, previous);
    DeleteObject(pen);
}

}  // namespace

void paint_surface(HWND window, const Surface& surface)
{
    PAINTSTRUCT paint{};
    HDC target = BeginPaint(window, &paint);
    for (HWND child : surface.covering_children) {
        if (IsWindowVisible(child)) {
            // Clipping these out keeps the fill and drawing below from painting over windows that
            // lie above the surface.
            const RECT covered = rect_in_parent(child, window);
            ExcludeClipRect(target, covered.left, covered.top, covered.right, covered.bottom);
        }
    }
    RECT client{};
    GetClientRect(window, &client);
    FillRect(target, &client, GetSysColorBrush(COLOR_BTNFACE));
    if (surface.picture != nullptr) {
        draw_picture(target, surface.picture);
    }
    draw_lines(target, surface.lines);
    EndPaint(window, &paint);

    // This runs after EndPaint, using the rcPaint it left. A label is redrawn only if its
    // rectangle meets the area just painted. FALSE keeps its background from being erased.
    for (HWND label : surface.transparent_labels) {
        const RECT area = rect_in_parent(label, window);
        RECT overlap{};
        if (IntersectRect(&overlap, &area, &paint.rcPaint)) {
            InvalidateRect(label, nullptr, FALSE);
        }
    }
}

}  // namespace rivaroz::win32
