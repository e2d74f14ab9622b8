// Which commands the menu offers: every item's enabled state, set here only,
// from the lens state and the event at hand.
#include <iterator>

#include "app/design.h"
#include "app/lens_state.h"
#include "app/lens_window.h"
#include "lens/magnification.h"

namespace vz {

void LensWindow::UpdateCommandStates(CommandEvent event) {
  // The commands that act on the lens's view: off in the about panel's state
  // and while the lens is hidden (actual size, on only away from actual
  // size, apart).
  const auto viewCommands = [this](bool enabled) {
    for (MenuItem* item : {copySelectionItem, saveSelectionMenu, invertColorsItem, filmMenu, mirrorMenu,
                           compactLensMenu, zoomMenu})
      item->Enabled = enabled;
  };
  // The larger compact sizes, each offered to a window high enough for it.
  const auto compactSizesThatFit = [this](MenuItem& size300, MenuItem& size250, MenuItem& size200) {
    MenuItem* items[] = {&size300, &size250, &size200};
    static_assert(std::size(items) == std::size(design::kCompactFits), "an item for each size of the table");
    for (std::size_t i = 0; i < std::size(items); ++i)
      items[i]->Enabled = Height() > design::kCompactFits[i].offeredAbove;
  };
  switch (event) {
    case CommandEvent::Started:
      viewCommands(false);
      actualSizeItem->Enabled = false;
      compactLensSeparator->Enabled = false;
      hideRestoreItem->Enabled = false;
      stayInFrontItem->Enabled = false;
      break;
    case CommandEvent::LensModeEntered:
      viewCommands(true);
      hideRestoreItem->Enabled = true;
      stayInFrontItem->Enabled = true;
      break;
    case CommandEvent::Hidden:
      viewCommands(false);
      actualSizeItem->Enabled = false;
      break;
    case CommandEvent::Restored:
      hideRestoreItem->Enabled = true;
      viewCommands(true);
      if (!AtActualSize(ClientWidth(), ClientHeight())) actualSizeItem->Enabled = true;
      break;
    case CommandEvent::Refreshed:
      // (In the about panel's state too: the shot can be copied and saved.)
      copySelectionItem->Enabled = true;
      saveSelectionMenu->Enabled = true;
      break;
    case CommandEvent::Resized: actualSizeItem->Enabled = !AtActualSize(ClientWidth(), ClientHeight()); break;
    case CommandEvent::Zoomed: actualSizeItem->Enabled = true; break;
    case CommandEvent::ActualSizeShown: actualSizeItem->Enabled = false; break;
    case CommandEvent::FilmMenuOpening: filmOffItem->Enabled = lensState.filmOn; break;
    case CommandEvent::CompactLensMenuOpening: fullShapeItem->Enabled = lensState.compactOn; break;
    case CommandEvent::SquareLensSizesOpening:
      compactSizesThatFit(*squareLens300Item, *squareLens250Item, *squareLens200Item);
      break;
    case CommandEvent::RoundLensSizesOpening:
      compactSizesThatFit(*roundLens300Item, *roundLens250Item, *roundLens200Item);
      break;
  }
}

}  // namespace vz
