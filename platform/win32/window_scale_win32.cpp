// Implemented: the main window's font and icons at its display's scale, and
// its move to a display of another scale (WM_DPICHANGED): the new DPI, the
// place Windows suggests, and font and icons made anew for it. The program
// places its controls afterwards. Lacking: scales that differ per axis.
#include "platform/scale.h"
#include "platform/win32/scale_win32.h"
#include "platform/win32/toolkit_win32.h"

#include <cwchar>
#include <initializer_list>
#include <utility>

namespace lumidor::win32 {
namespace {

int CALLBACK NoteFontFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool FontExists(HDC context, const wchar_t* face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(wanted.lfFaceName, face, LF_FACESIZE - 1);
    bool found = false;
    EnumFontFamiliesExW(context, &wanted, NoteFontFound, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

// The layout's pixel sizes were made for the 8-point sans serif of the
// classic dialogs, which Windows' DEFAULT_GUI_FONT maps to. Wine maps that to
// the wider Tahoma, so the face is asked for by name. Wine has only the
// bitmap MS Sans Serif, whose few sizes do not grow evenly with the scale (at
// 150 % its captions outgrow their controls): at other scales an outline
// sans serif stands in, Liberation Sans with Arial's metrics.
HFONT MakeDialogFont(int dpi) {
    HDC screen = GetDC(nullptr);
    if (screen == nullptr)
        return nullptr;
    const int height = -MulDiv(8, dpi, 72);
    HFONT font = nullptr;
    const std::initializer_list<const wchar_t*> at96 = {L"Microsoft Sans Serif", L"MS Sans Serif"};
    const std::initializer_list<const wchar_t*> scaled = {L"Microsoft Sans Serif",
                                                          L"Liberation Sans", L"MS Sans Serif"};
    for (const wchar_t* face : dpi == platform::BaseDpi ? at96 : scaled) {
        if (!FontExists(screen, face))
            continue;
        font = CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           DEFAULT_PITCH | FF_DONTCARE, face);
        if (font != nullptr)
            break;
    }
    ReleaseDC(nullptr, screen);
    return font;
}

} // namespace

void MakeFontForDpi(int dpi) {
    Toolkit& toolkit = State();
    HFONT old = toolkit.ownFont ? toolkit.font : nullptr;
    toolkit.font = MakeDialogFont(dpi);
    toolkit.ownFont = toolkit.font != nullptr;
    if (toolkit.font == nullptr)
        toolkit.font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    if (old != nullptr) {
        SetFontOfControls();
        DeleteObject(old);
    }
}

void SetIconsForDpi() {
    Toolkit& toolkit = State();
    if (toolkit.iconFile.empty())
        return;
    HICON icon = IconForDpi(toolkit.iconFile, 0, SM_CXICON, toolkit.dpi);
    HICON smallIcon = IconForDpi(toolkit.iconFile, 0, SM_CXSMICON, toolkit.dpi);
    if (icon != nullptr)
        SendMessageW(toolkit.mainWindow, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    if (smallIcon != nullptr)
        SendMessageW(toolkit.mainWindow, WM_SETICON, ICON_SMALL,
                     reinterpret_cast<LPARAM>(smallIcon));
    for (auto [held, made] :
         {std::pair{&toolkit.scaledIcon, icon}, std::pair{&toolkit.scaledSmallIcon, smallIcon}}) {
        if (made == nullptr)
            continue;
        if (*held != nullptr)
            DestroyIcon(*held);
        *held = made;
    }
}

void AdoptDpi(int dpi, const RECT& suggested) {
    Toolkit& toolkit = State();
    toolkit.dpi = dpi;
    MakeFontForDpi(dpi);
    SetWindowPos(toolkit.mainWindow, nullptr, suggested.left, suggested.top,
                 suggested.right - suggested.left, suggested.bottom - suggested.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SetIconsForDpi();
    SetNotificationIconForDpi();
}

void FreeScaledResources() {
    Toolkit& toolkit = State();
    if (toolkit.ownFont && toolkit.font != nullptr)
        DeleteObject(toolkit.font);
    for (HICON icon :
         {toolkit.scaledIcon, toolkit.scaledSmallIcon, toolkit.windowIcon, toolkit.windowSmallIcon})
        if (icon != nullptr)
            DestroyIcon(icon);
}

} // namespace lumidor::win32
