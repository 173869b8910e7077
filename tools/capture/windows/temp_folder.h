// temp_folder.h -- a private folder of the capture's own in the user's temporary folder on Windows.
#pragma once

#include <string>

// Makes a new folder named NAME.XXXXXX (the X's made unique) in the user's TEMP; gives its path, or false with a
// reason.
bool MakeTempFolder(const std::string& name, std::string* path, std::string* reason);
