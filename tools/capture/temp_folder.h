// temp_folder.h -- a private folder of the capture's own in the system's temporary folder.
#pragma once

#include <string>

// Makes a new folder named NAME.XXXXXX (the X's made unique) in the system's temporary folder (TMPDIR or /tmp on
// Linux, where only the user may enter it; the user's own TEMP on Windows); gives its path, or false with a reason.
bool MakeTempFolder(const std::string& name, std::string* path, std::string* reason);
