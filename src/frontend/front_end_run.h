#pragma once
// What the front end keeps for a whole run of the game rather than for one load of its
// scene: the state the intro and the menu hold class-wide. It lives in the runtime (one
// per run), so that every load of the front-end scene sees the same values and every
// test runtime starts fresh. A runtime service: runtime.service<FrontEndRun>().

namespace kerbside {

struct FrontEndRun {
    // Tempgarage: true until the intro's first start-up in this run.
    bool isnewsession = true;
    // MainMenu: true until a level is first launched from the rule panel; nothing reads it.
    bool onetime = true;
    // MainMenu: public, and no operation uses it.
    bool LoginBool = false;
};

}  // namespace kerbside
