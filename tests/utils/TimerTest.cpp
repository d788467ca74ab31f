/*
 * Checks a timer that keeps a start and an elapsed time under each label, along with its printed
 * output. Most tests set the clock by hand through a replaced tick source, so a step of 50 ticks
 * is printed as exactly 0.05; one uses the real clock.
 */
#include "utils/QVCTimer.h"

#include <gtest/gtest.h>

#include <cstdint>

using QVUtils::QVCTimer;

namespace {

// A timer driven by a hand-set clock, so elapsed times are exact.
struct TimerFixture : ::testing::Test {
    QVCTimer timer;
    std::uint32_t now = 0;
    // The source reads the fixture's field on each call, so assigning to now moves the clock at
    // once.
    void SetUp() override { timer.set_TickSource([this] { return now; }); }
};

} // namespace

TEST_F(TimerFixture, PrintsLabelsInFirstAddedOrder)
{
    timer.Start("Sample");
    now = 1500;
    timer.End("Sample");
    timer.Start("Analyze");
    now = 1750;
    timer.End("Analyze");
    timer.Start("Sample"); // restarting does not move the label
    // The second run takes 1800 - 1750 = 50 ticks and replaces the 1500 of the first.
    now = 1800;
    timer.End("Sample");

    testing::internal::CaptureStdout();
    timer.ShowAll();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Sample Timing : 0.05\nAnalyze Timing : 0.25\n");
}

TEST_F(TimerFixture, SecondStartOverwritesAndSecondEndReplaces)
{
    timer.Start("a");
    now = 100;
    timer.Start("a");
    now = 130;
    timer.End("a");
    EXPECT_EQ(timer.Elapsed("a"), 30u);
    now = 200;
    timer.End("a");
    EXPECT_EQ(timer.Elapsed("a"), 100u); // measured again from the same start, not summed
}

TEST_F(TimerFixture, DifferenceWrapsModulo32Bits)
{
    now = 0xFFFFFFF0u;
    timer.Start("wrap");
    now = 0x10u;
    timer.End("wrap");
    // 0x10 - 0xFFFFFFF0 is 0x20 modulo 2^32, so a counter that overflows once still gives the
    // right time.
    EXPECT_EQ(timer.Elapsed("wrap"), 0x20u);
}

TEST_F(TimerFixture, MissingLabelsReportAndChangeNothing)
{
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    timer.End("none");
    timer.Show("none");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "QVCTimer::End : no label found\nQVCTimer::ShowTime : no label found\n");
    // Ending an unknown label must not add it.
    EXPECT_TRUE(timer.Labels().empty());
}

TEST_F(TimerFixture, ClearForgetsEverything)
{
    timer.Start("x");
    timer.Clear();
    EXPECT_EQ(timer.Find("x"), -1);
    testing::internal::CaptureStdout();
    timer.ShowAll();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    timer.Add("y");
    // Indices start again at 0 after Clear.
    EXPECT_EQ(timer.Find("y"), 0);
}

TEST(TimerClock, RealClockIsMonotonic)
{
    QVCTimer timer;
    timer.Start("t");
    timer.End("t");
    // The difference is unsigned, so a clock running backwards would give a huge value and fail
    // too.
    EXPECT_LT(timer.Elapsed("t"), 1000u);
}
