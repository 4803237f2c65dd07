// Lists the terminal descriptions installed that have cursor addressing, one
// a line: the name, "ecma" where every string the front-end sends is one an
// ECMA-48 terminal such as tmux speaks (else "other"), and "padded" where
// one of them has padding (else "plain"); so that a test can run the demo
// under each and know what the screen should show.
#include <curses.h>
#include <term.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

namespace {

std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  return value == nullptr || value == reinterpret_cast<char*>(-1) ? std::string() : value;
}

std::string WithoutPadding(std::string text) {
  for (std::size_t at; (at = text.find("$<")) != std::string::npos;) {
    const std::size_t end = text.find('>', at);
    if (end == std::string::npos) break;
    text.erase(at, end + 1 - at);
  }
  return text;
}

// Control sequences (ESC [ parameters final), the character set chosen by
// ESC ( or ESC ), and the shifts SI and SO: nothing a terminal that knows
// them draws as text.
bool IsEcma48(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    if (text[at] == '\x0e' || text[at] == '\x0f') {
      ++at;
    } else if (text.substr(at, 2) == "\x1b[") {
      at += 2;
      while (at < text.size() && text[at] >= 0x30 && text[at] <= 0x3f) ++at;
      while (at < text.size() && text[at] >= 0x20 && text[at] <= 0x2f) ++at;
      if (at == text.size() || text[at] < 0x40 || text[at] > 0x7e) return false;
      ++at;
    } else if (text.size() - at >= 3 && text[at] == '\x1b' &&
               (text[at + 1] == '(' || text[at + 1] == ')')) {
      at += 3;
    } else {
      return false;
    }
  }
  return true;
}

bool SpeaksEcma48() {
  if (WithoutPadding(tiparm(Capability("cup").c_str(), 4, 36)) != "\x1b[5;37H") return false;
  for (const char* name : {"sgr0", "bold", "blink", "smul", "rev"}) {
    if (!IsEcma48(WithoutPadding(Capability(name)))) return false;
  }
  for (const char* name : {"setaf", "setab"}) {
    const std::string colour = Capability(name);
    if (!colour.empty() && !IsEcma48(WithoutPadding(tiparm(colour.c_str(), 1)))) return false;
  }
  return true;
}

bool SendsPadding() {
  for (const char* name : {"cup", "sgr0", "bold", "blink", "smul", "rev", "setaf", "setab"}) {
    if (Capability(name).find("$<") != std::string::npos) return true;
  }
  return false;
}

}  // namespace

int main() {
  std::set<std::string> names;
  for (const char* database : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(database, error)) {
      if (!entry.is_directory()) names.insert(entry.path().filename().string());
    }
  }
  for (const std::string& name : names) {
    int status = 0;
    if (setupterm(name.c_str(), fileno(stderr), &status) != OK) continue;
    // A hard-copy or generic description cannot address the cursor.
    const bool addressable =
        !Capability("cup").empty() && tigetflag("hc") <= 0 && tigetflag("gn") <= 0;
    if (addressable) {
      std::printf("%s %s %s\n", name.c_str(), SpeaksEcma48() ? "ecma" : "other",
                  SendsPadding() ? "padded" : "plain");
    }
    del_curterm(cur_term);
  }
  return 0;
}
