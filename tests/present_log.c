/* present_log.c -- a preloaded library that logs every picture the software GL driver puts into an X window: when,
 * into which window, the picture's size, the window's size on the server at that moment, and, read back from the
 * screen right after, how much of the window still shows a green desktop. A frame that does not cover its window
 * shows up as a picture smaller than the window, or as green beside it.
 * Usage: PRESENT_LOG=FILE LD_PRELOAD=.../libvz-present-log.so PROGRAM
 * Each line: "MILLISECONDS WINDOW PICTURE_WxH WINDOW_WxH GREEN_PERCENT". */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

/* Rows of the window read back after each picture. */
#define SAMPLE_ROWS 8

typedef Bool (*ShmPutImageCall)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned int, unsigned int, Bool);
typedef int (*PutImageCall)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned int, unsigned int);

/* Ignores the errors of a window that went away while it was read. */
static int IgnoreError(Display* display, XErrorEvent* error)
{
    (void)display;
    (void)error;
    return 0;
}

/* The share of sampled pixels of the window that are the green desktop, in per cent. */
static int GreenPercent(Display* display, Drawable window, unsigned int width, unsigned int height)
{
    long green = 0, total = 0;
    for (int row = 0; row < SAMPLE_ROWS; ++row) {
        int y = (int)((2 * row + 1) * height / (2 * SAMPLE_ROWS));
        XImage* image = XGetImage(display, window, 0, y, width, 1, AllPlanes, ZPixmap);
        if (!image)
            continue;
        for (unsigned int x = 0; x < width; x += 4) {
            unsigned long pixel = XGetPixel(image, (int)x, 0);
            int red = (int)(pixel >> 16 & 0xFF), greenPart = (int)(pixel >> 8 & 0xFF), blue = (int)(pixel & 0xFF);
            green += greenPart > 200 && red < 60 && blue < 60;
            ++total;
        }
        XDestroyImage(image);
    }
    return total ? (int)(green * 100 / total) : 0;
}

/* Writes one line for a picture of width x height just put into the window. */
static void LogPicture(Display* display, Drawable window, unsigned int width, unsigned int height)
{
    static FILE* log;
    if (!log) {
        const char* name = getenv("PRESENT_LOG");
        log = fopen(name ? name : "/dev/stderr", "a");
        if (!log)
            return;
    }
    XErrorHandler previous = XSetErrorHandler(IgnoreError);
    XSync(display, False);
    Window root;
    int x = 0, y = 0;
    unsigned int windowWidth = 0, windowHeight = 0, border = 0, depth = 0;
    int green = -1;
    if (XGetGeometry(display, window, &root, &x, &y, &windowWidth, &windowHeight, &border, &depth))
        green = GreenPercent(display, window, windowWidth, windowHeight);
    XSync(display, False);
    XSetErrorHandler(previous);
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    fprintf(log, "%.1f 0x%lx %ux%u %ux%u %d\n", now.tv_sec * 1e3 + now.tv_nsec / 1e6, (unsigned long)window, width,
            height, windowWidth, windowHeight, green);
    fflush(log);
}

Bool XShmPutImage(Display* display, Drawable window, GC gc, XImage* image, int fromX, int fromY, int toX, int toY,
                  unsigned int width, unsigned int height, Bool sendEvent)
{
    static ShmPutImageCall real;
    if (!real)
        *(void**)&real = dlsym(RTLD_NEXT, "XShmPutImage");
    Bool done = real(display, window, gc, image, fromX, fromY, toX, toY, width, height, sendEvent);
    LogPicture(display, window, width, height);
    return done;
}

int XPutImage(Display* display, Drawable window, GC gc, XImage* image, int fromX, int fromY, int toX, int toY,
              unsigned int width, unsigned int height)
{
    static PutImageCall real;
    if (!real)
        *(void**)&real = dlsym(RTLD_NEXT, "XPutImage");
    int done = real(display, window, gc, image, fromX, fromY, toX, toY, width, height);
    LogPicture(display, window, width, height);
    return done;
}
