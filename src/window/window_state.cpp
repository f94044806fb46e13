#include "window/window_state.h"

mainWindowRecord mainWindowState;

double clientScale() {
    return mainWindowState.scale.factor;
}
