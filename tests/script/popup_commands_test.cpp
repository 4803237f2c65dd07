// The keyboard and pop-up commands: `keys` queues keys by name, and ReadKey
// and the pop-ups read them with the results the documentation gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/script/interpreter.hpp"
#include "tools/script/key_names.hpp"
#include "tools/script/lexer.hpp"

namespace popwin::script {
namespace {

struct Case {
  const char* what;
  std::string script;
  std::string output;
};

// Each case is run by a call of its own and its whole output must match, so an extra line fails as
// surely as a wrong one.
void ExpectOutputs(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScriptRun run = RunScript(c.script);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output, c.output);
  }
}

// The first four numbers are the row, column, height and width of the box. The frame takes one
// cell on each side, which leaves 18 columns for the items here and ten rows in the list of thirty
// below.
const std::string kFruit = "PickList 3 10 6 20 0x1e 0x70 1 \"Fruit\" \"Apple|Banana|Cherry\"\n";
const std::string kThirty = [] {
  std::string items;
  for (int k = 1; k <= 30; ++k)
    items += (k > 1 ? "|" : "") + std::string("Item ") + std::to_string(k);
  return "PickList 2 5 12 30 0x1e 0x70 2 \"Thirty\" \"" + items + "\"\n";
}();
const std::string kOkCancel = "MessageBox \"Question\" \"Go on?\" \"OK|Cancel\"\n";
const std::string kInput = "InputBox \"Name\" \"Type a name:\" 20 \"\"\n";

// Page down moves by the ten rows inside the frame, from item 1 to 11. Two lefts after "abc" put
// the cursor before the b, so X gives "aXbc"; one left puts it before the c, so backspace removes
// the b. A cancelled list or message reports 0, which is no item's or button's number.
TEST(PopupCommands, FedKeysGiveTheDocumentedResults) {
  ExpectOutputs({
      {"pick: down, down, enter", "keys \"{Down}{Down}{Enter}\"\n" + kFruit, "picked 3\n"},
      {"pick: down, escape", "keys \"{Down}{Esc}\"\n" + kFruit, "picked 0\n"},
      {"pick: a letter", "keys \"c{Enter}\"\n" + kFruit, "picked 3\n"},
      {"thirty: end", "keys \"{End}{Enter}\"\n" + kThirty, "picked 30\n"},
      {"thirty: page down", "keys \"{PgDn}{Enter}\"\n" + kThirty, "picked 11\n"},
      {"message: right, enter", "keys \"{Right}{Enter}\"\n" + kOkCancel, "choice 2\n"},
      {"message: escape", "keys \"{Esc}\"\n" + kOkCancel, "choice 0\n"},
      {"input: put in", "keys \"abc{Left}{Left}X{Enter}\"\n" + kInput, "input \"aXbc\"\n"},
      {"input: backspace", "keys \"abc{Left}{Backspace}{Enter}\"\n" + kInput, "input \"ac\"\n"},
  });
}

// A pop-up takes keys only up to the one that closes it. In the second case the list uses Down and
// Enter, the message uses Tab and Enter, and x and y are left for ReadKey, although the keys were
// queued by three commands. Once the queue is empty, ReadKey gives 0 and a pop-up ends as if
// cancelled.
TEST(PopupCommands, TheQueueIsReadInTurnAndRunningOutCancels) {
  ExpectOutputs({
      {"keys run out", kFruit + kOkCancel + kInput + "ReadKey\n",
       "picked 0\nchoice 0\ncancelled\nkey 0x0000\n"},
      {"one queue for all",
       "keys \"{Down}{Enter}\"\nkeys \"{Tab}\"\nkeys \"{Enter}xy\"\n" + kFruit + kOkCancel +
           "ReadKey\nReadKey\nReadKey\n",
       "picked 2\nchoice 2\nkey 0x2d78\nkey 0x1579\nkey 0x0000\n"},
      {"what a pop-up leaves is read next", "keys \"{Esc}{F1}\"\n" + kInput + "ReadKey\n",
       "cancelled\nkey 0x3b00\n"},
      {"a start text kept when cancelled", "keys \"xyz{Esc}\"\nInputBox \"t\" \"p\" 10 \"old\"\n",
       "cancelled\n"},
      {"a start text edited", "keys \"{Home}{Del}{Enter}\"\nInputBox \"t\" \"p\" 10 \"old\"\n",
       "input \"ld\"\n"},
      {"bytes outside 32 to 126 escaped",
       "keys \"\\xe9{Enter}\"\nInputBox \"t\" \"p\" 10 \"\\x01\"\n", "input \"\\x01\\xe9\"\n"},
      {"ConsoleRead keeps its own keys", "keys \"q\"\nConsoleRead \"line\"\nReadKey\n",
       "line \"line\"\nkey 0x1071\n"},
  });
}

// The high byte of a word is the key's scan code and the low byte its character: 'a' is 0x1E61 and
// 'A' 0x1E41, one key with two characters. Keys such as the arrows have no character, so their low
// byte is 0.
TEST(PopupCommands, ReadKeyPrintsEachKeysWord) {
  std::string script =
      "keys \"{Enter}{Esc}{Tab}{BackTab}{Backspace}{Up}{Down}{Left}{Right}{Home}"
      "{End}{PgUp}{PgDn}{Ins}{Del}{F1}{F2}{F9}{F10}a A1 \\\\\\\"\\x7b\"\n";
  for (int k = 0; k < 26; ++k) script += "ReadKey\n";
  const ScriptRun run = RunScript(script);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output,
            "key 0x1c0d\nkey 0x011b\nkey 0x0f09\nkey 0x0f00\nkey 0x0e08\nkey 0x4800\nkey 0x5000\n"
            "key 0x4b00\nkey 0x4d00\nkey 0x4700\nkey 0x4f00\nkey 0x4900\nkey 0x5100\nkey 0x5200\n"
            "key 0x5300\nkey 0x3b00\nkey 0x3c00\nkey 0x4300\nkey 0x4400\nkey 0x1e61\nkey 0x3920\n"
            "key 0x1e41\nkey 0x0231\nkey 0x3920\nkey 0x2b5c\nkey 0x2822\n");
}

// The low byte is 0 for an Alt key. A letter keeps the scan code it has without Alt, whichever
// case the name uses, but the digits have codes of their own, from 0x78 for 1 to 0x81 for 0, which
// comes last.
TEST(PopupCommands, AltKeysAreTheBiosWords) {
  const ScriptRun run = RunScript(
      "keys \"{Alt+F}{Alt+x}{Alt+1}{Alt+0}{Alt+Q}\"\n"
      "ReadKey\nReadKey\nReadKey\nReadKey\nReadKey\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, "key 0x2100\nkey 0x2d00\nkey 0x7800\nkey 0x8100\nkey 0x1000\n");
}

TEST(PopupCommands, ShowAndAttrsLookAtTheScreenBetweenKeys) {
  const ScriptRun run = RunScript("keys \"{show}{Down}{attrs}{Enter}\"\n" + kFruit + "show\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string& out = run.output;
  // A screen with the list, the attributes with the bar on its second row, the
  // result, and the screen as it was.
  EXPECT_NE(out.find("│ Apple            │"), std::string::npos);
  // Two hex digits a cell: the screen's 07, the frame's 1e, the bar's 70 over the 18 columns
  // inside a box 20 wide, then the frame and the screen again.
  std::string bar = "071e";
  for (int k = 0; k < 18; ++k) bar += "70";
  bar += "1e07";
  const std::size_t attrs = out.find(bar);
  EXPECT_NE(attrs, std::string::npos);
  const std::size_t picked = out.find("picked 2\n");
  // The result must be found before its position is used to cut the output below.
  ASSERT_NE(picked, std::string::npos);
  EXPECT_LT(attrs, picked);
  std::string blank;
  for (int row = 0; row < 25; ++row) blank += std::string(80, ' ') + '\n';
  // The result line is 9 bytes long, so this is everything after it: the final show alone, 25
  // blank rows, with no trace of the list.
  EXPECT_EQ(out.substr(picked + 9), blank);
}

TEST(PopupCommands, KeyNamesAreCheckedAsTheStringIsRead) {
  struct Failing {
    const char* script;
    const char* message;
  };
  // Names are matched with their case, so {enter} fails where {Enter} is a key, and Alt goes with
  // a single letter or digit. The repeated string stands for 2 * 20000 = 40000 keys, past the
  // limit of 32767.
  for (const Failing& f : {
           Failing{"keys \"{Enterr}\"", "unknown key {Enterr} in string"},
           Failing{"keys \"{enter}\"", "unknown key {enter} in string"},
           Failing{"keys \"{}\"", "unknown key {} in string"},
           Failing{"keys \"{Alt+-}\"", "unknown key {Alt+-} in string"},
           Failing{"keys \"{Alt+FF}\"", "unknown key {Alt+FF} in string"},
           Failing{"keys \"{Up\"", "a { without its } in string"},
           Failing{"keys \"\\b\"", "bad escape \\b in string"},
           Failing{"keys 3", "argument 1 of keys must be a string"},
           Failing{"keys \"{Up}{Up}\"*20000", "string longer than 32767 bytes"},
           Failing{"PickList 1 1 5 5 7 7 1 \"t\"", "PickList takes 9 arguments, not 8"},
       }) {
    SCOPED_TRACE(f.script);
    const ScriptRun run = RunScript(f.script);
    EXPECT_EQ(run.status, kScriptErrorStatus);
    EXPECT_EQ(run.errors, std::string("popwin-script: line 1: ") + f.message + "\n");
  }
}

// The status is the number of the runtime error. A list 2 high has no row left inside its frame,
// and a message needs at least one button but cannot have four. The last list would fit in 40
// columns, so it is the mode that is refused.
TEST(PopupCommands, BadArgumentsStopWithRuntimeError5) {
  for (const std::string script :
       {"PickList 1 1 2 20 7 7 1 \"t\" \"a\"", "MessageBox \"t\" \"x\" \"\"",
        "MessageBox \"t\" \"x\" \"A|B|C|D\"", "InputBox \"t\" \"p\" 256 \"\"",
        "mode 1\nPickList 1 1 5 20 7 7 1 \"t\" \"a\""}) {
    SCOPED_TRACE(script);
    EXPECT_EQ(RunScript(script).status, 5);
  }
}

TEST(KeyNames, BytesAndNamesDecodeToKeysAndLooks) {
  // The body holds the text as written in the script, with its escapes still to be decoded. It
  // stands for four keys, and the repeat of 2 makes eight, so the looks are at 3 and 7. The
  // escaped brace is typed as a character and does not start a name.
  Token token;
  token.kind = TokenKind::String;
  token.body = "a{Enter}\\x7b{show}";
  token.repeat = 2;
  const std::vector<ScriptKey> keys = DecodeKeyNames(token);
  // The size is asserted first because the lines below index as far as 7.
  ASSERT_EQ(keys.size(), 8U);
  EXPECT_EQ(keys[0].key.word, 0x1E61);
  EXPECT_EQ(keys[1].key.kind, emu::Key::Kind::Enter);
  EXPECT_EQ(keys[2].key.word, 0x1A7B);
  EXPECT_EQ(keys[3].look, ScriptKey::Look::Show);
  EXPECT_EQ(keys[7].look, ScriptKey::Look::Show);
  // A typed backspace byte is the Backspace key, as the console knows it.
  token.body = "\\x08\\x0d";
  token.repeat = 1;
  const std::vector<ScriptKey> controls = DecodeKeyNames(token);
  EXPECT_EQ(controls[0].key.kind, emu::Key::Kind::Backspace);
  EXPECT_EQ(controls[1].key.kind, emu::Key::Kind::Enter);
}

// Each F key by its own word, 0x3B00 for F1 on to 0x4400 for F10: a table
// that gave two keys one word would be noticed here.
TEST(KeyNames, EveryFunctionKeyHasItsOwnWord) {
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE(::testing::Message() << "F" << n);
    // The repeat is left at its default, which must give the key once.
    Token token;
    token.kind = TokenKind::String;
    token.body = "{F" + std::to_string(n) + "}";
    const std::vector<ScriptKey> keys = DecodeKeyNames(token);
    ASSERT_EQ(keys.size(), 1U);
    // The scan code is in the high byte, so neighbouring keys differ by 0x100: F3 is 0x3B00 +
    // 0x200 = 0x3D00.
    EXPECT_EQ(keys[0].key.word, KeyF1 + (n - 1) * 0x100);
  }
}

}  // namespace
}  // namespace popwin::script
