/*
 * Holds callbacks while at least one Wait lives and posts them to the event loop when the last
 * goes.
 */
#include "platform/qt/capture_gate.h"

#include <QCoreApplication>
#include <utility>

namespace vz::qt {

CaptureGate::Wait::~Wait() {
  if (--gate_.waits_ == 0) gate_.Release();
}

void CaptureGate::Deliver(std::function<void()> part) {
  if (Waiting()) {
    held_.push_back(std::move(part));
    return;
  }
  part();
}

void CaptureGate::Release() {
  if (held_.empty()) return;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [this, held = std::exchange(held_, {})]() mutable {
        // Deliver is used again because another Wait may have begun before this queued call runs.
        for (auto& part : held) Deliver(std::move(part));
      },
      Qt::QueuedConnection);
}

}  // namespace vz::qt
