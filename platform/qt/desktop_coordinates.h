// The program's desktop coordinates start at the primary screen's top-left,
// as they do on Windows. X11 lays all screens out in one space whose top-left
// may be another screen's (a primary screen on the right of a second one),
// so every place and point crossing to or from Qt is moved by the primary
// screen's origin there.
#pragma once

#include <QGuiApplication>
#include <QPoint>
#include <QScreen>

#include "platform/geometry.h"

namespace vz::qt {

inline QPoint PrimaryOrigin() { return QGuiApplication::primaryScreen()->geometry().topLeft(); }

inline Point ToDesktop(QPoint global) {
  const QPoint p = global - PrimaryOrigin();
  return {p.x(), p.y()};
}

inline QPoint FromDesktop(Point p) { return QPoint(p.x, p.y) + PrimaryOrigin(); }

}  // namespace vz::qt
