// Copy and save: the selection goes to the clipboard or to a BMP or JPEG file,
// and the saved file may be opened at once.
#include <stdexcept>

#include "app/lens_state.h"
#include "app/unit1.h"
#include "export/bmp_writer.h"
#include "export/jpeg_writer.h"
#include "export/snapshot.h"

namespace vz {

namespace {
constexpr const char* kWriteErrorText = "ｽﾄﾘｰﾑへの書き込みｴﾗｰ";
constexpr const char* kOpenQuestion = "保存したファイルを今すぐ開きますか？";
constexpr const char* kOpenQuestionCaption = "確認";
}  // namespace

void TForm1::LoadSaveDialogs() {
  const std::pair<std::string, std::string> bmp{"ﾋﾞｯﾄﾏｯﾌﾟ(*.bmp)", "*.bmp"};
  const std::pair<std::string, std::string> jpg{"JPEGｲﾒｰｼﾞ(*.jpg)", "*.jpg"};
  const std::pair<std::string, std::string> all{"すべてのﾌｧｲﾙ(*.*)", "*.*"};
  SaveDialog1 = {"bmp", "bmped", {bmp, jpg, all}, 1};
  SaveDialog2 = {"jpg", "jpeged", {jpg, bmp, all}, 1};
}

Picture TForm1::BuildSnapshot() {
  SnapshotInputs in;
  in.client = {ClientWidth(), ClientHeight()};
  in.viewOrigin = {LensState.ViewLeft, LensState.ViewTop};
  in.shot = &Shot();
  in.copyMode = LensState.ViewCopyMode;
  in.filmOn = LensState.FilmOn;
  in.filmColor = LensState.FilmColor;
  in.compactOn = LensState.CompactOn;
  in.compactSize = LensState.CompactSize;
  return vz::BuildSnapshot(in);
}

void TForm1::N10Click() {
  {
    const Picture selection = BuildSnapshot();
    // A clipboard held by another program is not reported.
    Application().System().CopyToClipboard(selection);
  }
  Hide1Click();
}

void TForm1::N5Click() { SaveSelection(SaveDialog1, ImageFormat::Bmp); }

void TForm1::JPEG1Click() { SaveSelection(SaveDialog2, ImageFormat::Jpeg); }

void TForm1::SaveSelection(SaveDialogState& dialog, ImageFormat format) {
  WindowSystem& system = Application().System();
  // The picture of the moment the command was chosen, before any dialog.
  const Picture selection = BuildSnapshot();
  if (!system.ShowSaveDialog(dialog)) return;
  const std::string path = dialog.fileName;
  // The format follows the command, never the name. The whole file is made in
  // memory first, so that a failing encoder leaves any existing file alone.
  const std::vector<std::uint8_t> bytes =
      format == ImageFormat::Bmp ? EncodeBmp(selection, system.ScreenColorDepth()) : EncodeJpeg(selection);
  {
    const std::unique_ptr<OutputFile> file = system.CreateOutputFile(path);
    if (file->Write(bytes.data(), bytes.size()) != bytes.size()) throw std::runtime_error(kWriteErrorText);
  }
  if (system.AskQuestion(kOpenQuestion, kOpenQuestionCaption) != Answer::Yes) return;
  Hide1Click();
  system.ShellOpen(Window(), path);
}

}  // namespace vz
