// Copy to the clipboard and save as BMP or JPEG, with the question after a save.
#include <algorithm>

#include "export/bmp_writer.h"
#include "export/jpeg_writer.h"
#include "export/snapshot.h"
#include "tests/reference/picture_reference.h"
#include "lens_fixture.h"

namespace vz {
namespace {

// Each test drives a lens command through the lens object or the window and then reads the result
// from the simulated desktop: its clipboard, files, questions, error boxes and event log. The
// expected pixels or bytes come from BuildSnapshot on the lens's own SelectionInputs, passed
// through the same encoders where a file is checked. Whether the lens ends up hidden matters as
// much as the output: a finished copy, or a Yes after a save, hides it, while a failure or a No
// leaves it on the screen.
class ExportCommands : public LensTest {
 protected:
  // In lens mode, with the client area at (304, 273).
  LensWindow& StartInLensMode() {
    // The base-class name is required, because this method hides the one in LensTest and an
    // unqualified call would recurse without end.
    LensWindow& f = LensTest::StartInLensMode();
    // The outer window is 300 by 200. With 4 pixels of border and 23 more above the client area,
    // the selection is 292 wide (300 - 8) and 173 high (200 - 27), the sizes the tests below count
    // on.
    Window().DragTo(Rect::FromSize(300, 250, 300, 200));
    return f;
  }
  // The user accepts the dialog with this path (and filter entry).
  void SaveAs(const std::string& path, int filterIndex = 0) {
    // The path is captured by value because the handler outlives this call. It stays installed for
    // later saves until a test replaces it.
    desktop.onSaveDialog = [path, filterIndex](SaveDialogState& d) {
      d.fileName = path;
      // 0 leaves the entry the dialog already had.
      if (filterIndex) d.filterIndex = filterIndex;
      return true;
    };
  }
  // Position of the first matching log entry, or the log's size when there is none. A missing
  // entry therefore sorts after every real one, so a "less than" check fails if its left-hand
  // entry was never logged.
  std::ptrdiff_t LogIndex(const std::string& entry) {
    return std::find(desktop.log.begin(), desktop.log.end(), entry) - desktop.log.begin();
  }
};

TEST_F(ExportCommands, CopyPutsTheSelectionOnTheClipboardAndHides) {
  LensWindow& f = StartInLensMode();
  f.ChooseYellowFilm();
  // Taken before the key press, so that it shows the lens as it was when the copy began, yellow
  // film included.
  const Picture expected = BuildSnapshot(f.SelectionInputs());
  EXPECT_TRUE(Window().PressKey({'C', false, true}));
  ASSERT_TRUE(desktop.clipboard.has_value());
  EXPECT_EQ(desktop.clipboard->Width(), 292);
  EXPECT_EQ(desktop.clipboard->At(10, 10), expected.At(10, 10));
  EXPECT_TRUE(State().lensHidden);
  EXPECT_EQ(f.hideRestoreItem->Caption, "復帰");
}

TEST_F(ExportCommands, ABusyClipboardIsTriedAgainForHalfASecond) {
  LensWindow& f = StartInLensMode();
  // Nine refusals and then success: the tenth try is the last one allowed, so one more busy try
  // would turn this into the failure tested further down.
  desktop.clipboardBusyTries = 9;  // free at the last try
  application.Dispatch([&] { f.CopySelection(); });
  EXPECT_EQ(desktop.clipboardOpens, 10);
  // 450 ms in all, since there is a wait between tries but none after the successful one.
  EXPECT_EQ(desktop.sleptMs, 9 * 50);  // the waits between tries
  ASSERT_TRUE(desktop.clipboard.has_value());
  EXPECT_TRUE(desktop.errorBoxes.empty());
  EXPECT_TRUE(State().lensHidden);
}

// The lens may hide only after the picture has reached the clipboard. Hiding it first would leave
// the user with neither the copy nor the lens.
TEST_F(ExportCommands, ACopyTheSystemCannotMakeIsReportedAndTheLensStays) {
  LensWindow& f = StartInLensMode();
  desktop.clipboardOutOfResources = true;
  application.Dispatch([&] { f.CopySelection(); });
  EXPECT_FALSE(desktop.clipboard.has_value());
  EXPECT_EQ(desktop.errorBoxes, (std::vector<std::string>{"ｼｽﾃﾑ ﾘｿｰｽが足りません."}));
  EXPECT_FALSE(State().lensHidden);
  EXPECT_TRUE(Window().IsVisible());
}

TEST_F(ExportCommands, AClipboardThatStaysBusyIsReportedAndTheLensStays) {
  LensWindow& f = StartInLensMode();
  desktop.clipboardBusy = true;
  application.Dispatch([&] { f.CopySelection(); });
  // The tries are bounded: a clipboard that never comes free ends in a message after ten, not in
  // an endless wait.
  EXPECT_EQ(desktop.clipboardOpens, 10);
  EXPECT_FALSE(desktop.clipboard.has_value());
  EXPECT_EQ(desktop.errorBoxes, (std::vector<std::string>{"ｸﾘｯﾌﾟﾎﾞｰﾄﾞを開けません."}));
  EXPECT_FALSE(State().lensHidden);
  EXPECT_TRUE(Window().IsVisible());
  desktop.clipboardBusy = false;  // the user tries again
  application.Dispatch([&] { f.CopySelection(); });
  EXPECT_TRUE(desktop.clipboard.has_value());
  EXPECT_TRUE(State().lensHidden);
}

TEST_F(ExportCommands, SaveBmpWritesTheSelectionAndYesHidesThenOpens) {
  LensWindow& f = StartInLensMode();
  SaveAs("C:\\pictures\\a.bmp");
  desktop.answers = {Answer::Yes};
  f.SaveSelectionAsBmp();
  const auto& file = desktop.files.at("C:\\pictures\\a.bmp");
  EXPECT_EQ(file, EncodeBmp(BuildSnapshot(f.SelectionInputs()), 32));
  // A BMP has 54 bytes of headers. At 32 bits a pixel a row is 292 * 4 = 1168 bytes and needs no
  // padding, so 173 rows bring the file to 202118 bytes.
  EXPECT_EQ(file.size(), 54u + 292 * 4 * 173);
  EXPECT_EQ(desktop.questions, (std::vector<std::string>{"保存したファイルを今すぐ開きますか？"}));
  EXPECT_EQ(desktop.log.back(), "opened C:\\pictures\\a.bmp");
  // The lens must leave the screen before the file is opened, or it would cover the program that
  // shows it.
  EXPECT_LT(LogIndex("window hidden"), LogIndex("opened C:\\pictures\\a.bmp"));
  EXPECT_TRUE(State().lensHidden);
}

TEST_F(ExportCommands, NoLeavesTheLensAndOpensNothing) {
  LensWindow& f = StartInLensMode();
  SaveAs("b.jpg");
  f.SaveSelectionAsJpeg();  // no scripted answer: No
  // A JPEG stream starts with the bytes FF D8, so the first byte is enough to tell it from a BMP,
  // which starts with "BM".
  EXPECT_EQ(desktop.files.at("b.jpg")[0], 0xFF);
  EXPECT_TRUE(desktop.openedFiles.empty());
  EXPECT_FALSE(State().lensHidden);
}

// Both name and filter entry disagree with the command here: a BMP saved as a.jpg still starts
// with 'B', and a JPEG saved as a.bmp still has D8 as its second byte.
TEST_F(ExportCommands, TheFormatFollowsTheCommandNotTheName) {
  LensWindow& f = StartInLensMode();
  SaveAs("a.jpg", 2);
  f.SaveSelectionAsBmp();
  EXPECT_EQ(desktop.files.at("a.jpg")[0], 'B');
  SaveAs("a.bmp", 2);
  f.SaveSelectionAsJpeg();
  EXPECT_EQ(desktop.files.at("a.bmp")[1], 0xD8);
}

TEST_F(ExportCommands, DialogsKeepTheirChoicesAndCancelWritesNothing) {
  LensWindow& f = StartInLensMode();
  EXPECT_EQ(f.bmpSaveDialog.fileName, "bmped");
  EXPECT_EQ(f.bmpSaveDialog.defaultExt, "bmp");
  EXPECT_EQ(f.bmpSaveDialog.filter.at(0).first, "ﾋﾞｯﾄﾏｯﾌﾟ(*.bmp)");
  EXPECT_EQ(f.jpegSaveDialog.fileName, "jpeged");
  EXPECT_EQ(f.jpegSaveDialog.filter.at(1).second, "*.bmp");
  EXPECT_EQ(f.jpegSaveDialog.filter.at(2).first, "すべてのﾌｧｲﾙ(*.*)");
  SaveAs("first.bmp", 3);
  f.SaveSelectionAsBmp();
  EXPECT_EQ(f.bmpSaveDialog.fileName, "first.bmp");
  EXPECT_EQ(f.bmpSaveDialog.filterIndex, 3);
  // The handler changes the name and then cancels. The edit must not reach the stored dialog
  // state, which keeps "first.bmp" from the accepted save.
  desktop.onSaveDialog = [](SaveDialogState& d) {
    d.fileName = "ignored.bmp";
    return false;  // cancelled
  };
  // Removes the file of the accepted save, so that an empty map afterwards proves neither
  // cancelled command wrote anything.
  desktop.files.clear();
  f.SaveSelectionAsBmp();
  f.SaveSelectionAsJpeg();
  EXPECT_TRUE(desktop.files.empty());
  EXPECT_EQ(f.bmpSaveDialog.fileName, "first.bmp");
  // The single question belongs to the first save; a cancelled one asks nothing.
  EXPECT_TRUE(desktop.questions.size() == 1);
}

TEST_F(ExportCommands, FailuresAreReportedAndAskNothing) {
  LensWindow& f = StartInLensMode();
  desktop.unwritablePaths = {"X:\\locked.bmp"};
  SaveAs("X:\\locked.bmp");
  application.Dispatch([&] { f.SaveSelectionAsBmp(); });
  ASSERT_EQ(desktop.errorBoxes.size(), 1u);
  EXPECT_EQ(desktop.errorBoxes[0], "ﾌｧｲﾙ X:\\locked.bmp を作成できません.");
  EXPECT_TRUE(desktop.questions.empty());
  EXPECT_FALSE(State().lensHidden);
}

// A save that fails anywhere leaves the old file byte for byte and nothing
// else: a full disk for BMP and JPEG, a target that cannot be replaced.
TEST_F(ExportCommands, AFailedSaveKeepsTheOldFile) {
  LensWindow& f = StartInLensMode();
  const std::vector<unsigned char> old(10000, 0x5A);
  struct Case {
    const char* path;
    bool jpeg;
    // Bytes free on the simulated disk. 1000 runs out partway through the picture, 0 fails at
    // once, and the largest size_t stands for no limit, leaving the refused replacement as the
    // only cause of failure.
    std::size_t space;
    bool replaceRefused;
    std::string text;
  } cases[] = {
      {"full.bmp", false, 1000, false, "ｽﾄﾘｰﾑへの書き込みｴﾗｰ."},
      {"full.jpg", true, 1000, false, "ｽﾄﾘｰﾑへの書き込みｴﾗｰ."},
      {"nothing.bmp", false, 0, false, "ｽﾄﾘｰﾑへの書き込みｴﾗｰ."},
      {"locked.bmp", false, std::size_t(-1), true, "ﾌｧｲﾙ locked.bmp を作成できません."},
  };
  for (const Case& c : cases) {
    // The second file is a bystander. A count of two after the save shows that no partial or
    // temporary file stays behind.
    desktop.files = {{c.path, old}, {"other.txt", {1, 2, 3}}};
    desktop.diskSpace = c.space;
    desktop.replaceRefused = c.replaceRefused;
    // Cleared for each case, so the comparison below demands exactly one box with this case's
    // text.
    desktop.errorBoxes.clear();
    SaveAs(c.path);
    application.Dispatch([&] { c.jpeg ? f.SaveSelectionAsJpeg() : f.SaveSelectionAsBmp(); });
    EXPECT_EQ(desktop.errorBoxes, std::vector<std::string>{c.text}) << c.path;
    EXPECT_EQ(desktop.files.size(), 2u) << c.path;
    EXPECT_EQ(desktop.files.at(c.path), old) << c.path;
    EXPECT_EQ(desktop.diskSpace, c.space) << c.path << ": the new file's space is given back";
  }
  EXPECT_TRUE(desktop.questions.empty());
  EXPECT_FALSE(State().lensHidden);
  // With room, the same save replaces the old file whole.
  desktop.diskSpace = std::size_t(-1);
  // The last case left this set, and the save below would be refused again.
  desktop.replaceRefused = false;
  SaveAs("full.bmp");
  f.SaveSelectionAsBmp();
  EXPECT_EQ(desktop.files.at("full.bmp"), EncodeBmp(BuildSnapshot(f.SelectionInputs()), 32));
}

// A save writes the picture of the moment its command was chosen, though the
// shot changes while the dialog is open (the stay-in-front refresh): a
// magnified, inverted and filmed lens, saved both ways.
TEST_F(ExportCommands, ASaveIsThePictureOfTheCommandsMoment) {
  LensWindow& f = StartInLensMode();
  f.SetBounds(100, 50, 700, 500);
  State().viewCopyMode = RasterOp::NotSrcCopy;
  State().filmOn = true;
  State().filmColor = colors::Yellow;
  // Hiding comes first because a shot taken with the lens still visible would contain the lens
  // itself.
  const auto recapture = [&] {  // the lens out of the way, as the refresh does it
    Window().Hide();
    f.TakeShotAndShow();
  };
  for (const bool jpeg : {true, false}) {
    // Each round needs the pattern painted afresh: the previous round's dialog left the screen
    // white, and a white starting picture could not be told from the changed one.
    PaintPattern(desktop.screen);
    recapture();
    const Picture moment = BuildSnapshot(f.SelectionInputs());
    const std::vector<std::uint8_t> expected = jpeg ? EncodeJpeg(moment) : EncodeBmp(moment, 32);
    // This runs in the middle of the save command. A save that built its picture only after the
    // dialog closed would write the white screen and fail the comparison.
    desktop.onSaveDialog = [&](SaveDialogState& d) {
      desktop.screen.Fill(PixelOf(colors::White));
      recapture();
      d.fileName = "moment";
      return true;
    };
    jpeg ? f.SaveSelectionAsJpeg() : f.SaveSelectionAsBmp();
    EXPECT_EQ(desktop.files.at("moment"), expected) << jpeg;
    // Guards the test itself: if the new shot looked like the old one, the file check would pass
    // whichever moment was saved.
    EXPECT_FALSE(reference::SamePixels(BuildSnapshot(f.SelectionInputs()), moment))
        << "the shot changed meanwhile";
  }
}

TEST_F(ExportCommands, TheCompactLensCropsEveryOutput) {
  LensWindow& f = StartInLensMode();
  f.ChooseCompactLens(150, true);
  f.CopySelection();
  EXPECT_EQ(desktop.clipboard->Width(), 150);
  // The copy hid the lens; this second toggle brings it back before the save.
  f.HideOrRestore();
  SaveAs("c.bmp");
  f.SaveSelectionAsBmp();
  // The round lens is saved as its full 150 by 150 bounding square: 54 + 600 * 150 = 90054 bytes.
  EXPECT_EQ(desktop.files.at("c.bmp").size(), 54u + 150 * 4 * 150);
}

TEST_F(ExportCommands, InTheAboutStateACopyHidesWithRestoreGreyed) {
  LensWindow& f = Start();
  // The refresh runs only while another program is active, so without this the timer would do
  // nothing.
  desktop.applicationActive = false;
  desktop.FireTimers();  // a refresh enables copy and save
  f.CopySelection();
  EXPECT_TRUE(State().lensHidden);
  EXPECT_EQ(f.hideRestoreItem->Caption, "復帰");
  EXPECT_FALSE(f.hideRestoreItem->Enabled);
}

}  // namespace
}  // namespace vz
