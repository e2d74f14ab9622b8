#include "platform/forms.h"

#include <new>
#include <utility>

#include "platform/errors.h"

namespace vz {

std::string ErrorBoxText(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.')) {
    return message + ".";
  }
  return message;
}

void Application::SetTitle(const std::string& title) {
  title_ = title;
  system_.SetApplicationTitle(title);
}

void Application::ShowException(const std::exception& e) {
  system_.ShowErrorBox(ErrorBoxText(e.what()), title_);
}

void Application::Dispatch(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::bad_alloc&) {
    // A picture or buffer the system could not provide.
    system_.ShowErrorBox(ErrorBoxText(kOutOfResourcesText), title_);
  } catch (const std::exception& e) {
    ShowException(e);
  }
}

// --- controls ------------------------------------------------------------

void Control::SetBounds(int left, int top, int width, int height) {
  // A shown client-aligned control is fitted back at once, so the size given
  // never takes: the realignment keeps the fit and passes on only a change.
  if (placement == Placement::FillClient && visible_ && owner_.HasWindow()) {
    owner_.Realign();
    return;
  }
  const Rect bounds = Rect::FromSize(left, top, width, height);
  if (bounds == bounds_) return;
  bounds_ = bounds;
  Changed();
}

void Control::SetVisible(bool v) {
  if (visible_ == v) return;
  visible_ = v;
  if (v && placement == Placement::FillClient) owner_.Realign();
  Changed();
}

void Control::SetEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  Changed();
}

void Control::Changed() { owner_.ControlChanged(*this); }

void Panel::SetColor(ColorRef c) {
  color_ = c;
  Changed();
}

void PictureBox::PictureChanged() { owner_.InvalidateClient(); }

void PictureBox::SetPicture(Picture picture) {
  picture_ = std::move(picture);
  Changed();
}

Picture& PictureBox::EnsurePicture() {
  if (picture_.Empty()) {
    picture_ = Picture(Width(), Height());
    Changed();  // the scene shows it from now on
  }
  return picture_;
}

// --- form ----------------------------------------------------------------

Form::~Form() = default;

void Form::CreateNativeWindow(const FormSpec& settings) {
  ownedWindow_ = app_.System().CreateFormWindow(settings, *this);
  window_ = ownedWindow_.get();
  UpdateScene();
  UpdateButton();
}

void Form::SetBounds(int left, int top, int width, int height) {
  window_->SetBounds(Rect::FromSize(left, top, width, height));
}

void Form::Close() {
  window_->Hide();
  app_.Terminate();
}

bool Form::ButtonFocused() const { return button_ && button_->Visible() && button_->Enabled(); }

void Form::Realign() {
  if (!window_ || realigning_) return;
  realigning_ = true;
  const Size client = window_->ClientSize();
  bool changed = false;
  auto fit = [&changed](Control& c, Rect r) {
    changed = changed || !(c.bounds_ == r);
    c.bounds_ = r;
  };
  if (panel_) fit(*panel_, Rect::FromSize(0, 0, client.width, client.height));
  for (Control* c : controls_) {
    // Inside the panel's one-pixel bevel. Hidden controls take no part.
    if (c != panel_ && c->placement == Placement::FillClient && c->visible_) {
      fit(*c, Rect::FromSize(1, 1, client.width - 2, client.height - 2));
    }
  }
  realigning_ = false;
  // Nothing moved: the window's scene is still right.
  if (changed) {
    UpdateScene();
  }
}

void Form::InvalidateClient() {
  if (window_) window_->Invalidate();
}

void Form::ControlChanged(Control& control) {
  if (!window_) return;
  if (&control == button_) {
    UpdateButton();
  } else {
    UpdateScene();
  }
}

void Form::UpdateScene() {
  if (!window_) return;
  ClientScene& scene = scene_;
  scene.images.clear();
  scene.icons.clear();
  std::size_t labels = 0;
  if (panel_) scene.panelColor = panel_->Color();
  for (Control* c : controls_) {
    if (!c->visible_) continue;
    if (auto* image = dynamic_cast<PictureBox*>(c)) {
      if (image->hasIcon_) {
        scene.icons.push_back({{c->Left(), c->Top()}, image->icon_});
      } else if (image->HasPicture()) {
        scene.images.push_back({c->bounds_, &image->picture_, image->stretch});
      }
    } else if (auto* label = dynamic_cast<Label*>(c)) {
      if (labels == scene.labels.size()) scene.labels.emplace_back();
      ClientScene::Label& l = scene.labels[labels++];
      l.at = {c->Left(), c->Top()};
      l.text = label->caption;
      l.font = label->font;
    }
  }
  scene.labels.resize(labels);
  window_->SetScene(scene);
  window_->Invalidate();
}

void Form::UpdateButton() {
  if (!window_ || !button_) return;
  window_->SetButton(
      {button_->BoundsRect(), button_->caption, button_->font, button_->Visible(), button_->Enabled()});
}

// --- events ----------------------------------------------------------------

void Form::Moved(Point clientOrigin) {
  app_.Dispatch([&] { OnMoved(clientOrigin); });
}

void Form::Resized() {
  app_.Dispatch([&] {
    Realign();
    OnResized();
  });
}

void Form::QueryTrackSize(TrackSize& limits) {
  app_.Dispatch([&] { OnQueryTrackSize(limits); });
}

bool Form::KeyDown(const KeyPress& key) {
  bool taken = false;
  app_.Dispatch([&] { taken = RouteKey(key); });
  return taken;
}

void Form::ContextMenu(Point screen) {
  app_.Dispatch([&] { OnContextMenu(screen); });
}

void Form::ButtonClicked() {
  if (!button_ || !button_->Visible() || !button_->Enabled() || !button_->OnClick) return;
  app_.Dispatch(button_->OnClick);
}

void Form::CloseRequested() {
  app_.Dispatch([this] { Close(); });
}

void Form::RestoreRequested() {
  app_.Dispatch([this] { OnRestoreRequested(); });
}

bool Form::RouteKey(const KeyPress& key) {
  // 1. The menu's shortcuts.
  if (OnShortcut(key)) return true;
  // 2. Focus keys, while a control has the focus and Alt is up.
  if (ButtonFocused() && !key.alt) {
    switch (key.key) {
      case vk::Left:
      case vk::Up:
      case vk::Right:
      case vk::Down:
      case vk::Tab: return true;  // the focus stays on the only focusable control
      case vk::Return: ButtonClicked(); return true;
      default: break;
    }
  }
  // 3. The form's key handler sees the key first (key preview).
  OnKeyDown(key);
  // 4. The focused control's own handling: the context-menu key opens the
  // form's menu at the client area's top-left. (Space on the focused button is
  // the button window's own business.)
  if (key.key == vk::Apps && !key.shift && !key.ctrl && !key.alt) {
    OnContextMenu(window_->ClientOrigin());
    return true;
  }
  return false;
}

}  // namespace vz
