#include "term/frame_write.hpp"
#include "popwin/inspect.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/syscall.h>

#include <csignal>
#include <fstream>
#include <string>
#include <thread>

#include "term/signals.hpp"

namespace popwin::term {
namespace {

// A pipe whose writing end is non-blocking, as another program sharing a
// terminal can leave it: a frame many times its buffer gets EAGAIN over
// and over.
class NonBlockingPipe {
 public:
  NonBlockingPipe() {
    if (pipe(ends_) != 0) ends_[0] = ends_[1] = -1;
    fcntl(ends_[1], F_SETFL, fcntl(ends_[1], F_GETFL) | O_NONBLOCK);
  }
  ~NonBlockingPipe() {
    CloseReader();
    close(ends_[1]);
  }
  NonBlockingPipe(const NonBlockingPipe&) = delete;
  NonBlockingPipe& operator=(const NonBlockingPipe&) = delete;

  [[nodiscard]] int Reader() const { return ends_[0]; }
  [[nodiscard]] int Writer() const { return ends_[1]; }
  void CloseReader() {
    if (ends_[0] >= 0) close(ends_[0]);
    ends_[0] = -1;
  }

 private:
  int ends_[2] = {-1, -1};
};

std::string Frame() {
  std::string frame;
  for (int k = 0; frame.size() < 1 << 20; ++k) frame += "\033[" + std::to_string(k % 25) + "Hcell";
  return frame;
}

class FrameWriteTest : public testing::Test {
 protected:
  // The live terminal's signals, as a present runs with them.
  void SetUp() override { HoldSignals(); }
  void TearDown() override { ReleaseSignals(); }
};

TEST_F(FrameWriteTest, EveryByteArrivesInOrderThroughEagain) {
  NonBlockingPipe terminal;
  const std::string frame = Frame();
  std::string received;
  std::thread reader([&] {
    char chunk[1000];
    for (ssize_t got; (got = read(terminal.Reader(), chunk, sizeof chunk)) > 0;) {
      received.append(chunk, static_cast<std::size_t>(got));
      if (received.size() == frame.size()) break;
    }
  });
  EXPECT_EQ(WriteFrame(terminal.Writer(), frame), FrameWrite::Sent);
  reader.join();
  EXPECT_TRUE(received == frame) << received.size() << " of " << frame.size() << " bytes";
}

TEST_F(FrameWriteTest, ATerminalGoneEndsTheWriteWithoutKillingTheProgram) {
  NonBlockingPipe terminal;
  terminal.CloseReader();
  // EPIPE, with SIGPIPE ignored while the terminal is held.
  EXPECT_EQ(WriteFrame(terminal.Writer(), "bytes"), FrameWrite::Gone);
}

// Whether the main thread waits in ppoll, for room to write here.
bool MainThreadWaits() {
  std::ifstream syscall("/proc/self/task/" + std::to_string(getpid()) + "/syscall");
  std::string number;
  syscall >> number;
  return number == std::to_string(SYS_ppoll);
}

// A terminal that never drains (stopped output, a stuck reader) holds the
// frame until a stop signal comes meanwhile; one that came before the write
// does not end it, so a stopped run's last screen still arrives whole.
TEST_F(FrameWriteTest, OnlyAStopWhileWaitingForRoomLeavesTheRest) {
  {
    NonBlockingPipe terminal;
    // Made now, the thread inherits the held mask: the signal reaches the
    // waiting thread alone.
    std::thread stopper([] {
      while (!MainThreadWaits()) std::this_thread::yield();
      kill(getpid(), SIGTERM);
    });
    EXPECT_EQ(WriteFrame(terminal.Writer(), Frame()), FrameWrite::Stopped);
    stopper.join();
    EXPECT_EQ(StopSignal(), SIGTERM);
  }
  NonBlockingPipe terminal;
  const std::string frame = Frame();
  std::size_t received = 0;
  std::thread reader([&] {
    char chunk[1000];
    for (ssize_t got;
         received < frame.size() && (got = read(terminal.Reader(), chunk, sizeof chunk)) > 0;) {
      received += static_cast<std::size_t>(got);
    }
  });
  EXPECT_EQ(WriteFrame(terminal.Writer(), frame), FrameWrite::Sent);
  reader.join();
  EXPECT_EQ(received, frame.size());
}

}  // namespace
}  // namespace popwin::term
