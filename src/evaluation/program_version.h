// The program's name and version: the one place that defines them. The report, the JSON record
// and the usage text state the version, the window and the usage box carry the name as their
// title, and the executable's version resource (window/app.rc, read through the resource
// compiler, which understands only the preprocessor part of this file) shows both in
// Properties -> Details.
#pragma once

#define TONVELO_VERSION_MAJOR 1
#define TONVELO_VERSION_MINOR 0
#define TONVELO_VERSION_PATCH 0
#define TONVELO_VERSION_TEXT "1.0.0"
// UTF-8; L"" TONVELO_PROGRAM_NAME is the same text in UTF-16.
#define TONVELO_PROGRAM_NAME "Tonvelo Pro – Hardware-Test"

// The text and the numbers name the same version: the resource check (check_exe_resources.py)
// compares them.
#ifndef RC_INVOKED
inline constexpr char programVersion[] = TONVELO_VERSION_TEXT;
inline constexpr char programName[] = TONVELO_PROGRAM_NAME;
#endif
