// The functions the page calls: what to draw, the keys typed, the demo and
// the scripts. Everything the page shows comes from here; the page only
// draws cells and passes keys and script text in.
#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "popwin/screen/dump.hpp"
#include "tools/script/glyph_shapes.hpp"
#include "tools/script/interpreter.hpp"
#include "web/runner.hpp"
#include "web/view.hpp"

namespace {

using popwin::web::DemoSession;
using popwin::web::PlaygroundSession;

// Which session a call means: the page shows one of them.
constexpr int kDemo = 0;

popwin::Session& SessionFor(int shown) {
  return shown == kDemo ? DemoSession() : PlaygroundSession();
}

popwin::web::ScreenView view;
std::string screenText;

// A run's results as the page reads them: four words after the status, the
// place and size of the standard output and of the error text.
struct RunResult {
  std::int32_t status = 0;
  std::uint32_t outputData = 0;
  std::uint32_t outputSize = 0;
  std::uint32_t errorsData = 0;
  std::uint32_t errorsSize = 0;
};

// One for the runs that return at once, one for the paced run, which may
// still be going when another run returns.
struct KeptRun {
  popwin::script::ScriptRun run;
  RunResult result;
};
std::array<KeptRun, 2> keptRuns;

const RunResult* Keep(KeptRun& kept, popwin::script::ScriptRun run) {
  kept.run = std::move(run);
  kept.result = RunResult{
      kept.run.status,
      static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(kept.run.output.data())),
      static_cast<std::uint32_t>(kept.run.output.size()),
      static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(kept.run.errors.data())),
      static_cast<std::uint32_t>(kept.run.errors.size())};
  return &kept.result;
}

// Shapes for codes 0xB0 to 0xDF: fill, rectangle count, then x, y, width and
// height of each rectangle in a cell of kCellWidth by kCellHeight.
std::array<std::int32_t, 2 + 4 * 8> shapeWords;

}  // namespace

extern "C" {

// What session `shown` holds now, for the page to draw.
EMSCRIPTEN_KEEPALIVE const popwin::web::ScreenView* popwin_view(int shown) {
  popwin::web::FillView(SessionFor(shown).display, view);
  return &view;
}

// The screen of session `shown` as popwin-script's `show` prints it.
EMSCRIPTEN_KEEPALIVE const char* popwin_screen_text(int shown) {
  const popwin::ScopedSession current(SessionFor(shown));
  screenText = popwin::DumpTextRows();
  return screenText.c_str();
}

EMSCRIPTEN_KEEPALIVE int popwin_cell_width() { return popwin::script::kCellWidth; }
EMSCRIPTEN_KEEPALIVE int popwin_cell_height() { return popwin::script::kCellHeight; }

// The glyph of `code` as shapes that meet across cells, or null when the
// glyph is font text.
EMSCRIPTEN_KEEPALIVE const std::int32_t* popwin_glyph_shape(int code) {
  const std::optional<popwin::script::GlyphShape> shape =
      popwin::script::GlyphShapeOf(static_cast<std::uint8_t>(code));
  if (!shape || 2 + 4 * shape->rects.size() > shapeWords.size()) return nullptr;
  shapeWords[0] = static_cast<std::int32_t>(shape->fill);
  shapeWords[1] = static_cast<std::int32_t>(shape->rects.size());
  std::size_t at = 2;
  for (const popwin::script::CellRect& rect : shape->rects) {
    for (const int word : {rect.x, rect.y, rect.width, rect.height}) shapeWords[at++] = word;
  }
  return shapeWords.data();
}

// A keydown the page saw, by its key name; 1 when the demo's keyboard took
// it, 0 when the key is not the keyboard's or the queue is full.
EMSCRIPTEN_KEEPALIVE int popwin_press_key(const char* name) {
  popwin::emu::Key key;
  if (!popwin::web::KeyNamed(name, key)) return 0;
  return popwin::web::TypeKey(key) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int popwin_queued_keys() {
  return static_cast<int>(popwin::web::QueuedKeys());
}

// Returns when the demo does: at "END", or after popwin_end_demo.
EMSCRIPTEN_KEEPALIVE void popwin_run_demo(int paced) { popwin::web::RunDemo(paced != 0); }
EMSCRIPTEN_KEEPALIVE void popwin_end_demo() { popwin::web::EndDemo(); }

// A script of `size` bytes on a session of its own, at once: what
// popwin-script prints and its status.
EMSCRIPTEN_KEEPALIVE const RunResult* popwin_run_script(const char* text, int size) {
  return Keep(keptRuns[0],
              popwin::script::RunScript(std::string_view(text, static_cast<std::size_t>(size))));
}

// The same on the playground's session, which the page shows; paced, it
// returns once the script has run at its adapter's pace.
EMSCRIPTEN_KEEPALIVE const RunResult* popwin_run_playground(const char* text, int size, int paced) {
  KeptRun& kept = keptRuns[paced != 0 ? 1 : 0];
  return Keep(kept, popwin::web::RunPlayground(
                        std::string_view(text, static_cast<std::size_t>(size)), paced != 0));
}

EMSCRIPTEN_KEEPALIVE void popwin_stop_playground() { popwin::web::StopPlayground(); }

}  // extern "C"
