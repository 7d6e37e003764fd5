/*
 * Checks ShortenedPath on one 40-byte path at each room where the result changes, then on a name
 * without a separator and a path ending in one.
 */
#include "framework/system/shortened_path.h"

#include <gtest/gtest.h>

namespace {

TEST(ShortenedPath, KeepsTheFileNameWholeAndShortensThePathFromTheLeft)
{
    const std::string path = "/home/anna/texte/korrespondenz/brief.txt";  // 40 bytes
    const struct {
        int Room;
        const char* Shown;
    } cases[] = {
        {40, "/home/anna/texte/korrespondenz/brief.txt"},
        {39, ".../anna/texte/korrespondenz/brief.txt"},
        {33, ".../texte/korrespondenz/brief.txt"},
        {32, ".../korrespondenz/brief.txt"},
        {27, ".../korrespondenz/brief.txt"},
        {26, ".../brief.txt"},
        {13, ".../brief.txt"},
        {12, "brief.txt"},
        {9, "brief.txt"},
        {8, "...f.txt"},
        {4, "...t"},
        {3, "txt"},
        {0, ""},
        {-5, ""},
    };
    // At 33 the tail "/texte/korrespondenz/brief.txt" needs 3 + 30 = 33 bytes; at 32 it no longer
    // fits, and the next tail needs 3 + 24 = 27. "brief_an_mueller.txt" has no separator, so 12
    // bytes keep "..." and its last 9 bytes.
    for (const auto& c : cases) EXPECT_EQ(ShortenedPath(path, c.Room), c.Shown) << c.Room;
    // Names without a directory, and a path that ends in its separator.
    EXPECT_EQ(ShortenedPath("brief_an_mueller.txt", 12), "...eller.txt");
    // The last separator's tail is "/" alone: 3 + 1 = 4 bytes give ".../".
    EXPECT_EQ(ShortenedPath("/a/b/", 4), ".../");
}

}  // namespace
