// Fixtures that give every test a session of its own (a fresh machine,
// console and window table), with runtime errors thrown so a test can
// observe them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "popwin/common/error.hpp"
#include "popwin/emu/machine.hpp"
#include "popwin/window/session.hpp"

namespace popwin::testing {

class FreshScreen : public ::testing::Test {
 protected:
  FreshScreen();
  ~FreshScreen() override;

  // The cell at a 1-based row and column.
  [[nodiscard]] std::uint16_t Cell(int row, int col) const;
  // Every cell of the screen, row by row: compare two to find what changed.
  [[nodiscard]] std::vector<std::uint16_t> Cells() const;
  // Feeds these keys to the console, then EndOfInput.
  void TypeKeys(std::vector<emu::Key> keys);
  // Fills the screen with a recognisable pattern of characters and attributes.
  void PaintPattern();
  // BIOS video calls made since the fixture began (unless a test installs an
  // observer of its own).
  [[nodiscard]] int BiosCalls() const { return biosCalls_; }

  Session session_;

 private:
  ScopedSession current_{session_};

 protected:
  emu::Machine& machine_ = session_.display.machine;

 private:
  ScopedThrowingRunErrors throwing_;
  std::vector<emu::Key> keys_;
  std::size_t nextKey_ = 0;
  int biosCalls_ = 0;
};

class FreshWindows : public FreshScreen {
 protected:
  FreshWindows();
  ~FreshWindows() override;
};

// Runs `call` and returns the runtime error it stopped with; fails the test
// when it returns normally.
template <class Call>
RunErrorThrown ExpectRunError(Call&& call) {
  try {
    call();
  } catch (const RunErrorThrown& error) {
    return error;
  }
  ADD_FAILURE() << "expected a runtime error";
  return RunErrorThrown{ErrorCode::IllegalFunctionCall, Place::Here()};
}

}  // namespace popwin::testing
