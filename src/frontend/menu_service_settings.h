#pragma once
// Where the menu's start-up finds the outside services: the advertising kit's remote
// configuration (a web address whose path is "/config"), the analytics application key
// and the push-notification application identifier (both 8-4-4-4-12 hexadecimal
// digits). A runtime service: runtime.service<MenuServiceSettings>(); the program sets
// it from its command line before the front end loads. The defaults are the game's own
// development services on this machine.

#include <string>

namespace kerbside {

struct MenuServiceSettings {
    std::string adsConfigAddress = "http://127.0.0.1:8080/config";
    std::string analyticsKey = "6f1c2d3e-4a5b-4c6d-8e7f-90a1b2c3d4e5";
    std::string pushApplicationId = "0b9a8c7d-6e5f-4a3b-9c2d-1e0f2a3b4c5d";
};

}  // namespace kerbside
