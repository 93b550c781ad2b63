#pragma once
// ui/: the user interface as a full model that runs headless. Canvases with a reference
// resolution scaled to the screen (UiScreen), rect transforms with anchors, the widgets
// (Image, Text with best fit in any script, Button, Slider, InputField), the bindings
// through which widgets call the game or show and hide objects (UiBinding, loaded from
// scene files), hit-testing, the event system's pointer input and selected object, and
// the one field being typed into (TextEntry).
// Drawing belongs to the windowed program; nothing here touches a window or GL.

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/hit_test.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/input_overlay.h"
#include "engine/ui/rect.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/text_entry.h"
#include "engine/ui/text_fit.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_binding.h"
#include "engine/ui/ui_screen.h"
#include "engine/ui/utf8.h"
