#pragma once
// FaultReport: a per-frame step that finds its scene data unusable (a waypoint index
// outside its path, a lamp array too short) logs the fault once, not sixty times a
// second, and logs it again only if it clears and comes back.

#include <string>

namespace kerbside {

class Component;

class FaultReport {
  public:
    // Logs an error naming the component's object path and type, first time only.
    void report(const Component& where, const std::string& what);
    void clear() { reported_ = false; }

  private:
    bool reported_ = false;
};

}  // namespace kerbside
