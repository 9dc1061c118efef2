#pragma once

// The text of a program file as the interpreter reads it: its path and its
// physical lines, without their line ends. Lines are read by position (the
// 0-based index of a physical line), so a line record needs no read cursor
// of its own and reading one line never disturbs another reader.

#include <string>
#include <vector>

#include "vstring.h"

class ProgramText {
public:
    ProgramText() = default;
    // Splits `content` at LF, CR LF or a lone CR; a NUL byte also ends a
    // line. A final line end adds no empty line.
    ProgramText(const vstring& path, const std::string& content);

    // Reads the file at `path`; false when it cannot be read.
    bool Load(const vstring& path);

    // The path the text came from (empty for a text made in memory), and
    // its last component.
    const vstring& Path() const { return m_path; }
    vstring FileName() const;
    // The folder of the path, without a final "/"; empty without one.
    vstring Folder() const;

    int LineCount() const { return static_cast<int>(m_lines.size()); }
    // The physical line at `position`; empty outside the text.
    const vstring& Line(int position) const;

private:
    void Split(const std::string& content);

    vstring m_path;
    std::vector<vstring> m_lines;
};

// The text without the characters of code 32 or less at both ends.
vstring TrimBlanks(const vstring& text);

// A logical line of program text: the physical line at `position` with the
// lines that continue it, comments stripped (quoted apostrophes kept). A
// line continues on the next physical line while it ends, after its comment
// is stripped and it is trimmed, in a blank or a tab followed by "_"; the two
// characters are dropped and one blank joins the next line. `consumed`, when
// given, receives the number of physical lines read.
vstring LogicalProgramLine(const ProgramText& text, int position, int* consumed = nullptr);
