// Where a window manager has the lens: the Linux program's logs of real
// window managers (QT_LOGGING_RULES="vizzel.placement.debug=true"), replayed
// without an X server, and the faults they once showed.
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <optional>
#include <sstream>
#include <string>

#include "platform/manager_placement.h"

namespace vz {
namespace {

// The window system as a log recorded it: the server's and the pointer's
// answers in the order they were asked, whether the window is shown.
class RecordedProbe : public PlacementProbe {
 public:
  bool ServerRect(Rect& client) const override {
    if (servers.empty()) {
      ADD_FAILURE() << "asked the server where none was asked";
      return false;
    }
    const std::optional<Rect> answer = servers.front();
    servers.pop_front();
    if (answer) client = *answer;
    return answer.has_value();
  }
  bool PointerButtonHeld() const override {
    if (buttons.empty()) {
      ADD_FAILURE() << "asked for the pointer's button where none was asked";
      return false;
    }
    const bool held = buttons.front();
    buttons.pop_front();
    return held;
  }
  bool Shown() const override { return shown; }
  bool Minimized() const override { return minimized; }

  mutable std::deque<std::optional<Rect>> servers;
  mutable std::deque<bool> buttons;
  bool shown = false, minimized = false;
};

Rect RectIn(const std::string& line) {
  const std::size_t at = line.find("QRect(");
  int x = 0, y = 0, w = 0, h = 0;
  if (at == std::string::npos || std::sscanf(line.c_str() + at, "QRect(%d,%d %dx%d)", &x, &y, &w, &h) != 4)
    ADD_FAILURE() << "no place in: " << line;
  return Rect::FromSize(x, y, w, h);
}

std::string After(const std::string& line, const std::string& mark) {
  const std::size_t at = line.find(mark);
  return at == std::string::npos ? std::string() : line.substr(at + mark.size());
}

// Replays a recorded log: the program's own calls as they were made, each
// decision checked against the one logged, and the answers it asked for
// asked again, no more and no fewer.
void Replay(ManagerPlacement& placement, RecordedProbe& probe, const char* recording) {
  std::istringstream lines(recording);
  std::string line;
  while (std::getline(lines, line)) {
    line = After(line, "vizzel.placement: ");
    if (line.empty()) continue;
    SCOPED_TRACE(line);
    const auto answeredAll = [&] {
      EXPECT_TRUE(probe.servers.empty() && probe.buttons.empty()) << "answers recorded but not asked for";
      probe.servers.clear();
      probe.buttons.clear();
    };
    if (line.rfind("place ", 0) == 0) {
      placement.Place(RectIn(line), line.ends_with(" shown"));
    } else if (line == "showing") {
      placement.Showing();
    } else if (line == "shown") {
      placement.Shown();
      probe.shown = true;
    } else if (line == "hide") {
      probe.shown = false;
    } else if (line == "minimize") {
      probe.minimized = true;
    } else if (line == "restore") {
      probe.minimized = false;
    } else if (line == "server unknown") {
      probe.servers.push_back(std::nullopt);
    } else if (line.rfind("server ", 0) == 0) {
      probe.servers.push_back(RectIn(line));
    } else if (line.rfind("button ", 0) == 0) {
      probe.buttons.push_back(line == "button held");
    } else if (line.rfind("reported ", 0) == 0) {
      EXPECT_EQ(After(line, " -> "), PlacementStepName(placement.Reported(RectIn(line), probe)));
      answeredAll();
    } else if (line.rfind("shown placing over", 0) == 0) {
      EXPECT_EQ(After(line, " -> "), placement.ShownPlacingOver(probe) ? "tell the server" : "nothing");
      answeredAll();
    } else {
      ADD_FAILURE() << "not a line of the placement's log";
    }
  }
}

struct Recording {
  const char* manager;
  const char* log;
};

// Each log as the program wrote it (the start and the parts that decide).
const Recording kRecordings[] = {
    // openbox: the lens shown where it was placed (the frame's reparenting
    // passes for a place at 0,0 a moment); a burst of sizes answered late,
    // each in turn; a drag by the title bar; a drag by the frame, whose size
    // waits for the button; the program then keeping 3:2.
    {"openbox", R"(
vizzel.placement: place QRect(264,203 292x173) hidden
vizzel.placement: place QRect(264,203 292x173) hidden
vizzel.placement: showing
vizzel.placement: shown
vizzel.placement: server QRect(264,203 292x173)
vizzel.placement: reported QRect(0,0 292x173) -> keep placed
vizzel.placement: server QRect(264,203 292x173)
vizzel.placement: shown placing over -> nothing
vizzel.placement: place QRect(265,203 292x173) shown
vizzel.placement: place QRect(265,203 292x249) shown
vizzel.placement: place QRect(265,203 406x249) shown
vizzel.placement: place QRect(265,203 292x249) shown
vizzel.placement: place QRect(265,203 406x249) shown
vizzel.placement: place QRect(265,203 406x173) shown
vizzel.placement: place QRect(265,203 292x173) shown
vizzel.placement: reported QRect(265,203 292x249) -> keep placed
vizzel.placement: reported QRect(265,203 406x249) -> keep placed
vizzel.placement: reported QRect(265,203 406x173) -> keep placed
vizzel.placement: server QRect(365,263 292x173)
vizzel.placement: reported QRect(365,263 292x173) -> follow
vizzel.placement: server QRect(365,263 312x193)
vizzel.placement: button held
vizzel.placement: reported QRect(365,263 312x193) -> sizing by frame
vizzel.placement: server QRect(365,263 392x273)
vizzel.placement: button up
vizzel.placement: reported QRect(365,263 392x273) -> follow
vizzel.placement: place QRect(365,263 392x273) shown
vizzel.placement: place QRect(365,263 442x273) shown
)"},
    // openbox with no notification area: minimised, back from the taskbar.
    {"openbox, minimised", R"(
vizzel.placement: place QRect(264,203 292x173) hidden
vizzel.placement: showing
vizzel.placement: shown
vizzel.placement: server QRect(264,203 292x173)
vizzel.placement: shown placing over -> nothing
vizzel.placement: hide
vizzel.placement: minimize
vizzel.placement: restore
vizzel.placement: showing
vizzel.placement: shown
vizzel.placement: server QRect(264,203 292x173)
vizzel.placement: shown placing over -> nothing
)"},
    // sway (1.7, headless): a floating window centred as it shows, put back
    // once, not kept: followed from then on; the user's moves; a new size
    // centred again; shown again after the stay-in-front refresh.
    {"sway", R"(
vizzel.placement: place QRect(264,203 292x173) hidden
vizzel.placement: place QRect(264,203 292x173) hidden
vizzel.placement: showing
vizzel.placement: shown
vizzel.placement: server QRect(494,313 292x173)
vizzel.placement: button up
vizzel.placement: reported QRect(494,313 292x173) -> put back
vizzel.placement: shown placing over -> nothing
vizzel.placement: server QRect(301,203 292x173)
vizzel.placement: reported QRect(301,203 292x173) -> follow
vizzel.placement: place QRect(301,203 292x249) shown
vizzel.placement: place QRect(301,203 406x249) shown
vizzel.placement: server QRect(437,275 406x249)
vizzel.placement: reported QRect(437,275 406x249) -> follow
vizzel.placement: server QRect(219,150 406x249)
vizzel.placement: reported QRect(219,150 406x249) -> follow
vizzel.placement: place QRect(219,150 292x249) shown
vizzel.placement: place QRect(219,150 406x249) shown
vizzel.placement: place QRect(219,150 406x173) shown
vizzel.placement: place QRect(219,150 292x173) shown
vizzel.placement: reported QRect(219,150 292x249) -> keep placed
vizzel.placement: server QRect(494,313 292x173)
vizzel.placement: reported QRect(494,313 292x173) -> follow
vizzel.placement: hide
vizzel.placement: showing
vizzel.placement: shown
vizzel.placement: server QRect(520,310 292x173)
vizzel.placement: button up
vizzel.placement: reported QRect(520,310 292x173) -> follow
)"},
    // mutter (GNOME 43, headless, the lens an X window under XWayland):
    // shown where placed; a script's moves; a held arrow key's burst (one
    // pixel at a time, most left out here) answered late; a place off the
    // screen that mutter keeps within it; minimised with no notification
    // area and brought back.
    {"mutter", R"(
vizzel.placement: place QRect(264,203 292x173) hidden
vizzel.placement: place QRect(264,203 292x173) hidden
vizzel.placement: showing
vizzel.placement: shown
vizzel.placement: hide
vizzel.placement: shown placing over -> nothing
vizzel.placement: showing
vizzel.placement: shown
vizzel.placement: server QRect(264,203 292x173)
vizzel.placement: shown placing over -> nothing
vizzel.placement: server QRect(500,300 292x173)
vizzel.placement: reported QRect(500,300 292x173) -> follow
vizzel.placement: server QRect(264,203 292x173)
vizzel.placement: reported QRect(264,203 292x173) -> follow
vizzel.placement: place QRect(265,203 292x173) shown
vizzel.placement: place QRect(265,203 292x249) shown
vizzel.placement: place QRect(265,203 406x249) shown
vizzel.placement: place QRect(264,203 406x249) shown
vizzel.placement: place QRect(263,203 406x249) shown
vizzel.placement: place QRect(262,203 406x249) shown
vizzel.placement: place QRect(261,203 406x249) shown
vizzel.placement: place QRect(219,203 406x249) shown
vizzel.placement: place QRect(219,203 292x249) shown
vizzel.placement: place QRect(219,203 406x249) shown
vizzel.placement: place QRect(219,203 406x173) shown
vizzel.placement: place QRect(219,203 292x173) shown
vizzel.placement: reported QRect(219,203 292x249) -> keep placed
vizzel.placement: reported QRect(219,203 406x249) -> keep placed
vizzel.placement: reported QRect(219,203 406x173) -> keep placed
vizzel.placement: hide
vizzel.placement: showing
vizzel.placement: shown
vizzel.placement: server QRect(219,203 292x173)
vizzel.placement: shown placing over -> nothing
vizzel.placement: place QRect(220,203 292x173) shown
vizzel.placement: place QRect(1274,813 292x173) shown
vizzel.placement: server QRect(988,627 292x173)
vizzel.placement: reported QRect(988,627 292x173) -> follow
vizzel.placement: hide
vizzel.placement: minimize
vizzel.placement: restore
vizzel.placement: showing
vizzel.placement: shown
vizzel.placement: server QRect(988,627 292x173)
vizzel.placement: shown placing over -> nothing
)"},
    // KWin (Plasma 5.27, headless, under XWayland): the same run.
    {"KWin", R"(
vizzel.placement: place QRect(264,203 292x173) hidden
vizzel.placement: place QRect(264,203 292x173) hidden
vizzel.placement: showing
vizzel.placement: shown
vizzel.placement: server QRect(264,203 292x173)
vizzel.placement: shown placing over -> nothing
vizzel.placement: server QRect(500,300 292x173)
vizzel.placement: reported QRect(500,300 292x173) -> follow
vizzel.placement: server QRect(264,203 292x173)
vizzel.placement: reported QRect(264,203 292x173) -> follow
vizzel.placement: place QRect(265,203 292x173) shown
vizzel.placement: place QRect(265,203 292x249) shown
vizzel.placement: place QRect(265,203 406x249) shown
vizzel.placement: reported QRect(265,203 292x249) -> keep placed
vizzel.placement: place QRect(264,203 406x249) shown
vizzel.placement: place QRect(263,203 406x249) shown
vizzel.placement: place QRect(262,203 406x249) shown
vizzel.placement: place QRect(261,203 406x249) shown
vizzel.placement: place QRect(219,203 406x249) shown
vizzel.placement: place QRect(219,203 292x249) shown
vizzel.placement: place QRect(219,203 406x249) shown
vizzel.placement: place QRect(219,203 406x173) shown
vizzel.placement: place QRect(219,203 292x173) shown
vizzel.placement: reported QRect(219,203 292x249) -> keep placed
vizzel.placement: reported QRect(219,203 406x249) -> keep placed
vizzel.placement: hide
vizzel.placement: showing
vizzel.placement: shown
vizzel.placement: hide
vizzel.placement: shown placing over -> nothing
vizzel.placement: showing
vizzel.placement: shown
vizzel.placement: server QRect(219,203 292x173)
vizzel.placement: shown placing over -> nothing
vizzel.placement: place QRect(220,203 292x173) shown
vizzel.placement: place QRect(643,422 292x173) shown
vizzel.placement: hide
vizzel.placement: minimize
vizzel.placement: restore
vizzel.placement: showing
vizzel.placement: shown
vizzel.placement: hide
)"},
};

TEST(ManagerPlacementTest, ReplaysEachWindowManagersRecordedLog) {
  for (const Recording& r : kRecordings) {
    SCOPED_TRACE(r.manager);
    ManagerPlacement placement;
    RecordedProbe probe;
    Replay(placement, probe, r.log);
  }
}

// Shown and placed: the manager kept the shown place without a word
// (mutter, KWin, openbox at times). A move another program asks for then
// (a keyboard move, a tiling extension, a script) is followed the first time.
TEST(ManagerPlacementTest, TheFirstMoveAfterAShowIsFollowedOnceThePlacingIsOver) {
  ManagerPlacement placement;
  RecordedProbe probe;
  Replay(placement, probe, R"(
vizzel.placement: place QRect(264,203 292x173) hidden
vizzel.placement: showing
vizzel.placement: shown
vizzel.placement: server QRect(264,203 292x173)
vizzel.placement: shown placing over -> nothing
vizzel.placement: server QRect(600,400 292x173)
vizzel.placement: reported QRect(600,400 292x173) -> follow
)");
  EXPECT_EQ(Rect::FromSize(600, 400, 292, 173), placement.Placed());
}

// mutter, with a question of its own dimming the screen, shows the lens
// where it likes, with a notice or without: put back where the program had
// it, and once it keeps that place, every later show is put back too.
TEST(ManagerPlacementTest, APlaceTheManagerGivesAsItShowsIsPutBack) {
  ManagerPlacement placement;
  RecordedProbe probe;
  Replay(placement, probe, R"(
vizzel.placement: place QRect(264,203 292x173) hidden
vizzel.placement: showing
vizzel.placement: shown
vizzel.placement: server QRect(264,168 292x173)
vizzel.placement: button up
vizzel.placement: reported QRect(264,168 292x173) -> put back
vizzel.placement: reported QRect(264,203 292x173) -> nothing
vizzel.placement: hide
vizzel.placement: showing
vizzel.placement: shown
vizzel.placement: server QRect(264,168 292x173)
vizzel.placement: button up
vizzel.placement: shown placing over -> tell the server
vizzel.placement: hide
vizzel.placement: showing
vizzel.placement: shown
vizzel.placement: server QRect(264,168 292x173)
vizzel.placement: button up
vizzel.placement: reported QRect(264,168 292x173) -> put back
)");
  EXPECT_EQ(Rect::FromSize(264, 203, 292, 173), placement.Placed());
}

// Not put back: a user dragging the shown lens already, another size, a
// minimised lens the manager moves for its icon, or a shown place the
// manager gave while the program could not ask the server.
TEST(ManagerPlacementTest, AShownPlaceIsLeftWhereTheUserOrTheManagerHasAReason) {
  const struct {
    const char* why;
    const char* log;
  } cases[] = {
      {"dragged as it shows", R"(
vizzel.placement: showing
vizzel.placement: shown
vizzel.placement: server QRect(300,250 292x173)
vizzel.placement: button held
vizzel.placement: reported QRect(300,250 292x173) -> follow
)"},
      {"another size", R"(
vizzel.placement: showing
vizzel.placement: shown
vizzel.placement: server QRect(300,250 320x200)
vizzel.placement: button up
vizzel.placement: reported QRect(300,250 320x200) -> follow
)"},
      {"minimised", R"(
vizzel.placement: showing
vizzel.placement: shown
vizzel.placement: hide
vizzel.placement: minimize
vizzel.placement: reported QRect(0,760 292x173) -> nothing
vizzel.placement: shown placing over -> nothing
)"},
      {"the server unknown", R"(
vizzel.placement: showing
vizzel.placement: shown
vizzel.placement: server unknown
vizzel.placement: shown placing over -> nothing
)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    ManagerPlacement placement(Rect::FromSize(264, 203, 292, 173));
    RecordedProbe probe;
    Replay(placement, probe, c.log);
  }
}

// A held arrow key asks faster than the manager answers: the requests kept
// are bounded, and an answer to the newest still retires them.
TEST(ManagerPlacementTest, RequestsAwaitedAreBoundedAndRetiredByALaterAnswer) {
  ManagerPlacement placement(Rect::FromSize(0, 0, 292, 173));
  RecordedProbe probe;
  probe.shown = true;
  for (int x = 1; x <= 1000; ++x) placement.Place(Rect::FromSize(x, 0, 292, 173), true);
  EXPECT_EQ(ManagerPlacement::kMaxRequests, placement.RequestsAwaited());
  EXPECT_EQ(PlacementStep::Nothing, placement.Reported(Rect::FromSize(1000, 0, 292, 173), probe));
  EXPECT_EQ(1u, placement.RequestsAwaited());
  // A notice older than every request kept: the server decides.
  probe.servers.push_back(Rect::FromSize(1000, 0, 292, 173));
  EXPECT_EQ(PlacementStep::KeepPlaced, placement.Reported(Rect::FromSize(3, 0, 292, 173), probe));
}

}  // namespace
}  // namespace vz
