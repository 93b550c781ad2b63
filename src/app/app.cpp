#include "app/app.h"

namespace kerbside {
int runApp(int, char**) { return 0; }
}
