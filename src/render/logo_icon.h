// The resource ID of the program's icon group (render/logo_icon.rc). Its 256 px entry is the
// header logo's PNG, so the executable holds the picture once. Read by the resource compiler
// too, so only the preprocessor may appear here.
#pragma once

#define TONVELO_LOGO_ICON 1
