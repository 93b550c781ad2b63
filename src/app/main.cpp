/*
 * Hands the command line to runApp, together with the windowed entry points.
 */
#include "app/app.h"
#include "app/window/window_run.h"

int main(int argc, char** argv) {
    const kerbside::WindowedEntry windowed{kerbside::runWindowed, kerbside::runScreenshot};
    return kerbside::runApp(argc, argv, &windowed);
}
