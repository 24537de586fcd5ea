/* The floor of the start-up: what the program must do before its first
 * frame and no more. Opens the terminal, puts it in raw mode, writes the
 * frame given as the argument in one write, and waits for a key.
 * Usage: minimal_start FRAME */

#include <fcntl.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    const int terminal = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    struct termios raw;
    if (terminal < 0 || tcgetattr(terminal, &raw) != 0) {
        return 1;
    }
    cfmakeraw(&raw);
    tcsetattr(terminal, TCSANOW, &raw);
    const size_t length = strlen(argv[1]);
    if (write(terminal, argv[1], length) != (ssize_t)length) {
        return 1;
    }
    char key;
    return read(terminal, &key, 1) == 1 ? 0 : 1;
}
