#pragma once
// The user screen: the whole screen cleared to light grey on black until a key is pressed
// or the mouse is moved; then the desktop comes back.

// True while the user screen is shown; the clock stays off the screen meanwhile.
extern bool UserScreenShown;

void ShowUserScreen();
