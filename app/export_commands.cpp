// Copy and save: the selection goes to the clipboard or to a BMP or JPEG file,
// and the saved file may be opened at once.
#include <exception>
#include <stdexcept>
#include <utility>

#include "app/lens_state.h"
#include "app/lens_window.h"
#include "export/bmp_writer.h"
#include "export/jpeg_writer.h"
#include "export/snapshot.h"
#include "platform/errors.h"

namespace vz {

namespace {
// Clipboard managers and remote-desktop clients hold the clipboard for a
// moment: the copy tries again for about half a second before it reports.
constexpr int kClipboardTries = 10;
constexpr int kClipboardRetryWaitMs = 50;
constexpr const char* kOpenQuestion = "保存したファイルを今すぐ開きますか？";
constexpr const char* kOpenQuestionCaption = "確認";
}  // namespace

void LensWindow::SetUpSaveDialogs() {
  const std::pair<std::string, std::string> bmp{"ﾋﾞｯﾄﾏｯﾌﾟ(*.bmp)", "*.bmp"};
  const std::pair<std::string, std::string> jpg{"JPEGｲﾒｰｼﾞ(*.jpg)", "*.jpg"};
  const std::pair<std::string, std::string> all{"すべてのﾌｧｲﾙ(*.*)", "*.*"};
  bmpSaveDialog = {.defaultExt = "bmp", .fileName = "bmped", .filter = {bmp, jpg, all}, .filterIndex = 1};
  jpegSaveDialog = {.defaultExt = "jpg", .fileName = "jpeged", .filter = {jpg, bmp, all}, .filterIndex = 1};
}

SnapshotInputs LensWindow::SelectionInputs() {
  SnapshotInputs in;
  in.client = {ClientWidth(), ClientHeight()};
  in.viewOrigin = {lensState.viewLeft, lensState.viewTop};
  in.shot = &Shot();
  in.copyMode = lensState.viewCopyMode;
  in.filmOn = lensState.filmOn;
  in.filmColor = lensState.filmColor;
  in.compactOn = lensState.compactOn;
  in.compactSize = lensState.compactSize;
  return in;
}

void LensWindow::CopySelection() {
  {
    WindowSystem& system = App().System();
    const Picture selection = BuildSnapshot(SelectionInputs());
    bool copied = system.CopyToClipboard(selection);
    for (int tries = 1; !copied && tries < kClipboardTries; ++tries) {
      system.Sleep(kClipboardRetryWaitMs);
      copied = system.CopyToClipboard(selection);
    }
    // Reported, and the lens stays for another try: hiding it would tell the
    // user the copy had worked.
    if (!copied) throw std::runtime_error(kClipboardBusyText);
  }
  HideOrRestore();
}

void LensWindow::SaveSelectionAsBmp() { SaveSelection(bmpSaveDialog, ImageFormat::Bmp); }

void LensWindow::SaveSelectionAsJpeg() { SaveSelection(jpegSaveDialog, ImageFormat::Jpeg); }

void LensWindow::SaveSelection(SaveDialogState& dialog, ImageFormat format) {
  WindowSystem& system = App().System();
  // The picture of the moment the command was chosen, before any dialog. The
  // JPEG is encoded then, from the snapshot's rows as they are made (a
  // failure is told once a name is chosen, as the BMP's would be); the BMP
  // keeps the picture for the screen's depth.
  Picture selection;
  std::vector<std::uint8_t> jpeg;
  std::exception_ptr jpegFailure;
  if (format == ImageFormat::Bmp) {
    selection = BuildSnapshot(SelectionInputs());
  } else {
    try {
      SnapshotRows rows(SelectionInputs());
      jpeg = EncodeJpeg(rows.Width(), rows.Height(), [&rows](Pixel* row) { rows.Next(row); });
    } catch (...) {
      jpegFailure = std::current_exception();
    }
  }
  if (!system.ShowSaveDialog(dialog)) return;
  const std::string path = dialog.fileName;
  // The format follows the command, never the name. The whole file is made in
  // memory first, so that a failing encoder leaves any existing file alone.
  if (jpegFailure) std::rethrow_exception(jpegFailure);
  const std::vector<std::uint8_t> bytes =
      format == ImageFormat::Bmp ? EncodeBmp(selection, system.ScreenColorDepth()) : std::move(jpeg);
  {
    // Written beside the old file and put in its place only when complete: a
    // failure anywhere leaves the old file as it was and nothing else.
    const std::unique_ptr<OutputFile> file = system.CreateOutputFile(path);
    if (file->Write(bytes.data(), bytes.size()) != bytes.size()) throw std::runtime_error(kWriteErrorText);
    file->Commit();
  }
  if (system.AskQuestion(kOpenQuestion, kOpenQuestionCaption) != Answer::Yes) return;
  HideOrRestore();
  system.ShellOpen(Window(), path);
}

}  // namespace vz
