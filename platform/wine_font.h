// SPDX-License-Identifier: GPL-2.0-or-later
// The font of the windows when the Windows program runs under Wine. Qt asks for the message
// font, "MS Shell Dlg" under Wine, which the registry maps to Tahoma. Where Wine has no Tahoma
// (Debian's Wine 8 does not load the Tahoma of fonts-wine), GDI draws that font with a sans-serif
// face of the system, but Qt's own fallback may pick any family it lists. DejaVu Math TeX Gyre
// is one: its Windows line height is four times its size, GDI gives the bounding box of any
// text that height, and a line edit, which centres its text by that box, draws it above its
// frame, out of sight.
#pragma once

// Under Wine, gives the application the face that GDI draws the message font with, when Qt
// matched that font to another family; elsewhere, and when the two agree, changes nothing.
// Call it after the QApplication is made and before any window.
void UseWineMessageFont();
