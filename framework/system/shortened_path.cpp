/*
 * Shortens a path to a byte budget and takes the first of these that fits: the whole path, the
 * longest separator tail behind "...", the bare file name, or the end of the name.
 */
#include "framework/system/shortened_path.h"

namespace {
constexpr char kEllipsis[] = "...";
// sizeof counts the terminator, so this is 3.
constexpr size_t kEllipsisLength = sizeof kEllipsis - 1;
}  // namespace

std::string ShortenedPath(const std::string& path, int maxLen)
{
    if (maxLen <= 0) return {};
    const size_t room = static_cast<size_t>(maxLen);
    if (path.size() <= room) return path;
    // The longest tail from a separator that fits behind the ellipsis.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        if (kEllipsisLength + path.size() - slash <= room) return kEllipsis + path.substr(slash);
    // No tail fits. For "/home/anna/texte/korrespondenz/brief.txt" in 12 bytes, ".../brief.txt"
    // needs 13, so "brief.txt" is tried.
    const size_t last = path.rfind('/');
    const std::string name = last == std::string::npos ? path : path.substr(last + 1);
    if (name.size() <= room) return name;
    // With 3 bytes or fewer there is no room for the ellipsis, so only the last room bytes are
    // kept: "txt" at 3.
    if (room <= kEllipsisLength) return name.substr(name.size() - room);
    // At 8 bytes: "..." and the name's last 5 bytes give "...f.txt".
    return kEllipsis + name.substr(name.size() - (room - kEllipsisLength));
}
