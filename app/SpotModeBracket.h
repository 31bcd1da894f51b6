#pragma once

// Puts a connected instrument into spot measuring while a colour or patch is
// entered, so that the entry dialog can measure, and brings it back to its
// home screen when the entry ends, however it ends. The entry and
// density-only editions have no spot screen to open. The screen commands'
// replies say nothing the dialog needs.
//
// Made after the dialog's connection reset, so that a connection the reset
// restores gets its spot mode too.
class SpotModeBracket
{
public:
    SpotModeBracket();
    ~SpotModeBracket();
    SpotModeBracket(const SpotModeBracket&) = delete;
    SpotModeBracket& operator=(const SpotModeBracket&) = delete;
};
