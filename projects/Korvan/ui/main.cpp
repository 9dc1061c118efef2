// The console program: `korvan [switch] [program file or command]`.
#include "CommandLineCommand.h"
#include "ConsoleHost.h"
#include "KorvanApp.h"
#include "UiHost.h"

int main(int argc, char** argv)
{
    KorvanApp app;
    // The console stands in for the main window: messages, questions,
    // status, the user break and the views of objects all go through it.
    ConsoleHost console;
    ScopedUiHost installed(&console);
    return app.Run(CommandLineText(argc, argv), console);
}
