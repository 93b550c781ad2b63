#pragma once
// platform/: what the game asks of the device it runs on. The Platform service holds the
// device facts (total memory, the running platform, the application's identifier and
// version, the screen's sleep time-out) and does the device actions (open a web, mail or
// store address, quit). Every fact can be pretended from a test, a scenario script or the
// command line, so one desktop build plays the part of any phone. Addresses reach the
// desktop's opener only after a check, as one argument of a program started without a
// shell. In a browser the facts come from the page (navigator.deviceMemory, the user
// agent), and PageFocus turns the page's comings and goings into the window's focus.

#include "engine/platform/address_check.h"
#include "engine/platform/desktop_opener.h"
#include "engine/platform/device_memory.h"
#include "engine/platform/page_focus.h"
#include "engine/platform/platform_service.h"
#include "engine/platform/runtime_platform.h"
