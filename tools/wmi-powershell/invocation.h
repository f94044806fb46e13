// The one command line this stand-in answers: the product's inventory query.
#pragma once

#include <string>

// Empty when the arguments (without the program name) are exactly the product's invocation
// with the inventory script; otherwise a one-line reason for standard error.
std::string checkInvocation(int argc, const wchar_t* const* argv);
