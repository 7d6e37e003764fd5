#pragma once
// Writing one of the program's own small files (KLX.CFG, KLX.DSK) so that a failure
// leaves the old file whole: the bytes go to a new file beside it, are flushed to the
// disk, and the new file is then renamed over the old one.
#include <string>
#include <string_view>

// path is code page 850, as the program holds it. True when the file holds bytes; false
// when anything failed, with the old file (if any) as it was.
bool ReplaceFile(const std::string& path, std::string_view bytes);
