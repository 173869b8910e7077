// temp_folder.h -- a private folder of the capture's own in the system's temporary folder.
#pragma once

#include <cstddef>
#include <string>

// Makes a new folder named NAME.XXXXXX (the X's made unique) in the system's temporary folder (TMPDIR or /tmp on
// Linux, where only the user may enter it; the user's own TEMP on Windows); gives its path, or false with a reason.
bool MakeTempFolder(const std::string& name, std::string* path, std::string* reason);
// Each system's own: makes a new folder from the path in `folder` (`size` bytes, the terminator included), whose last
// six characters are X's, turning them into a name that did not exist; false, with errno set, when none could be made.
bool MakeFolderFromPattern(char* folder, size_t size);
