#pragma once
// The instructor takes the wheel of the lesson's car: one set-up for every drive the
// instructor makes, the command line's lesson runs and the town's "Show me".

namespace kerbside {

class Instructor;
class MyGameManager;

// Registers the instructor's types on the controller's runtime (once) and puts an
// Instructor on the spawned car, which then drives it through its own inputs. Null, with
// a configuration error on the controller, when no car has been spawned yet.
Instructor* takeTheWheel(MyGameManager& manager);

}  // namespace kerbside
