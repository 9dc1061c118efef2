#pragma once

// Program statements run as the command window runs them, with what a
// failing line showed and the values an assignment stored read back.

#include <limits>
#include <string>

#include "DataCommandFixture.h"
#include "ExecuteCommandText.h"
#include "Scalar.h"
#include "StringObj.h"

class StatementTest : public DataCommandTest {
protected:
    // Runs a statement line; the message it showed, empty on success, with
    // the error code it left in `error`.
    std::string Line(const std::string& line)
    {
        ClearError();
        host.shown.clear();
        ExecuteCommandText(vstring(line.c_str()), 0);
        error = ErrorCode();
        return host.LastText();
    }

    // The text "string t = expression" stores; "<error>" and the message
    // in `message` when it fails.
    std::string Text(const std::string& expression)
    {
        message = Line("string t = " + expression);
        if (!message.empty() || error != 0)
            return "<error>";
        auto* t = dynamic_cast<StringObj*>(FindInPage("T"));
        return t ? t->Text().optr() : "<no object>";
    }

    // The value "scalar s = expression" stores; NaN when it fails.
    double Value(const std::string& expression)
    {
        message = Line("scalar s = " + expression);
        if (!message.empty() || error != 0)
            return std::numeric_limits<double>::quiet_NaN();
        auto* s = dynamic_cast<Scalar*>(FindInPage("S"));
        return s ? s->Value() : std::numeric_limits<double>::quiet_NaN();
    }

    int error = 0;
    std::string message;
};
