#include "platform/memory_info.h"

#include <gtest/gtest.h>

namespace {

TEST(MemoryInfo, ReadsMemAvailableInKilobytes)
{
    EXPECT_EQ(ParseMemAvailableKb("MemTotal:       16314212 kB\nMemFree:          102400 kB\n"
                                  "MemAvailable:       2048 kB\nBuffers:  1 kB\n"),
              2048);
    EXPECT_EQ(ParseMemAvailableKb("MemAvailable: 0 kB\n"), 0);
    // Only the key at the start of a line counts; a text without it tells nothing.
    EXPECT_EQ(ParseMemAvailableKb("XMemAvailable: 5 kB\n"), -1);
    EXPECT_EQ(ParseMemAvailableKb("MemTotal: 5 kB\n"), -1);
    EXPECT_EQ(ParseMemAvailableKb("MemAvailable: kaputt\n"), -1);
    EXPECT_EQ(ParseMemAvailableKb(""), -1);
}

TEST(MemoryInfo, TheSystemTellsSomething)
{
    // Every Linux since 3.14 has the line.
    EXPECT_GT(AvailableMemoryKb(), 0);
}

}  // namespace
