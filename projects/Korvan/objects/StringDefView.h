#pragma once

// The views of a string object: the text itself (one line) or its word list
// (one word per line, as the command reader splits the text: a quoted text
// or a parenthesised group stays one word). The view shows lines ended by
// LF and refers to the string, which outlives it.
//
// Both views can be edited. Edits stay in the view's edit text until they
// are committed (when the view is left) or applied at once; applying joins
// the lines with single blanks, so no line end survives, and in the word
// list a line that is not one word is put in double quotes. Interactively
// the user is asked before the string changes; a command from a program
// applies the edits without a question.

#include "ViewObject.h"

class StringObj;

class StringDefView : public viewObject {
public:
    enum ListMode : int { kTextMode = 0, kWordListMode = 1 };

    // Filled from the string. Building a word list of a text with an
    // unmatched parenthesis or quote sets error 23 or 102; the view then
    // holds the words read.
    StringDefView(StringObj& string, int listMode);
    ~StringDefView() override;

    int ListMode() const { return m_listMode; }
    StringObj& ShownString() const { return m_string; }
    // The text the view shows.
    const vstring& Text() const { return m_text; }

    // Text typed into the view's edit window: it is held there, marked
    // changed, until the view takes it over.
    void EditText(const vstring& text);
    bool HasEdits() const { return m_edited; }

    // Asked before the view is left: 1 when it may be left. Without edits,
    // 1. Interactively the user is asked "Changes have been made. Do you
    // want to update the String?": Cancel answers 0 and keeps the edits, No
    // answers 1 and drops them (the view shows the string again), Yes goes
    // on; from a program nobody is asked. Then the answer of ApplyEdits.
    int CommitEdits() override;
    // Shows the string again, dropping what the view showed; answers 1.
    int Reload();
    // Takes over the edit window's text and applies it without asking.
    int ApplyEditsNow();
    // The view's lines, joined, become the string's text, and the string is
    // marked changed. An error pending then is reported at once and the
    // answer is 0 (the string keeps the applied text); else the view is
    // marked changed and the answer is 1.
    int ApplyEdits();

private:
    void Fill();
    // The edit window's text becomes the view's when it was changed; the
    // changed mark stays. False when there was no change.
    bool TakeEdits();

    StringObj& m_string;
    int m_listMode;
    vstring m_text;
    // The edit window.
    vstring m_edit;
    bool m_edited = false;
};
