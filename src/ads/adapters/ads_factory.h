#pragma once
// The adapter factory: once the facade has finished starting (whatever its success),
// one adapter per enabled entry of the advertising configuration, in list order,
// appended to the facade's adapter list. The facade decides when it runs: once per
// configuration, however often the menu starts it.

namespace kerbside {
class Runtime;
class BaseMobileAdsSDKManager;
void InitDone(Runtime& runtime, BaseMobileAdsSDKManager& facade);
}  // namespace kerbside
