/* SPDX-License-Identifier: GPL-2.0-or-later */
/* The least a program can do to show the editor's first frame in a terminal: write the same
 * bytes to the same pseudo-terminal, in one call, and wait to be killed. The bytes come on
 * descriptor 3, from the start-up probe, which captured them from the editor.
 *   krombix_terminal_floor 3<BYTES */
#include <unistd.h>

int main(void) {
    static char bytes[1 << 16];
    const ssize_t length = pread(3, bytes, sizeof bytes, 0);
    if (length <= 0) return 1;
    if (write(STDOUT_FILENO, bytes, (size_t)length) != length) return 1;
    for (;;) pause();
}
