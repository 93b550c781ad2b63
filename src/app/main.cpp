#include "app/app.h"

int main(int argc, char** argv) { return kerbside::runApp(argc, argv); }
