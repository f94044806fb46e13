// Folders the system names for the user, wherever they have been moved.
#pragma once

#include <string>

// The user's Desktop folder as Windows knows it (SHGetKnownFolderPath(FOLDERID_Desktop),
// shell32.dll loaded from the system folder at run time): the folder the person sees, also
// where cloud backup or a policy has moved it away from %USERPROFILE%\Desktop. The empty text
// when Windows names none, or where there is no such thing.
std::string desktopKnownFolder();
