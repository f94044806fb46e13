// The program's version: the one place that defines it.
#pragma once

inline constexpr char programVersion[] = "1.0.0";
