// Pop-ups over random screens and stacks of windows, fed random keys: each
// must give back the screen, the open levels of the window table, the frame
// characters and the console cursor exactly, whatever was typed; and one
// refused for a bad argument must change nothing at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "popwin/screen/console.hpp"
#include "popwin/screen/keyboard.hpp"
#include "popwin/window.hpp"
#include "tests/window/popup_support.hpp"
#include "tests/window/window_support.hpp"

namespace popwin {
namespace {

using testing::Kept;
using testing::KeptNow;
using testing::Keyboard;

constexpr std::uint32_t kSeed = 31337;
constexpr int kTrials = 400;

// KeyPointer is in the list so that some requests also release a batch of pointer events; Keyboard
// loads the next batch when it meets that word.
constexpr std::uint16_t kNamedKeys[] = {KeyEnter,
                                        KeyEscape,
                                        KeyBackspace,
                                        KeyTab,
                                        KeyShiftTab,
                                        KeyUp,
                                        KeyDown,
                                        KeyLeft,
                                        KeyRight,
                                        KeyHome,
                                        KeyEnd,
                                        KeyPageUp,
                                        KeyPageDown,
                                        KeyInsert,
                                        KeyDelete,
                                        KeyF1,
                                        KeyF10,
                                        0x1E01 /* Ctrl-A */,
                                        0x0300,
                                        0x00E9,
                                        0x2100 /* Alt+F */,
                                        0x1200 /* Alt+E */,
                                        0x7800 /* Alt+1 */,
                                        KeyPointer};

// Draws what a trial needs, from the windows below to the pop-up's arguments, from one generator
// with a fixed seed. It is not set back between trials, so a draw added or removed anywhere shifts
// the draws after it, and a failing trial is reached again by running those before it.
class PopupPropertyTest : public testing::WindowTest {
 protected:
  // Both ends are included, so an index into n entries is drawn with n - 1 as high; low must not
  // exceed high, or the distribution is undefined.
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  // Mostly editing and moving keys, many characters, and now and then Enter
  // or Escape, which end the pop-up; or no Enter at all, and the keys run out.
  std::vector<std::uint16_t> RandomKeys() {
    std::vector<std::uint16_t> keys;
    for (int count = Pick(0, 40); count > 0; --count) {
      const int kind = Pick(0, 9);
      // Kinds 0 to 3 take a named key, four in ten; the other six give a character made from any
      // byte, control codes included.
      if (kind < 4) {
        keys.push_back(kNamedKeys[Pick(0, std::size(kNamedKeys) - 1)]);
      } else {
        keys.push_back(emu::PcKeyWord(static_cast<std::uint8_t>(Pick(0, 255))));
      }
    }
    return keys;
  }

  // Pointer events anywhere on the screen and a little beyond, for the
  // pointer keys among the random keys to bring.
  std::vector<std::vector<PointerEvent>> RandomBatches() {
    std::vector<std::vector<PointerEvent>> batches(static_cast<std::size_t>(Pick(0, 12)));
    for (std::vector<PointerEvent>& batch : batches) {
      for (int count = Pick(0, 4); count > 0; --count) {
        batch.push_back(testing::PointerAt(static_cast<PointerEvent::Action>(Pick(0, 4)),
                                           Pick(-2, 27), Pick(-2, 82)));
      }
    }
    return batches;
  }

  std::string RandomText(int longest) {
    static constexpr char kAlphabet[] = "abcABC xyz|||  0123{}\x01\xb0\xff";
    std::string text;
    for (int length = Pick(0, longest); length > 0; --length) {
      // sizeof counts the closing NUL: 24 characters make 25, and 25 - 2 = 23 is the last index
      // that still holds a character.
      text += kAlphabet[Pick(0, sizeof kAlphabet - 2)];
    }
    return text;
  }

  // A few windows below the pop-up, their cursors and frames as any program
  // leaves them.
  void OpenSomeWindows() {
    for (int count = Pick(0, 3); count > 0; --count) {
      const auto row = static_cast<std::int16_t>(Pick(1, 20));
      const auto col = static_cast<std::int16_t>(Pick(3, 60));
      // Row and height add up to at most 25, column and width to at most 78: at row 20 the height
      // is 3 to 5, at column 60 the width is 3 to 18.
      OpenWindow(row, col, static_cast<std::int16_t>(Pick(3, std::min(12, 25 - row))),
                 static_cast<std::int16_t>(Pick(3, std::min(40, 78 - col))),
                 static_cast<std::int16_t>(Pick(0, 255)), static_cast<std::int16_t>(Pick(0, 11)),
                 static_cast<std::int16_t>(Pick(0, 3)), 0);
      // Number 0 is no open window and so selects the top one, the window just opened.
      WindowPrint(0, 0, RandomText(30), 0);
    }
    if (Pick(0, 1) == 0) ConsoleLocate(static_cast<std::int16_t>(Pick(1, 25)), 1);
  }

  // Now and then one argument lies outside what the pop-up takes.
  bool Bad() { return Pick(0, 9) == 0; }

  // Case 2 has no label, so a 2 falls to the default and runs InputBox. The results are dropped;
  // the caller judges only what is left behind.
  void RunPopup() {
    std::int16_t result = static_cast<std::int16_t>(Pick(-2, 5));
    switch (Pick(0, 5)) {
      case 0: {
        // Bad() is asked anew for each of the four measures, so several can be off at once, and
        // the wide range holds good values too: a call drawn this way may still be accepted.
        const auto row = static_cast<std::int16_t>(Bad() ? Pick(-3, 30) : Pick(1, 23));
        const auto col = static_cast<std::int16_t>(Bad() ? Pick(-3, 85) : Pick(1, 78));
        // The inner max keeps Pick's range in order when row is a bad one: for row 30, 26 - 30 is
        // -4 and the range becomes 3 to 3. The good row 23 gives 3 to 3 as well, covering rows 23
        // to 25.
        const auto height =
            static_cast<std::int16_t>(Bad() ? Pick(-3, 30) : Pick(3, std::max(3, 26 - row)));
        const auto width =
            static_cast<std::int16_t>(Bad() ? Pick(-3, 85) : Pick(3, std::max(3, 81 - col)));
        PickList(row, col, height, width, static_cast<std::int16_t>(Pick(0, 255)),
                 static_cast<std::int16_t>(Pick(0, 255)), static_cast<std::int16_t>(Pick(0, 11)),
                 RandomText(90), RandomText(300), result);
        break;
      }
      case 1: {
        const char* buttons[] = {"OK", "OK|Cancel", "Yes|No|Cancel", "Ab|ab|AB"};
        // Random text may by chance be a well-formed list, so a refusal is allowed here but not
        // demanded.
        const std::string bad = RandomText(60);
        MessageBox(RandomText(70), RandomText(Pick(0, 1) == 0 ? 60 : 2000),
                   Bad() ? Text(bad) : Text(buttons[Pick(0, 3)]), result);
        break;
      }
      case 3: {
        const char* menus[] = {"~File=~New|~Open|-|~Quit;~Edit=Cu~t|~Copy",
                               "~A=!~x|-|~y\tAlt+Y;~B;~C=~a|~b|~c|~d", "~Only=!~none"};
        const std::string bad = RandomText(100);
        std::int16_t item = result;
        MenuBar(static_cast<std::int16_t>(Pick(0, 255)), static_cast<std::int16_t>(Pick(0, 255)),
                Bad() ? Text(bad) : Text(menus[Pick(0, 2)]), result, item);
        break;
      }
      case 4: {
        const char* forms[] = {
            "input:~Text:20|check:~Whole words|radio:~Where=Here,Everywhere|buttons:OK,Cancel",
            "text:Look|list:~Colour:3=a,b,c,d,e|check:~Shadow|buttons:~Apply,~Cancel|input::5",
            "buttons:~A,~B,~C"};
        const std::string bad = RandomText(100);
        std::string values = RandomText(40);
        Dialog(RandomText(80), Bad() ? Text(bad) : Text(forms[Pick(0, 2)]), values, result);
        break;
      }
      case 5: {
        const auto row = static_cast<std::int16_t>(Bad() ? Pick(-3, 30) : Pick(1, 23));
        const auto col = static_cast<std::int16_t>(Bad() ? Pick(-3, 85) : Pick(1, 76));
        const auto height =
            static_cast<std::int16_t>(Bad() ? Pick(-3, 30) : Pick(3, std::max(3, 26 - row)));
        const auto width =
            static_cast<std::int16_t>(Bad() ? Pick(-3, 85) : Pick(5, std::max(5, 81 - col)));
        std::string text = RandomText(400);
        // Three of the 24 characters in the alphabet are bars, so the text breaks about every
        // eight characters on average.
        for (char& c : text) {
          if (c == '|') c = '\n';
        }
        ViewText(RandomText(60), text, row, col, height, width, result);
        break;
      }
      default: {
        std::string text = RandomText(300);
        const auto maxLength = static_cast<std::int16_t>(Bad() ? Pick(-300, 600) : Pick(0, 255));
        InputBox(RandomText(70), RandomText(70), maxLength, text, result);
        break;
      }
    }
  }

  std::mt19937 random_{kSeed};
};

TEST_F(PopupPropertyTest, EveryPopupGivesBackWhatItFoundWhateverIsTyped) {
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE(trial);
    StartOver();
    testing::FillRandomScreen(machine_, static_cast<std::uint32_t>(trial));
    OpenSomeWindows();
    // Taken after the windows are open and before any key is asked for, as it is what the pop-up
    // must restore.
    const Kept before = KeptNow(session_);
    // Declared inside the loop so that its destructor takes the key and pointer sources off the
    // machine before the next trial starts over.
    const Keyboard keyboard(machine_, RandomKeys(), RandomBatches());
    try {
      RunPopup();
    } catch (const RunErrorThrown& error) {
      // A refusal is accepted only with this code and before the first key request; the comparison
      // below applies to it just as to a pop-up that ran.
      ASSERT_EQ(error.code, ErrorCode::IllegalFunctionCall);
      ASSERT_EQ(keyboard.Requests(), 0U) << "refused after it had begun";
    }
    ASSERT_EQ(KeptNow(session_), before);
    ASSERT_TRUE(machine_.GuardsIntact());
    ASSERT_TRUE(SaveBufferGuardsIntact());
  }
}

}  // namespace
}  // namespace popwin
