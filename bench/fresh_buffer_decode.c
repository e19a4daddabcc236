/* Decode time per frame on one thread with TurboJPEG, the player's way and tjbench's way.
 *
 *   fresh_buffer_decode FRAME.jpg...
 *
 * Decodes each file in turn to 32-bit pixels (BGRX), as the player's loader does, three times
 * over the list: into one buffer used again for every frame (as tjbench times it: the buffer
 * stays mapped and mostly in cache); into a new buffer for every frame, kept to the end as the
 * loader keeps every frame, whose pages the decoder's first writes fault in one by one; and the
 * same with each new buffer's pages put in place when it is mapped (MAP_POPULATE). Prints
 * "reused_ms N", "new_ms N" and "populated_ms N", the mean per frame, the mapping included.
 * Built and run by bench/x11_player.sh (needs libturbojpeg). */
#include <stdio.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <time.h>
#include <turbojpeg.h>

static double NowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

/* Fresh pages straight from the kernel, whatever the allocator keeps for reuse. */
static unsigned char* NewBuffer(size_t bytes, int flags) {
    void* p = mmap(NULL, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | flags, -1, 0);
    if (p == MAP_FAILED) {
        perror("mmap");
        exit(1);
    }
    return p;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s FRAME.jpg...\n", argv[0]);
        return 2;
    }
    const int count = argc - 1;
    unsigned char** data = calloc((size_t)count, sizeof *data);
    unsigned long* sizes = calloc((size_t)count, sizeof *sizes);
    int* widths = calloc((size_t)count, sizeof *widths);
    int* heights = calloc((size_t)count, sizeof *heights);
    tjhandle decoder = tjInitDecompress();
    size_t largest = 0;
    for (int i = 0; i < count; ++i) {
        FILE* file = fopen(argv[i + 1], "rb");
        if (!file || fseek(file, 0, SEEK_END) != 0) {
            perror(argv[i + 1]);
            return 1;
        }
        sizes[i] = (unsigned long)ftell(file);
        rewind(file);
        data[i] = malloc(sizes[i]);
        if (!data[i] || fread(data[i], 1, sizes[i], file) != sizes[i]) {
            perror(argv[i + 1]);
            return 1;
        }
        fclose(file);
        int subsampling = 0, colourspace = 0;
        if (tjDecompressHeader3(decoder, data[i], sizes[i], &widths[i], &heights[i], &subsampling,
                                &colourspace) != 0) {
            fprintf(stderr, "%s: %s\n", argv[i + 1], tjGetErrorStr2(decoder));
            return 1;
        }
        const size_t bytes = (size_t)widths[i] * heights[i] * 4;
        if (bytes > largest) largest = bytes;
    }

    /* One pass into the reused buffer first, untimed: it maps the buffer and warms the code. */
    unsigned char* reused = NewBuffer(largest, 0);
    double reusedMs = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < count; ++i) {
            const double start = NowMs();
            tjDecompress2(decoder, data[i], sizes[i], reused, widths[i], widths[i] * 4, heights[i],
                          TJPF_BGRX, 0);
            if (pass == 1) reusedMs += NowMs() - start;
        }

    /* Every new buffer is kept, unmapped only when the program ends. */
    double newMs[2] = {0, 0};
    for (int populated = 0; populated < 2; ++populated)
        for (int i = 0; i < count; ++i) {
            const double start = NowMs();
            unsigned char* pixels =
                NewBuffer((size_t)widths[i] * heights[i] * 4, populated ? MAP_POPULATE : 0);
            tjDecompress2(decoder, data[i], sizes[i], pixels, widths[i], widths[i] * 4, heights[i],
                          TJPF_BGRX, 0);
            newMs[populated] += NowMs() - start;
        }
    printf("reused_ms %.3f\nnew_ms %.3f\npopulated_ms %.3f\n", reusedMs / count, newMs[0] / count,
           newMs[1] / count);
    tjDestroy(decoder);
    return 0;
}
