// The tmux fixture itself: however a test ends, its server and the program
// in its pane end too, so a test that ctest's timeout killed leaves nothing
// running.
#include "tests/e2e/tmux_session.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

namespace popwin::testing {
namespace {

bool Gone(int pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

TEST(TmuxSessionTest, AKilledTestLeavesNeitherServerNorProgram) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux or infocmp is not installed";
  for (const bool killed : {true, false}) {
    SCOPED_TRACE(killed ? "killed" : "ended");
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::fflush(nullptr);
    const pid_t test = fork();
    ASSERT_GE(test, 0);
    if (test == 0) {
      close(ends[0]);
      {
        PaneSetup setup;
        setup.command = "exec sleep 1000";
        TmuxSession session(setup);
        const std::string said =
            std::to_string(session.PanePid()) + ' ' + session.Format("#{socket_path}") + '\n';
        if (write(ends[1], said.data(), said.size()) < 0) _exit(1);
        // As ctest's timeout ends a test: no destructor runs.
        if (killed) raise(SIGKILL);
      }
      _exit(0);
    }
    close(ends[1]);
    char said[512] = {};
    const ssize_t got = read(ends[0], said, sizeof said - 1);
    close(ends[0]);
    int status = 0;
    waitpid(test, &status, 0);
    ASSERT_GT(got, 0);
    int program = 0;
    char socket[480] = {};
    ASSERT_EQ(std::sscanf(said, "%d %479s", &program, socket), 2);
    EXPECT_TRUE(PollUntil([&] { return Gone(program); })) << "the pane's program runs on";
    EXPECT_TRUE(PollUntil([&] { return !std::filesystem::exists(socket); }))
        << "the server's socket is still there";
  }
}

}  // namespace
}  // namespace popwin::testing
