/* Reads the root window of an X display, for the author's show's suite and its benchmark
 * (built with cc -lX11).
 *
 *   screen_probe trace X Y MS     reads the pixel (X, Y) every 10 ms for MS ms and prints a
 *                                 line "MS R G B" for each read: the milliseconds since the
 *                                 start and the pixel's colour (0..255).
 *   screen_probe changes X Y W MS reads the row of W pixels from (X, Y) as fast as it can for
 *                                 MS ms and prints "CHANGES READS": how many reads found the
 *                                 row other than the read before, and how many reads there
 *                                 were. A picture drawn whole changes the row once, so the
 *                                 changes count the pictures that reached the screen, at most
 *                                 one for each read.
 *
 * A screenshot with import takes longer than a fade's step; a read of a pixel or a row takes
 * a millisecond or less.
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static long long now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

static int trace(Display* d, int x, int y, long long ms) {
    const Window root = DefaultRootWindow(d);
    const long long start = now_ms();
    for (long long at = start; at - start < ms; at = now_ms()) {
        XImage* image = XGetImage(d, root, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image) return 1;
        const unsigned long p = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        printf("%lld %lu %lu %lu\n", at - start, (p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff);
        fflush(stdout); /* a reader may stop at the line it waits for */
        struct timespec pause = {0, 10 * 1000 * 1000};
        nanosleep(&pause, NULL);
    }
    return 0;
}

static int changes(Display* d, int x, int y, int w, long long ms) {
    const Window root = DefaultRootWindow(d);
    const long long end = now_ms() + ms;
    char* last = calloc((size_t)w, 4);
    long changed = 0, reads = 0;
    while (now_ms() < end) {
        XImage* image = XGetImage(d, root, x, y, (unsigned)w, 1, AllPlanes, ZPixmap);
        if (!image) return 1;
        const size_t bytes = (size_t)image->bytes_per_line < (size_t)w * 4
                                 ? (size_t)image->bytes_per_line
                                 : (size_t)w * 4;
        if (reads++ > 0 && memcmp(last, image->data, bytes) != 0) changed++;
        memcpy(last, image->data, bytes);
        XDestroyImage(image);
    }
    printf("%ld %ld\n", changed, reads);
    free(last);
    return 0;
}

int main(int argc, char** argv) {
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "screen_probe: cannot open the display\n");
        return 1;
    }
    if (argc == 5 && strcmp(argv[1], "trace") == 0)
        return trace(d, atoi(argv[2]), atoi(argv[3]), atoll(argv[4]));
    if (argc == 6 && strcmp(argv[1], "changes") == 0)
        return changes(d, atoi(argv[2]), atoi(argv[3]), atoi(argv[4]), atoll(argv[5]));
    fprintf(stderr, "usage: screen_probe trace X Y MS | changes X Y W MS\n");
    return 2;
}
