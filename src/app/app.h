#pragma once
// The kerbside program's entry: parses the command line and runs the game, headless
// or windowed. Returns the process exit code.

namespace kerbside {
int runApp(int argc, char** argv);
}
