// The program's version: the one place that defines it. The report, the JSON record and the
// usage text state it, and the executable's version resource (window/app.rc, read through the
// resource compiler, which understands only the preprocessor part of this file) shows it in
// Properties -> Details.
#pragma once

#define TONVELO_VERSION_MAJOR 1
#define TONVELO_VERSION_MINOR 0
#define TONVELO_VERSION_PATCH 0
#define TONVELO_VERSION_TEXT "1.0.0"

// The text and the numbers name the same version: the resource check (check_exe_resources.py)
// compares them.
#ifndef RC_INVOKED
inline constexpr char programVersion[] = TONVELO_VERSION_TEXT;
#endif
