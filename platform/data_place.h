// data_place.h -- how a line on standard error names one of the demo's data files: by its full path, or by the fact
// that the working folder holding it is gone.
#pragma once

#include <string>

// Gives the full path of a file named relative to the working folder; false, with the name as it stands, when the
// working folder can no longer be named (it was deleted), which is then why the file cannot be read.
bool PlaceDataFile(const char* fileName, std::string* where);
// The reason given for a data file whose working folder is gone.
extern const char kWorkingFolderGone[];
