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
#include "popwin/screen/glyph_shapes.hpp"
#include "tools/script/interpreter.hpp"
#include "web/runner.hpp"
#include "web/view.hpp"

namespace {

using popwin::web::DemoSession;
using popwin::web::PlaygroundSession;
using popwin::web::RunView;

// Which session a call means: the page shows one of them.
constexpr int kDemo = 0;

popwin::Session& SessionFor(int shown) {
  return shown == kDemo ? DemoSession() : PlaygroundSession();
}

popwin::web::ScreenView view;
std::string screenText;
std::string picture;

// One for the runs that return at once, one for the paced run, which may
// still be going when another run returns.
struct KeptRun {
  popwin::script::ScriptRun run;
  RunView result;
};
std::array<KeptRun, 2> keptRuns;

std::uint32_t AddressOf(const std::string& text) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(text.data()));
}

const RunView* Keep(KeptRun& kept, popwin::script::ScriptRun run) {
  kept.run = std::move(run);
  kept.result = RunView{kept.run.status,
                        AddressOf(kept.run.output),
                        static_cast<std::uint32_t>(kept.run.output.size()),
                        AddressOf(kept.run.errors),
                        static_cast<std::uint32_t>(kept.run.errors.size()),
                        kept.run.stoppedAtLine};
  return &kept.result;
}

// A glyph's shape: fill, rectangle count, then x, y, width and height of each
// rectangle in a cell of kCellWidth by kCellHeight.
std::array<std::int32_t, 2 + 4 * popwin::kMostShapeRects> shapeWords;

// The pictures popwin-script's --svg and --html write, of what the playground
// shows.
constexpr int kPictureSvg = 0;

}  // namespace

extern "C" {

// Where the page finds each word of what it reads: a JSON object.
EMSCRIPTEN_KEEPALIVE const char* popwin_layout() { return popwin::web::LayoutJson(); }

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

// The screen of session `shown` as popwin-script draws it: SVG for kind 0,
// the HTML page otherwise.
EMSCRIPTEN_KEEPALIVE const char* popwin_picture(int shown, int kind) {
  const popwin::script::ScreenPicture screen =
      popwin::script::CaptureScreen(SessionFor(shown).display.machine);
  picture =
      kind == kPictureSvg ? popwin::script::RenderSvg(screen) : popwin::script::RenderHtml(screen);
  return picture.c_str();
}

// The glyph of `code` as shapes that meet across cells, or null when the
// glyph is font text.
EMSCRIPTEN_KEEPALIVE const std::int32_t* popwin_glyph_shape(int code) {
  const std::optional<popwin::GlyphShape> shape =
      popwin::GlyphShapeOf(static_cast<std::uint8_t>(code));
  if (!shape) return nullptr;
  shapeWords[0] = static_cast<std::int32_t>(shape->fill);
  shapeWords[1] = static_cast<std::int32_t>(shape->Rects().size());
  std::size_t at = 2;
  for (const popwin::CellRect& rect : shape->Rects()) {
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
EMSCRIPTEN_KEEPALIVE const RunView* popwin_run_script(const char* text, int size) {
  return Keep(keptRuns[0],
              popwin::script::RunScript(std::string_view(text, static_cast<std::size_t>(size))));
}

// The same on the playground's session, which the page shows; paced, it
// returns once the script has run at its adapter's pace or been stopped.
EMSCRIPTEN_KEEPALIVE const RunView* popwin_run_playground(const char* text, int size, int paced) {
  KeptRun& kept = keptRuns[paced != 0 ? 1 : 0];
  return Keep(kept, popwin::web::RunPlayground(
                        std::string_view(text, static_cast<std::size_t>(size)), paced != 0));
}

EMSCRIPTEN_KEEPALIVE void popwin_stop_playground() { popwin::web::StopPlayground(); }

}  // extern "C"
