#pragma once
// The adapter factory: one adapter per enabled entry of the advertising configuration.

namespace kerbside {
class Runtime;
class BaseMobileAdsSDKManager;
void InitDone(Runtime& runtime, BaseMobileAdsSDKManager& facade);
}  // namespace kerbside
