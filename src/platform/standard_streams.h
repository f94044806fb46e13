// The process's standard output and standard error, as a script or a management tool that
// started it hands them over (redirected to a file or a pipe, or inherited). A program started
// by a double-click has neither.
#pragma once

#include <string>
#include <string_view>

enum class standardStream { output, error };

// Whether the process was given the stream.
bool hasStandardStream(standardStream stream);

// Writes all bytes as they are (no line-end or code-page translation; a console, which holds
// characters rather than bytes, gets the UTF-8 text as characters). Returns the empty text on
// success, otherwise the operating system's reason, for a stream the process was not given
// too.
std::string writeStandardStream(standardStream stream, std::string_view bytes);
