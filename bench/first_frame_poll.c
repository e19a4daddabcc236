/* Time from starting a command to its first frame on the X screen.
 *
 *   first_frame_poll X Y W H TIMEOUT_MS [COMMAND [ARGS...]]
 *
 * Starts COMMAND, then every 10 ms reads the rectangle W x H at X, Y of the root window of
 * $DISPLAY; once at least half of its pixels are not black, prints "first_frame_ms N" (from
 * just before the command started), ends the command and exits 0. Exits 1 on timeout.
 * Without COMMAND it only waits for the rectangle to light, timed from its own start, and
 * leaves whatever lit it running (bench/x11_player.sh starts the player itself to read its
 * memory once the show is on screen).
 * Built and run by bench/load_frames.sh and bench/x11_player.sh, on the machine itself
 * (needs libX11). */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double NowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

static int MostlyLit(Display* display, int x, int y, int w, int h) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, (unsigned)w, (unsigned)h,
                              AllPlanes, ZPixmap);
    if (!image) return 0;
    long lit = 0;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if ((XGetPixel(image, i, j) & 0xFFFFFF) != 0) ++lit;
    XDestroyImage(image);
    return lit * 2 >= (long)w * h;
}

int main(int argc, char** argv) {
    if (argc < 6) {
        fprintf(stderr, "usage: %s X Y W H TIMEOUT_MS [COMMAND [ARGS...]]\n", argv[0]);
        return 2;
    }
    int x = atoi(argv[1]), y = atoi(argv[2]), w = atoi(argv[3]), h = atoi(argv[4]);
    double timeout = atof(argv[5]);
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "%s: no X display\n", argv[0]);
        return 2;
    }
    const int command = argc > 6;
    if (command && MostlyLit(display, x, y, w, h)) {
        fprintf(stderr, "%s: the screen is lit before the command starts\n", argv[0]);
        return 2;
    }
    double start = NowMs();
    pid_t child = command ? fork() : 0;
    if (command && child == 0) {
        execvp(argv[6], argv + 6);
        _exit(127);
    }
    int found = 0;
    while (NowMs() - start < timeout) {
        if (MostlyLit(display, x, y, w, h)) {
            printf("first_frame_ms %.1f\n", NowMs() - start);
            found = 1;
            break;
        }
        usleep(10000);
    }
    if (command) {
        kill(child, SIGTERM);
        waitpid(child, NULL, 0);
    }
    XCloseDisplay(display);
    return found ? 0 : 1;
}
