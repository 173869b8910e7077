// options.cpp -- reads the capture's command line with getopt_long.
#include "options.h"

#include <getopt.h>

#include "frame_list.h"

static const char kDefaultFrames[] = "1-3000";  // one whole cycle of the schedule: 50 s at 60 fps

const char* CaptureUsage()
{
    return "usage: vornazava-capture [--frames LIST] [--png DIR] [--video FILE] [--data DIR]\n"
           "Draws the demo's frames off-screen, one frame per 1/60 s, with the demo's data files (XMAS2.MOD and\n"
           "texture/), and writes them out.\n"
           "  --frames LIST  frame numbers and ranges to write, e.g. 1,1001,2000-2002 (default 1-3000);\n"
           "                 every frame up to the last one listed is drawn, since each follows from the one before\n"
           "  --png DIR      write each listed frame as DIR/frame-NNNNNN.png (made if missing)\n"
           "  --video FILE   write the listed frames with the tune as an H.264/AAC MP4 at 640x480, 60 fps (ffmpeg)\n"
           "  --data DIR     read the data files from DIR (default: the working directory, or the installed data\n"
           "                 folder for an installed capture)\n"
           "  --help         show this text\n"
           "  --version      show the version\n";
}

// Gathers the options first, then checks what depends on the whole line: stray arguments, the
// frame list and that there is something to write.
bool ParseCaptureOptions(int argc, char** argv, CaptureOptions* options, std::string* reason)
{
    static const option kLongOptions[] = {
        {"frames", required_argument, nullptr, 'f'},
        {"png", required_argument, nullptr, 'p'},
        {"video", required_argument, nullptr, 'v'},
        {"data", required_argument, nullptr, 'd'},
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, 'V'},
        {nullptr, 0, nullptr, 0},
    };
    *options = CaptureOptions();
    // The default passes through ParseFrameList just like a list given by the user.
    std::string frameList = kDefaultFrames;
    bool framesGiven = false;
    // Zero makes glibc's getopt start its scan afresh, so an earlier scan leaves nothing behind.
    optind = 0;
    // Silences getopt's own messages; the caller gets the reason instead.
    opterr = 0;
    for (;;) {
        int longIndex = 0;
        // The leading colon makes a missing value come back as ':' rather than '?', so the two
        // errors can be told apart. The "h" accepts -h as well.
        int choice = getopt_long(argc, argv, ":h", kLongOptions, &longIndex);
        if (choice == -1)
            break;
        // optarg is null for options without a value, and a std::string must not be built from
        // null.
        std::string value = optarg ? optarg : "";
        switch (choice) {
        case 'f':
            // A flag is needed here because frameList already holds the default, so its being
            // non-empty would not show a repeat.
            if (framesGiven) {
                *reason = "--frames given twice";
                return false;
            }
            framesGiven = true;
            frameList = value;
            break;
        case 'p':
        case 'v':
        case 'd': {
            // The three options share the checks below, which work on whichever field this
            // reference picks.
            std::string& target = choice == 'p'   ? options->pngFolder
                                  : choice == 'v' ? options->videoFile
                                                  : options->dataFolder;
            const char* name = choice == 'p' ? "--png" : choice == 'v' ? "--video" : "--data";
            if (!target.empty()) {
                *reason = std::string(name) + " given twice";
                return false;
            }
            // An empty field stands for "not given", so an empty value is refused; otherwise --png
            // "" --png out would pass the repeat check.
            if (value.empty()) {
                *reason = std::string(name) + " needs a non-empty value";
                return false;
            }
            target = value;
            break;
        }
        case 'h':
            // Returns at once, so what follows is not looked at: --help --bogus succeeds, while
            // --bogus --help fails at the first option.
            options->help = true;
            return true;
        case 'V':
            options->version = true;
            return true;
        case ':':
            *reason = std::string(argv[optind - 1]) + " needs a value";
            return false;
        default:
            *reason = std::string("unknown option ") + argv[optind - 1];
            return false;
        }
    }
    // At the end of the scan optind is the index of the first argument that is not an option; the
    // capture takes none.
    if (optind < argc) {
        *reason = std::string("unexpected argument \"") + argv[optind] + "\"";
        return false;
    }
    std::string listReason;
    if (!ParseFrameList(frameList, &options->frames, &listReason)) {
        *reason = "--frames: " + listReason;
        return false;
    }
    // --data alone is not enough, since it only says where to read from.
    if (options->pngFolder.empty() && options->videoFile.empty()) {
        *reason = "nothing to write: give --png DIR, --video FILE or both";
        return false;
    }
    return true;
}
