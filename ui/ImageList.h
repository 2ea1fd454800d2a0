#pragma once
// The window's image list: the pictures that buttons show, addressed by index. Each picture is
// an SVG compiled into the program and drawn at whatever size it is asked for, so it stays sharp
// when the window is scaled.
#include <QIcon>
#include <QList>

namespace ui {

// Pictures of the transport buttons.
inline constexpr int kImagePlay = 1;
inline constexpr int kImagePause = 2;
inline constexpr int kImageStop = 3;
inline constexpr int kImageRecord = 4;

// The picture at `index`; a null icon for an index the list does not hold (-1 is "no picture").
QIcon ListImage(int index);
// Every index the list holds, in increasing order.
QList<int> ListImageIndexes();

}  // namespace ui
