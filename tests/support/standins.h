// Where the test stand-ins powershell.exe and nvidia-smi.exe (tools/fake-tool) are built.
#pragma once

#include <string>

// The folder holding the stand-ins, in native form.
std::string standinDirectory();
std::string standinPath(const std::string& fileName);
