#pragma once
// The user's pictures folder as the desktop names it (XDG user directories): $XDG_PICTURES_DIR, else
// the XDG_PICTURES_DIR line of $XDG_CONFIG_HOME/user-dirs.dirs (~/.config without it), else
// ~/Pictures. A pure reading of the values given, so that it can be checked without a desktop.

#include <string>

namespace wexolo {

// `environment` looks a variable up (null or empty: unset); `userDirs` is the text of user-dirs.dirs
// (empty when there is none). Empty when not even a home folder is known.
std::string picturesFolder(const char* (*environment)(const char* name), const std::string& userDirs);
// The same, from the process's environment and the user's user-dirs.dirs.
std::string picturesFolder();

// `folder`/wexolo-share-N.png for the first N from 1 that names no file yet, created empty so that
// no later share takes it; empty (and errno set) when none can be created.
std::string claimSharePicture(const std::string& folder);

}  // namespace wexolo
