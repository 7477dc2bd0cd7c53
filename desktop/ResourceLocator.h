#pragma once
// Where the game's files are: the Resources folder beside the program (the build tree links it there)
// or in the installed layout, and the folder of the settings store.

#include <string>

namespace wexolo {

// True when `dir` holds the game's resource folders, or is a zip archive that holds them.
bool isResourceFolder(const std::string& dir);

// The Resources folder for a program in `programDir`: "<programDir>/Resources" (build tree), else
// "<programDir>/../share/wexolo/Resources" (installed). Empty when neither holds the resources.
std::string findResourceFolder(const std::string& programDir);

// The folder holding the running program, ending with '/'; empty when it cannot be told.
std::string programFolder();

}  // namespace wexolo
