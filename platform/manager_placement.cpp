#include "platform/manager_placement.h"

#include <algorithm>
#include <utility>

namespace vz {

namespace {

bool SameSize(const Rect& a, const Rect& b) { return a.Width() == b.Width() && a.Height() == b.Height(); }

}  // namespace

const char* PlacementStepName(PlacementStep step) {
  switch (step) {
    case PlacementStep::Nothing: return "nothing";
    case PlacementStep::KeepPlaced: return "keep placed";
    case PlacementStep::PutBack: return "put back";
    case PlacementStep::SizingByFrame: return "sizing by frame";
    case PlacementStep::Follow: return "follow";
  }
  return "?";
}

ManagerPlacement::ManagerPlacement(const Rect& placed) : placed_(placed) { requests_.reserve(kMaxRequests); }

void ManagerPlacement::Awaiting(const Rect& client) {
  if (requests_.size() == kMaxRequests) requests_.erase(requests_.begin());
  requests_.push_back(client);
}

void ManagerPlacement::Place(const Rect& client, bool shown) {
  if (shown && client != placed_) Awaiting(client);
  placed_ = client;
}

PlacementStep ManagerPlacement::Reported(const Rect& now, const PlacementProbe& probe) {
  // A minimised window is the manager's: putting it back would ask for a
  // normal window again, which the manager then shows.
  if (probe.Minimized()) return PlacementStep::Nothing;
  // A window manager answers each request with its own notices, a little
  // later: one that brings back a place the program asked for is such an
  // answer, not a change, and the current place is put back.
  const auto answered = std::find(requests_.begin(), requests_.end(), now);
  if (answered != requests_.end()) {
    // The older requests are answered too; this one may be answered again
    // (a window manager adds its own notice to the server's).
    requests_.erase(requests_.begin(), answered);
    if (std::exchange(placingShown_, false) || std::exchange(puttingBack_, false))
      managerPlacing_ = ShownPlace::Honoured;
    return now != placed_ ? PlacementStep::KeepPlaced : PlacementStep::Nothing;
  }
  if (now == placed_) return PlacementStep::Nothing;
  Rect server;
  if (probe.ServerRect(server) && server != now) {
    // A notice out of date by the time it is read: the window manager's own
    // notice of a request, come after the server's of a later one (under
    // load); a place taken in passing (a window manager that frames the
    // window reparents it, and for a moment its place in the frame passes
    // for one on the screen); or a step of a drag the manager has gone past.
    // The server's word decides: where the program placed it, it stays
    // there; elsewhere, a later notice says where.
    return server == placed_ ? PlacementStep::KeepPlaced : PlacementStep::Nothing;
  }
  if (std::exchange(placingShown_, false) && SameSize(now, placed_) && !probe.PointerButtonHeld() &&
      managerPlacing_ != ShownPlace::Ignored) {
    // Placed elsewhere by the window manager as it showed the window: put
    // back where the program had it. A manager never seen to keep a shown
    // window's place is asked once; if it places the window its own way
    // again (sway centres floating windows), its place is followed from then.
    puttingBack_ = managerPlacing_ == ShownPlace::Unknown;
    const Rect back = placed_;
    placed_ = now;
    Place(back, probe.Shown());
    return PlacementStep::PutBack;
  }
  if (std::exchange(puttingBack_, false)) managerPlacing_ = ShownPlace::Ignored;
  // Moved or sized by the window system or the user: followed.
  requests_.clear();
  if (!SameSize(now, placed_) && probe.PointerButtonHeld()) {
    // The user is sizing the window by its frame, and the window manager
    // holds the size while the button is down: the program hears of the new
    // size once it is let go, and may then change it (as the lens keeps 3:2)
    // without the two fighting over every step of the drag. A move on the
    // way is followed at once.
    placed_ = Rect::FromSize(now.left, now.top, placed_.Width(), placed_.Height());
    return PlacementStep::SizingByFrame;
  }
  placed_ = now;
  return PlacementStep::Follow;
}

bool ManagerPlacement::ShownPlacingOver(const PlacementProbe& probe) {
  if (!std::exchange(placingShown_, false) || !probe.Shown()) return false;
  Rect server;
  if (!probe.ServerRect(server)) return false;
  if (server.left == placed_.left && server.top == placed_.top) {
    // Kept where it was shown, without a word: the manager honours places.
    if (managerPlacing_ == ShownPlace::Unknown) managerPlacing_ = ShownPlace::Honoured;
    return false;
  }
  // Placed elsewhere and the toolkit never heard of it: only the server is
  // told, the toolkit still having the program's place.
  return managerPlacing_ != ShownPlace::Ignored && !probe.PointerButtonHeld();
}

}  // namespace vz
