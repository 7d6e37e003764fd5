#include "macros/macro_application.h"

void TMacroApplication::GetEvent(TEvent& event) { TApplication::GetEvent(event); }
