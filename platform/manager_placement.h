// Where a window manager has the lens, against where the program placed it.
//
// A window manager answers the program's requests a little later, with
// notices of its own (sometimes two for one request, sometimes one for the
// last of a burst), places a window its own way as it shows it (mutter after
// a question of its own, sway centring floating windows) and moves or sizes
// it for the user (a drag by the frame, a keyboard move, a script). This
// unit tells those apart from what the program asked, what the manager
// reported and what the server says; the backend does what it decides.
// Places are the client area's, in the backend's own coordinates.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/geometry.h"

namespace vz {

// What the window system says when asked (each a round trip to it, so asked
// only where the answer decides).
class PlacementProbe {
 public:
  // Where the server has the client now; false when it cannot say.
  virtual bool ServerRect(Rect& client) const = 0;
  virtual bool PointerButtonHeld() const = 0;
  // Whether the window is on the screen.
  virtual bool Shown() const = 0;
  // Whether it is minimised until the user restores it: the window
  // manager's to place then (it frames it anew and moves it for its icon).
  virtual bool Minimized() const = 0;

 protected:
  ~PlacementProbe() = default;
};

// What the window does once the window system has reported a place.
enum class PlacementStep {
  Nothing,        // no news: the program's own place, or a notice out of date
  KeepPlaced,     // a late answer, or a place the toolkit took in passing:
                  // its geometry set back to Placed(), asking nothing
  PutBack,        // placed elsewhere by the manager as it showed the window:
                  // Placed() asked for again (now a request)
  SizingByFrame,  // the user sizes it by the frame: the move is followed
                  // (Placed()), the size once the button is let go
  Follow,         // moved or sized by the window system or the user:
                  // Placed() is where it is now, to be reported
};

// The step's name, as the backend's log writes it.
const char* PlacementStepName(PlacementStep step);

class ManagerPlacement {
 public:
  explicit ManagerPlacement(const Rect& placed = {});

  // Where the program last placed the client, or where the window system
  // put it since.
  const Rect& Placed() const { return placed_; }
  // The program places the client; a window on the screen will answer.
  void Place(const Rect& client, bool shown);

  // The window is about to be shown at Placed() (before the toolkit shows
  // it), then has been asked to show (after): the manager's placing of the
  // shown window answers the program's place.
  void Showing() { placingShown_ = true; }
  void Shown() { Awaiting(placed_); }
  // Shown, and not yet placed by the manager.
  bool PlacingShown() const { return placingShown_; }

  // The window system reports the client at `now`.
  PlacementStep Reported(const Rect& now, const PlacementProbe& probe);
  // The manager has had time to place the shown window, or the user acts on
  // it: what the server has then is settled. True when the server must be
  // told Placed() (the manager placed it elsewhere without a notice the
  // toolkit heard: mutter, while a question of its own dims the screen).
  bool ShownPlacingOver(const PlacementProbe& probe);

  // The requests still awaited, bounded by dropping the oldest (a held key
  // could otherwise pile them up without end); room for them all is taken
  // once, so that a move allocates nothing.
  static constexpr std::size_t kMaxRequests = 256;
  std::size_t RequestsAwaited() const { return requests_.size(); }

 private:
  void Awaiting(const Rect& client);

  Rect placed_;
  // The program's requests the window system may still answer, oldest
  // first. An answer retires every older request (the window system answers
  // in order, or only the last of a burst), but not its own: a window
  // manager answers a request twice (the server's notice and its own). A
  // change of the window system's own retires them all.
  std::vector<Rect> requests_;
  // Whether the window manager keeps a shown window where the program
  // placed it, as learned at the shows so far. A place it gives the window
  // as it shows it is its own placing, put right once; where that is not
  // kept either (sway centres floating windows) the manager's place is
  // followed from then on.
  enum class ShownPlace { Unknown, Honoured, Ignored } managerPlacing_ = ShownPlace::Unknown;
  bool placingShown_ = false;
  bool puttingBack_ = false;  // asked to keep a shown window's place, the first time
};

}  // namespace vz
