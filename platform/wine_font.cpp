// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/wine_font.h"

#include <windows.h>

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QString>

namespace {

// Wine's ntdll exports its version; Windows' has no such function.
bool RunsUnderWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// The face that GDI draws the message font with: its own name when that font, or the one the
// registry maps it to, is installed, else the face GDI substitutes for it.
QString MessageFontFace() {
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof(metrics);
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0)) {
        return {};
    }
    const HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ previous = SelectObject(dc, font);
    wchar_t face[LF_FACESIZE] = {};
    const bool named = GetTextFaceW(dc, LF_FACESIZE, face) > 0;
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(font);
    return named ? QString::fromWCharArray(face) : QString();
}

}  // namespace

void UseWineMessageFont() {
    if (!RunsUnderWine()) {
        return;
    }
    const QString face = MessageFontFace();
    QFont font = QApplication::font();
    if (!QFontDatabase::hasFamily(face) || QFontInfo(font).family() == face) {
        return;
    }
    font.setFamilies({face});
    QApplication::setFont(font);
}
