#include "popwin/window/session.hpp"

namespace popwin {

namespace {

void ResetParts(Display& display, WindowState& windows) {
  display.Reset();
  windows = WindowState();
}

}  // namespace

void Session::Reset() { ResetParts(display, windows); }

void UseSession(Session& session) {
  UseDisplay(&session.display);
  detail::currentWindows = &session.windows;
}

void UseBuiltInSession() {
  UseDisplay(nullptr);
  detail::currentWindows = &detail::builtInWindows;
}

ScopedSession::ScopedSession(Session& session)
    : previousDisplay_(&CurrentDisplay()), previousWindows_(detail::currentWindows) {
  UseSession(session);
}

ScopedSession::~ScopedSession() {
  UseDisplay(previousDisplay_);
  detail::currentWindows = previousWindows_;
}

void ResetSession() { ResetParts(CurrentDisplay(), *detail::currentWindows); }

}  // namespace popwin
