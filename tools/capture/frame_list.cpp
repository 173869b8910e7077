// frame_list.cpp -- reads the capture's list of frame numbers and ranges into merged ranges.
#include "frame_list.h"

#include <algorithm>
#include <cctype>

static const size_t kLongestQuote = 24;  // characters of a faulty item that an error quotes, the rest cut

// The item between quotes for an error line, cut after its first characters when it is long, so that a huge argument
// is never repeated whole.
static std::string QuoteItem(const std::string& item)
{
    if (item.size() <= kLongestQuote)
        return "\"" + item + "\"";
    return "\"" + item.substr(0, kLongestQuote) + "...\" (" + std::to_string(item.size()) + " characters)";
}

// Reads one frame number at text[*at...]; false when there are no digits or the number is out of range.
static bool ReadNumber(const std::string& text, size_t* at, int* number)
{
    size_t start = *at;
    long value = 0;
    while (*at < text.size() && std::isdigit(static_cast<unsigned char>(text[*at]))) {
        value = value * 10 + (text[*at] - '0');
        if (value > kLastFrameNumber)
            return false;
        ++*at;
    }
    if (*at == start || value < 1)
        return false;
    *number = static_cast<int>(value);
    return true;
}

bool ParseFrameList(const std::string& text, std::vector<FrameRange>* frames, std::string* reason)
{
    frames->clear();
    size_t at = 0;
    for (;;) {
        size_t itemStart = at;
        size_t itemEnd = text.find(',', at);
        if (itemEnd == std::string::npos)
            itemEnd = text.size();
        std::string item = text.substr(itemStart, itemEnd - itemStart);
        size_t inside = 0;
        int first = 0, last = 0;
        bool good = ReadNumber(item, &inside, &first);
        last = first;
        if (good && inside < item.size() && item[inside] == '-') {
            ++inside;
            good = ReadNumber(item, &inside, &last);
        }
        if (!good || inside != item.size()) {
            *reason = QuoteItem(item) + " is not a frame number (1 to " + std::to_string(kLastFrameNumber) +
                      ") or a range of them such as 10-20";
            return false;
        }
        if (last < first) {
            *reason = "the range " + QuoteItem(item) + " runs backwards";
            return false;
        }
        frames->push_back({first, last});
        if (itemEnd == text.size())
            break;
        at = itemEnd + 1;
    }
    std::sort(frames->begin(), frames->end(),
              [](const FrameRange& a, const FrameRange& b) { return a.first < b.first; });
    size_t kept = 0;
    for (const FrameRange& range : *frames) {
        FrameRange& previous = (*frames)[kept > 0 ? kept - 1 : 0];
        if (kept > 0 && range.first <= previous.last + 1)
            previous.last = std::max(previous.last, range.last);
        else
            (*frames)[kept++] = range;
    }
    frames->resize(kept);
    return true;
}

long long CountFrames(const std::vector<FrameRange>& frames)
{
    long long count = 0;
    for (const FrameRange& range : frames)
        count += range.last - range.first + 1;
    return count;
}

bool FrameListed(const std::vector<FrameRange>& frames, size_t* cursor, int frame)
{
    while (*cursor < frames.size() && frames[*cursor].last < frame)
        ++*cursor;
    return *cursor < frames.size() && frames[*cursor].first <= frame;
}
