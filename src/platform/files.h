// File-system facilities used by the scan, the report and the logo (UTF-8 paths).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class pathKind { missing, file, directory };

// Attributes of the path, links followed; any error (missing, no access) gives missing.
pathKind queryPath(std::string_view path);

// The user's temporary directory, without a trailing separator.
std::string temporaryDirectory();

// Joins two parts with the platform's separator ('\' on Windows, '/' elsewhere); an empty
// first part gives the second part alone.
std::string joinPath(std::string_view directory, std::string_view name);

// Removes a file; returns false when it could not be removed (callers may ignore it).
bool removeFile(std::string_view path);

// Creates the file or truncates an existing one and writes all bytes. Permission bits apply
// where the platform has them (0644, 0600). Returns the empty text on success, otherwise the
// failure's own description: the failing operation, a blank, the path, ": " and the operating
// system's reason, e.g. "open C:\x\y.txt: Access denied."
std::string writeWholeFile(std::string_view path, std::string_view bytes, unsigned permissions);

// Like writeWholeFile, but the file at path is never seen half-written and never lost: the
// bytes go to a temporary file beside it (path + "." + process id + ".tmp"), which is flushed
// and then renamed over path. On any failure the temporary file is removed, an earlier file at
// path stays as it was, and the description names path itself ("write C:\x\y.txt: ...").
std::string replaceWholeFile(std::string_view path, std::string_view bytes, unsigned permissions);

// The temporary name replaceWholeFile writes first.
std::string replacementTemporaryPath(std::string_view path);

uint32_t currentProcessId();

// The operating system's text for an error code (GetLastError() on Windows, errno elsewhere),
// with white space at both ends removed (FormatMessageW ends its texts with CR LF).
std::string systemErrorText(uint32_t code);
