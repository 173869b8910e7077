// test_capture_progress.cpp -- the capture's progress line as a log shows it: the time left only once it can be told.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tools/capture/progress.h"

namespace {

// Draws a job of the given frames as the capture reports it, the first frame slow, then 100 frames a second; gives
// the lines that standard error (not a terminal here) received.
std::vector<std::string> ReportJob(int total)
{
    testing::internal::CaptureStderr();
    for (int frame = 1; frame <= total; ++frame)
        ShowProgress(frame, total, frame == 1 ? 0.5 : frame / 100.0);
    EndProgress();
    std::istringstream said(testing::internal::GetCapturedStderr());
    std::vector<std::string> lines;
    for (std::string line; std::getline(said, line);)
        lines.push_back(line);
    return lines;
}

TEST(CaptureProgress, TellsTheTimeLeftOnlyAfterTheFirstFramesAndAtTheEnd)
{
    const std::vector<std::string> tenths = {
        "frame 1 of 1000",
        "frame 100 of 1000",
        "frame 200 of 1000",
        "frame 300 of 1000  100.0 fps  0:07 left",
        "frame 400 of 1000  100.0 fps  0:06 left",
        "frame 500 of 1000  100.0 fps  0:05 left",
        "frame 600 of 1000  100.0 fps  0:04 left",
        "frame 700 of 1000  100.0 fps  0:03 left",
        "frame 800 of 1000  100.0 fps  0:02 left",
        "frame 900 of 1000  100.0 fps  0:01 left",
        "frame 1000 of 1000  100.0 fps  0:00 left",
    };
    EXPECT_EQ(ReportJob(1000), tenths);

    std::vector<std::string> shortJob = ReportJob(50);
    ASSERT_EQ(shortJob.size(), 11u);
    EXPECT_EQ(shortJob.front(), "frame 1 of 50");
    EXPECT_EQ(shortJob[9], "frame 45 of 50");
    EXPECT_EQ(shortJob.back(), "frame 50 of 50  100.0 fps  0:00 left");
}

}  // namespace
