// The desk: a few windows with text on a backdrop, to be raised, moved,
// hidden, shown, retitled and dressed by keys and by a pointer, with a menu
// bar of its actions, a Properties dialog, a viewer of its keys, a question
// before quitting and a field for a window's title. Its
// input comes from the keyboard (ReadKey) and from whatever delivers pointer
// events; it knows no terminal, so every action runs headless as it runs
// live.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace popwin::desk {

inline constexpr int kDeskWindows = 4;
// The menu bar's row above the windows, and the status line below them.
inline constexpr std::int16_t kStatusRow = 25;
inline constexpr std::int16_t kScreenColumns = 80;
// The longest title the input box takes.
inline constexpr std::int16_t kMaxTitleLength = 20;

// What the pointer's button did at a cell of the screen (row 1 to 25,
// column 1 to 80; other cells are off the screen).
struct Pointer {
  enum class Action : std::uint8_t { Press, Move, Release };
  Action action = Action::Press;
  std::int16_t row = 0;
  std::int16_t col = 0;
};

struct Input {
  enum class Kind : std::uint8_t { Key, Pointer, End };
  Kind kind = Kind::End;
  std::uint16_t key = 0;
  Pointer pointer{};

  [[nodiscard]] static Input OfKey(std::uint16_t word) { return {Kind::Key, word, {}}; }
  [[nodiscard]] static Input OfPointer(Pointer pointer) { return {Kind::Pointer, 0, pointer}; }
};

// Where pointer events come from beside the keyboard: the key word the
// keyboard gives when events have come in, the oldest event not yet taken,
// and a way to drop those that came while a pop-up had the keyboard (they
// were meant for it, and it passed over them). All null for a desk without
// a pointer.
struct PointerSource {
  std::uint16_t waitingKey = 0;
  std::optional<Pointer> (*take)() = nullptr;
  void (*forget)() = nullptr;
};

// The next input: a pointer event not yet taken, else a key from ReadKey
// (after the pointer's key, the events it brought), End once the keyboard
// has no more keys.
[[nodiscard]] Input NextInput(const PointerSource& pointer);

// The desk's own record of its windows, numbered 1 to kDeskWindows as their
// first titles say; the window table knows them only by level.
struct DeskWindow {
  std::string title;
  bool hidden = false;
  // The character of its top frame line, drawn again under a new title.
  std::string topEdge;
};

class Desk {
 public:
  explicit Desk(PointerSource pointer = {}) : pointer_(pointer) {}

  // Clears the screen to the backdrop, writes the status line and opens the
  // windows, each with its text; the last one opened is the current one.
  // Sets up the window table first, so it is called once a session.
  void Open();

  // Acts on one input; false when the desk is to close (End, or quitting
  // confirmed). Keys: Tab raises the next window, Shift-Tab lowers the
  // current one, the arrows move it (the repeats of a held arrow already
  // waiting make one move), H hides it, S shows the window hidden last, T
  // retitles it, P opens its properties, M or F10 opens the menu bar, Alt+W
  // and Alt+H open its menus, F1 shows the keys, Q, Escape or Alt+X asks
  // before quitting. A press on a title of the menu bar opens its menu. A press on a window raises
  // it; a press on its top frame line also picks it up, moves take it along, and the release puts
  // it down where the pointer went, by a few moves on the way when it is far; a key lets it go
  // where it is. Other keys do nothing.
  [[nodiscard]] bool Handle(const Input& input);

  // Handles input from NextInput until the desk is to close.
  void Run();

  // The actions. The current window is the top one, which is always shown
  // while any window is; with every window hidden there is none, and the
  // actions on it do nothing.
  void RaiseNext();
  void LowerCurrent();
  // By rows and columns, stopping where the window and its shadow would
  // leave the screen above the status line.
  void MoveCurrentBy(std::int16_t rows, std::int16_t cols);
  void HideCurrent();
  void ShowLastHidden();
  // Asks for the current window's title in an input box; an accepted title
  // replaces the one on its frame.
  void RetitleCurrent();
  // Opens the menu bar (Window: the actions, the windows by title, Quit;
  // Help: Keys, About) and does what was chosen; false when that was
  // quitting, confirmed.
  [[nodiscard]] bool Menu();
  // The current window's properties in a dialog (title, colour, frame style,
  // shadow); OK closes the window and opens it again in place with them.
  void Properties();
  // The keys of the desk in a text viewer; the About box.
  void ShowHelp();
  void About();
  // Brings a window to the top, shown, whether it was hidden or not.
  void PickWindow(int number);
  // Asks "Quit the desk?" in a message box; true for Yes.
  [[nodiscard]] bool ConfirmQuit();
  void PointerDid(const Pointer& pointer);

  // What the desk holds. Windows by number, 1 to kDeskWindows.
  [[nodiscard]] int Current() const;
  [[nodiscard]] std::int16_t LevelOf(int number) const;
  [[nodiscard]] const DeskWindow& Window(int number) const;
  // The number of the shown window on top at a cell; 0 for the backdrop.
  [[nodiscard]] int WindowAt(std::int16_t row, std::int16_t col) const;
  [[nodiscard]] bool Dragging() const { return dragging_; }

 private:
  [[nodiscard]] int NumberAt(std::int16_t level) const;
  void Raise(int number);
  void MoveCurrentTo(std::int16_t row, std::int16_t col);
  // As MoveCurrentTo, by a few moves on the way where the terminal reported
  // none: a release far from the last place the window was moved to.
  void GlideCurrentTo(std::int16_t row, std::int16_t col);
  // Brings the highest shown window to the top when a hidden one is there.
  void Settle();
  // On the top window's frame line.
  void DrawTitle(const DeskWindow& window);
  void DrawStatus();
  void AfterPopup();
  void MoveHeld(std::uint16_t key);
  [[nodiscard]] std::string MenuText() const;
  void Reopen(std::int16_t attr, std::int16_t frameStyle, std::int16_t shadow);
  void DrawBar();
  // The Alt key of the bar's title at a column of row 1; NoKey for none.
  [[nodiscard]] static std::uint16_t BarTitleAt(std::int16_t col);

  PointerSource pointer_;
  std::array<DeskWindow, kDeskWindows> windows_{};
  // The window number at each level, bottom first.
  std::array<int, kDeskWindows> order_{};
  // The hidden windows' numbers, the one hidden last at the end.
  std::array<int, kDeskWindows> hiddenOrder_{};
  int hiddenCount_ = 0;
  bool dragging_ = false;
  // Where on the top frame line the window was picked up.
  std::int16_t grabCol_ = 0;
  // A key read ahead while a held arrow's repeats were merged, for Run.
  std::optional<std::uint16_t> pendingKey_;
};

// The desk on the current session, from Open until it is to close; the
// windows stay on the screen.
void RunDesk(PointerSource pointer = {});

}  // namespace popwin::desk
