#include "platform/known_folders.h"

// Known folders are a Windows notion; elsewhere there is none.
std::string desktopKnownFolder() {
    return {};
}
