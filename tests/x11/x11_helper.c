/* Two small X clients for tests/x11/x11_show.sh, which compiles this file with cc -lX11.
 *
 *   x11_helper host X Y W H      maps a grey W x H window at (X, Y) on the root, as a settings
 *                                program's preview or a daemon's window would be; prints its
 *                                id (0x hexadecimal) and keeps it until SIGTERM, then
 *                                destroys it and exits 0.
 *   x11_helper watch X Y MS N    reads the root's pixel (X, Y) every 20 ms and prints R, G or
 *                                B each time it turns red, green or blue (black between
 *                                frames is passed over), until N letters or MS ms; then a
 *                                space and the milliseconds from the first letter to the last.
 *   x11_helper changes X Y MS    reads the same pixel every 10 ms for MS ms and prints a line
 *                                "LETTER MS" each time it turns red, green or blue: the letter
 *                                and the milliseconds since the first letter, so the spans
 *                                between lines are how long each frame stayed.
 *   x11_helper samples X Y MS    reads the same pixel every 10 ms for MS ms and prints a line
 *                                "MS R G B" for each read: the milliseconds since the start
 *                                and the colour, for fades and pans, whose colours are mixed.
 *
 * The watcher exists because one screenshot with import takes longer than a tick of a show
 * sped up enough to run its frames through in a few seconds; a 1 x 1 read takes a millisecond.
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static long long now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

static int host(Display* d, int x, int y, int w, int h) {
    /* SIGTERM is taken by sigwait below, not by a handler: block it before anything else. */
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigprocmask(SIG_BLOCK, &stop, NULL);

    const int screen = DefaultScreen(d);
    XSetWindowAttributes a;
    memset(&a, 0, sizeof a);
    a.background_pixel = 0x404040; /* grey: where the player has not drawn shows */
    a.override_redirect = True;    /* placed exactly where asked, with or without a manager */
    a.event_mask = StructureNotifyMask;
    Window window = XCreateWindow(d, RootWindow(d, screen), x, y, (unsigned)w, (unsigned)h, 0,
                                  CopyFromParent, InputOutput, CopyFromParent,
                                  CWBackPixel | CWOverrideRedirect | CWEventMask, &a);
    XMapWindow(d, window);
    XEvent event;
    do XNextEvent(d, &event);
    while (event.type != MapNotify);
    printf("0x%lx\n", window); /* as xwininfo and the daemons write window ids */
    fflush(stdout);

    int signal = 0;
    sigwait(&stop, &signal);
    XDestroyWindow(d, window);
    XSync(d, False);
    return 0;
}

/* JPEG brings flat colours back only nearly: each is taken with a margin. Anything else
 * (the black before the first tick) is 0. */
static char letter(unsigned long pixel) {
    const int r = (pixel >> 16) & 0xff, g = (pixel >> 8) & 0xff, b = pixel & 0xff;
    if (r > 150 && g < 100 && b < 100) return 'R';
    if (g > 150 && r < 100 && b < 100) return 'G';
    if (b > 150 && r < 100 && g < 100) return 'B';
    return 0;
}

static int watch(Display* d, int x, int y, long long ms, int wanted) {
    const Window root = DefaultRootWindow(d);
    const long long end = now_ms() + ms;
    long long first = 0, latest = 0;
    char last = 0;
    int colours = 0;
    while (now_ms() < end && colours < wanted) {
        XImage* image = XGetImage(d, root, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image) return 1;
        const char c = letter(XGetPixel(image, 0, 0));
        XDestroyImage(image);
        if (c && c != last) {
            latest = now_ms();
            if (colours++ == 0) first = latest;
            putchar(c);
            last = c;
        }
        struct timespec pause = {0, 20 * 1000 * 1000};
        nanosleep(&pause, NULL);
    }
    printf(" %lld\n", latest - first);
    return 0;
}

static int changes(Display* d, int x, int y, long long ms) {
    const Window root = DefaultRootWindow(d);
    const long long end = now_ms() + ms;
    long long first = -1;
    char last = 0;
    while (now_ms() < end) {
        XImage* image = XGetImage(d, root, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image) return 1;
        const char c = letter(XGetPixel(image, 0, 0));
        XDestroyImage(image);
        if (c && c != last) {
            const long long at = now_ms();
            if (first < 0) first = at;
            printf("%c %lld\n", c, at - first);
            fflush(stdout);
            last = c;
        }
        struct timespec pause = {0, 10 * 1000 * 1000};
        nanosleep(&pause, NULL);
    }
    return 0;
}

static int samples(Display* d, int x, int y, long long ms) {
    const Window root = DefaultRootWindow(d);
    const long long start = now_ms(), end = start + ms;
    while (now_ms() < end) {
        XImage* image = XGetImage(d, root, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image) return 1;
        const unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        printf("%lld %lu %lu %lu\n", now_ms() - start, (pixel >> 16) & 0xff, (pixel >> 8) & 0xff,
               pixel & 0xff);
        struct timespec pause = {0, 10 * 1000 * 1000};
        nanosleep(&pause, NULL);
    }
    return 0;
}

int main(int argc, char** argv) {
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "x11_helper: cannot open the display\n");
        return 1;
    }
    if (argc == 6 && strcmp(argv[1], "host") == 0)
        return host(d, atoi(argv[2]), atoi(argv[3]), atoi(argv[4]), atoi(argv[5]));
    if (argc == 6 && strcmp(argv[1], "watch") == 0)
        return watch(d, atoi(argv[2]), atoi(argv[3]), atoll(argv[4]), atoi(argv[5]));
    if (argc == 5 && strcmp(argv[1], "changes") == 0)
        return changes(d, atoi(argv[2]), atoi(argv[3]), atoll(argv[4]));
    if (argc == 5 && strcmp(argv[1], "samples") == 0)
        return samples(d, atoi(argv[2]), atoi(argv[3]), atoll(argv[4]));
    fprintf(stderr,
            "usage: x11_helper host X Y W H | watch X Y MS N | changes X Y MS | samples X Y MS\n");
    return 2;
}
