#pragma once
// The constant K of the FRAD community scramble, shared by the settings editor (which scrambles
// the community name before it leaves the program) and ktnmd (which undoes it). K is a setting,
// not a constant of the program: "drelman.ini" in the profile directory, section "KTUtilL", key
// "CommunityKey". Both sides must read the same file to agree.

// K when the setting is missing or is not a whole decimal number.
constexpr int kDefaultCommunityKey = 64;

// The setting's value taken mod 256 (so always 0 to 255, also for a negative value), or
// kDefaultCommunityKey. The file is read on every call.
int CommunityKey();

// Replaces each byte b of the zero-terminated text by (256 - key - b) mod 256, in place. Applying
// it twice with the same key restores the text. A byte that becomes 0 ends the text there, so
// the caller must take the length anew; with the default key only the byte 0xC0, which UTF-8
// never uses, becomes 0.
void ScrambleCommunityText(char* text, int key);
