// The program's command line as the kernel hands it out (GetCommandLine): the
// program's full path in the kernel's form, in double quotes.  The program
// lives in its program folder (PIGSKIN_HOME), which the host file system
// shows on drive C:.
#pragma once

#include <string>

// "\"C:\home\folder\pigskin3d\"", or the text a test has set.
std::string HOST_commandline();
// Replaces the command line (tests); null restores the program's own.
void HOST_setcommandline(const char* text);
