// The local wall-clock time, broken down, with its distance from UTC.
#pragma once

struct localTime {
    int year = 0;
    int month = 0; // 1 to 12
    int day = 0;   // 1 to 31
    int hour = 0;  // 0 to 23
    int minute = 0;
    int second = 0;
    int utcOffsetMinutes = 0; // local time minus UTC at that moment (+120 for CEST)
};

localTime currentLocalTime();
