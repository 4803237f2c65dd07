// Runs a program on the terminal it shares with it, as another program at the
// same terminal would: on SIGUSR1 it sets the terminal's open file
// non-blocking, which the program's output then is too. Once the program
// has ended, the flags are put back and its status is this one's.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  sigset_t usr1;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  sigaddset(&usr1, SIGCHLD);
  sigprocmask(SIG_BLOCK, &usr1, nullptr);
  const pid_t child = fork();
  if (child < 0) return 2;
  if (child == 0) {
    sigprocmask(SIG_UNBLOCK, &usr1, nullptr);
    execv(argv[1], argv + 1);
    _exit(127);
  }
  const int flags = fcntl(STDOUT_FILENO, F_GETFL);
  for (;;) {
    int signal = 0;
    sigwait(&usr1, &signal);
    if (signal == SIGUSR1) fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK);
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      fcntl(STDOUT_FILENO, F_SETFL, flags);
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
  }
}
