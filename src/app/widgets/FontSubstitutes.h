#pragma once

// The Windows fonts the program asks for by name (Candara, Trebuchet MS, Tahoma, Arial Black) are drawn
// with chosen free fonts where they are missing, instead of whatever the system's font matching picks.
// The stored font names stay as they are. Call before the first window.
void registerFontSubstitutes();
