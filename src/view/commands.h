// The window's commands as one table: what each one is, the keys that invoke it, the button and
// the system-menu entry it has, when it is available and what it does. A key, a button, the menu
// and assistive technologies all ask the same row, so a command is available everywhere or
// nowhere. The window carries out the action.
#pragma once

#include <cstdint>
#include <span>

#include "view/scan_view.h"

using buttonID = int64_t;                  // 0 for none
inline constexpr buttonID buttonScan = 1;  // start a hardware check
inline constexpr buttonID buttonSave = 2;  // save the report
inline constexpr buttonID buttonClose = 3; // close the window

// The command and the action the window carries out for it.
enum class commandID { none, startCheck, saveReport, copyReport, closeWindow };

// The keys the window decodes; every other key is other. letterC is the C key, whatever the
// keyboard layout types with it.
enum class focusKey { other, tab, enter, space, escape, letterC };

// One WM_KEYDOWN as the window reads it: the key and the modifier keys held at that moment.
struct keyInput {
    focusKey key = focusKey::other;
    bool control = false;
    bool alt = false;
    bool shift = false;
};

// Which modifier keys a chord allows: any, or Ctrl without Alt (Ctrl+Alt is AltGr on many
// keyboards, where AltGr+C types a character) and without Shift.
enum class modifierRule { any, controlAlone };

struct keyChord {
    focusKey key = focusKey::other; // other: no chord
    modifierRule modifiers = modifierRule::any;
};

// The system menu entry's command; system commands of our own stay below 0xF000 and keep the
// low four bits clear, which Windows uses for itself.
inline constexpr uint32_t copyReportCommand = 0x0010;

struct commandRow {
    commandID id = commandID::none;
    keyChord chord;             // besides Enter and Space on the focused button of a command
    buttonID button = 0;        // 0 for none
    uint32_t menuCommand = 0;   // the system menu entry's command, 0 for none
    const char* menuLabel = ""; // catalogue keys of the entry's text and its shortcut
    const char* menuShortcut = "";
    bool (*availableWhen)(const scanView&) = nullptr;
};

std::span<const commandRow> commandTable();

// The row of a command, a button, a key chord or a menu command; null for none.
const commandRow* commandRowOf(commandID id);
const commandRow* commandOfButton(buttonID id);
const commandRow* commandOfChord(const keyInput& key);
const commandRow* commandOfMenu(uint32_t menuCommand);

// Whether the command can run at this moment; false for none.
bool commandAvailable(commandID id, const scanView& view);
