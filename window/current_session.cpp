// The one place the current session is kept: the operations that name no
// session or display (their facades, in window/facade.cpp and the screen
// layer's public headers) read it here, and only sessions change it, so a
// session's screen and its windows always go together.
#include "popwin/window/session.hpp"

namespace popwin {

namespace {

Session builtInSession;
// Never null, so that finding the session costs one load.
constinit Session* currentSession = &builtInSession;

}  // namespace

Session& CurrentSession() { return *currentSession; }

Display& CurrentDisplay() { return currentSession->display; }

void UseSession(Session& session) { currentSession = &session; }

void UseBuiltInSession() { currentSession = &builtInSession; }

ScopedSession::ScopedSession(Session& session) : previous_(currentSession) {
  currentSession = &session;
}

ScopedSession::~ScopedSession() { currentSession = previous_; }

void ResetSession() { currentSession->Reset(); }

}  // namespace popwin
