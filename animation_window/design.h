#pragma once

#include <QSize>
#include <QSizeF>
#include <QString>

#include <cstdint>

// The window's stored design: the values it is built from.
namespace design {

inline const QString caption = QStringLiteral(
    "      Radial-cross-perfectly-balanced     Connecting-Rod-Valve     scavenging-ratio > 1   Use: mouse , . /      ESC");

inline constexpr QSize client_area{636, 538};

// Picture1: larger than the client area, which shows only its top-left
// part. Its own scale spans the inside of its 2-pixel edge (1013 x 741).
inline constexpr QSize picture_box{1017, 745};
inline constexpr float scale_width = 14.955003f;
inline constexpr float scale_height = 14.925012f;

// Timer1.
inline constexpr std::int32_t interval = 500;

// Image1: element 0 the colour picture, 1 to 18 the drawings.
inline constexpr int image_elements = 19;
QString image_file(int element);

} // namespace design
