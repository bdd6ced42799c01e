// Identifiers of the main window's controls.
#pragma once

inline constexpr int IDC_FIRST = 3072;
inline constexpr int IDC_ABOUT = 3074;
inline constexpr int IDC_STOP = 3075;
inline constexpr int IDC_START = 3076;
inline constexpr int IDC_STR = 3080;
inline constexpr int IDC_INT = 3081;
inline constexpr int IDC_WIS = 3082;
inline constexpr int IDC_DEX = 3083;
inline constexpr int IDC_CON = 3084;
inline constexpr int IDC_CHR = 3085;
inline constexpr int IDC_TOTAL = 3089;
inline constexpr int IDC_STATUS = 3090;
inline constexpr int IDC_BEST = 3091;
inline constexpr int IDC_FRAME = 3095;
inline constexpr int IDC_BACKGROUND = 3096;
inline constexpr int IDC_LAST = 3097;
inline constexpr int ControlHandleCount = IDC_LAST - IDC_FIRST + 1;
