// ads_config_server: a small local server for the advertising configuration. It reads a
// configuration file, checks it with the game's own reader (so a file the game would
// refuse is refused here, with the same message), and serves it at "/config" only.
//
//   ads_config_server [--file FILE] [--host 127.0.0.1] [--port 8080]
//   kerbside --ads-config http://127.0.0.1:8080/config
//
// It listens on the loopback address unless told otherwise: it is a developer's tool,
// not a service for the network. It runs until it is interrupted.

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <httplib.h>
#include <CLI/CLI.hpp>

#include "ads/config/config_parser.h"

namespace {

bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Serves an advertising configuration at /config for kerbside --ads-config"};
    std::string file = KERBSIDE_EXAMPLE_ADS_CONFIG;
    std::string host = "127.0.0.1";
    int port = 8080;
    app.add_option("--file", file, "The configuration to serve")->capture_default_str();
    app.add_option("--host", host, "The address to listen on")->capture_default_str();
    app.add_option("--port", port, "The port to listen on (0: any free port)")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    std::string text;
    if (!readFile(file, text)) {
        std::cerr << "ads_config_server: " << file << ": cannot be read\n";
        return 1;
    }
    const kerbside::ConfigParse parsed = kerbside::parseAdsConfig(text);
    if (!parsed.config) {
        std::cerr << "ads_config_server: " << file << ": the game would refuse it: " << parsed.error << "\n";
        return 1;
    }

    httplib::Server server;
    server.Get("/config", [&text](const httplib::Request& request, httplib::Response& response) {
        std::cout << request.remote_addr << " GET /config\n" << std::flush;
        response.set_content(text, "application/json");
    });
    const int bound =
        port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
    if (bound < 0) {
        std::cerr << "ads_config_server: cannot listen on " << host << ":" << port << "\n";
        return 1;
    }
    std::cout << "Serving " << file << " (" << parsed.config->ads.advertiserSettings.size()
              << " networks) at http://" << host << ":" << bound << "/config\n"
              << std::flush;
    server.listen_after_bind();
    return 0;
}
