// The keyboard and pop-up commands: `keys` queues keystrokes, and ReadKey
// and the pop-ups read them from the queue through the machine's keyboard.
#include <array>
#include <cstdio>
#include <optional>
#include <string>

#include "popwin/emu/retrace_clock.hpp"
#include "popwin/screen/dump.hpp"
#include "popwin/screen/keyboard.hpp"
#include "popwin/window.hpp"
#include "tools/script/command.hpp"

namespace popwin::script {

namespace {

// A person types about four keys a second: slow enough to follow a bar or a
// field as it changes.
constexpr int kKeysPerSecond = 4;

// On a live run, lets a quarter of a second of emulated frames go by before
// each key, reading the status port as a program waiting for the retrace
// does; the clock's frames present the screen meanwhile. A stop turns the
// pace off, which ends the wait at once.
void WaitAsAPersonTypes(ScriptState& state) {
  emu::RetraceClock* clock = state.liveClock;
  if (clock == nullptr) return;
  Machine& machine = *state.machine;
  const std::uint16_t port = machine.StatusPort();
  const std::optional<emu::CrtTiming> timing = clock->TimingFor(port);
  if (!timing) return;
  const auto frames = static_cast<std::int64_t>(emu::FrameRate(*timing) / kKeysPerSecond);
  const std::int64_t until = clock->Scan(port).frame + frames;
  while (clock->GetPace() != emu::Pace::Off && clock->Scan(port).frame < until) {
    (void)machine.ReadPort(port);
  }
}

emu::Key NextQueuedKey(void* context) {
  auto& state = *static_cast<ScriptState*>(context);
  while (state.nextQueuedKey < state.queuedKeys.size()) {
    const ScriptKey& next = state.queuedKeys[state.nextQueuedKey++];
    if (next.look == ScriptKey::Look::Show) {
      state.output += DumpTextRows();
    } else if (next.look == ScriptKey::Look::Attrs) {
      state.output += DumpAttrRows();
    } else {
      WaitAsAPersonTypes(state);
      return next.key;
    }
  }
  return emu::Key::Of(emu::Key::Kind::EndOfInput);
}

// The queue is the machine's keyboard while a command reads it; afterwards
// the machine has no keyboard, as after ConsoleRead.
class QueuedKeyboard {
 public:
  explicit QueuedKeyboard(ScriptState& state) : machine_(*state.machine) {
    machine_.SetKeySource(emu::KeySource{NextQueuedKey, &state});
  }
  ~QueuedKeyboard() { machine_.SetKeySource(emu::KeySource{}); }
  QueuedKeyboard(const QueuedKeyboard&) = delete;
  QueuedKeyboard& operator=(const QueuedKeyboard&) = delete;

 private:
  Machine& machine_;
};

void RunKeys(const Arguments& a, ScriptState& state) {
  std::vector<ScriptKey>& queue = state.queuedKeys;
  // The keys already read make room for the new ones.
  queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(state.nextQueuedKey));
  state.nextQueuedKey = 0;
  queue.insert(queue.end(), a[0].namedKeys.begin(), a[0].namedKeys.end());
}

void RunReadKey(const Arguments&, ScriptState& state) {
  std::uint16_t key = NoKey;
  {
    const QueuedKeyboard keyboard(state);
    ReadKey(key);
  }
  std::array<char, 16> hex{};
  std::snprintf(hex.data(), hex.size(), "0x%04x", static_cast<unsigned>(key));
  state.output += "key " + std::string(hex.data()) + '\n';
}

void RunPickList(const Arguments& a, ScriptState& state) {
  std::int16_t choice = 0;
  {
    const QueuedKeyboard keyboard(state);
    PickList(a[0].number, a[1].number, a[2].number, a[3].number, a[4].number, a[5].number,
             a[6].number, a[7].text, a[8].text, choice);
  }
  state.output += "picked " + std::to_string(choice) + '\n';
}

void RunMessageBox(const Arguments& a, ScriptState& state) {
  std::int16_t choice = 0;
  {
    const QueuedKeyboard keyboard(state);
    MessageBox(a[0].text, a[1].text, a[2].text, choice);
  }
  state.output += "choice " + std::to_string(choice) + '\n';
}

void RunInputBox(const Arguments& a, ScriptState& state) {
  std::string text = a[3].text;
  std::int16_t accepted = 0;
  {
    const QueuedKeyboard keyboard(state);
    InputBox(a[0].text, a[1].text, a[2].number, text, accepted);
  }
  state.output += accepted != 0 ? "input " + QuotedLine(text) + '\n' : "cancelled\n";
}

void RunMenuBar(const Arguments& a, ScriptState& state) {
  std::int16_t menu = 0;
  std::int16_t item = 0;
  {
    const QueuedKeyboard keyboard(state);
    MenuBar(a[0].number, a[1].number, a[2].text, menu, item);
  }
  state.output += "menu " + std::to_string(menu) + " item " + std::to_string(item) + '\n';
}

void RunDialog(const Arguments& a, ScriptState& state) {
  std::string values = a[2].text;
  std::int16_t button = 0;
  {
    const QueuedKeyboard keyboard(state);
    Dialog(a[0].text, a[1].text, values, button);
  }
  state.output += "button " + std::to_string(button) + " values " + QuotedLine(values) + '\n';
}

void RunViewText(const Arguments& a, ScriptState& state) {
  std::int16_t line = 1;
  {
    const QueuedKeyboard keyboard(state);
    ViewText(a[0].text, a[1].text, a[2].number, a[3].number, a[4].number, a[5].number, line);
  }
  state.output += "viewed " + std::to_string(line) + '\n';
}

constexpr std::array kPopupCommands = {
    Command{"keys", "q", RunKeys},
    Command{"ReadKey", "", RunReadKey},
    Command{"PickList", "iiiiiiitt", RunPickList},
    Command{"MessageBox", "ttt", RunMessageBox},
    Command{"InputBox", "ttit", RunInputBox},
    Command{"MenuBar", "iit", RunMenuBar},
    Command{"Dialog", "ttt", RunDialog},
    Command{"ViewText", "ttiiii", RunViewText},
};

}  // namespace

std::span<const Command> PopupCommands() { return kPopupCommands; }

}  // namespace popwin::script
