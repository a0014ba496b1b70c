#pragma once
// A bare headless app over a resource folder of its own (item parts and
// sprites written by the test) and a small item table, for the character
// display and the effect packs.

#include <array>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>

#include "client/app/Main.h"
#include "client/dressroom/CharPartLibrary.h"
#include "tables/GameTableManager.h"
#include "tests/client/support/HeadlessClient.h"
#include "tests/client/support/TempFolder.h"

namespace stylist::test {

class CharFixture {
  public:
    CharFixture() : client(BareApp(m_Root)) { Main::m_GameTableManager = &tables; }
    ~CharFixture() {
        Main::ClearAll();
        CharPartLibrary::Clear();
    }

    // A part of layers "order@x,y,w,h" on the 640 x 960 canvas.
    void WritePart(const std::string& name, std::initializer_list<std::array<int, 5>> layers) {
        std::string json = "{\"layers\": [";
        int k = 0;
        for (const auto& l : layers) {
            if (k != 0) json += ",";
            json += "{\"image\": \"" + name + "_" + std::to_string(k++) +
                    ".svg\", \"x\": " + std::to_string(l[1]) + ", \"y\": " + std::to_string(l[2]) +
                    ", \"width\": " + std::to_string(l[3]) + ", \"height\": " + std::to_string(l[4]) +
                    ", \"order\": " + std::to_string(l[0]) + "}";
        }
        WriteFile("assets/parts/" + name + ".json", json + "]}");
    }
    void WriteFile(const std::string& relative, const std::string& bytes) {
        std::ofstream(m_Root.Path() / relative, std::ios::binary) << bytes;
    }
    ItemTable& AddItem(int index, int category, const std::string& resource) {
        auto item = std::make_unique<ItemTable>();
        item->index = index;
        item->Category = category;
        item->ResourceFileName = resource;
        tables.m_ITM.push_back(std::move(item));
        return *tables.m_ITM.back();
    }
    engine::App& App() { return *client.app; }
    engine::Node& Root() { return client.app->GetScene().Root(); }

  private:
    // The resource root holds the test's parts and sprites; no scene is built.
    static HeadlessClientOptions BareApp(const TempFolder& root) {
        std::filesystem::create_directories(root.Path() / "assets" / "parts");
        std::filesystem::create_directories(root.Path() / "assets" / "sprites");
        return {.dataFolder = root.Path() / "data", .resourceRoot = root.Path(), .scene = false};
    }

    TempFolder m_Root;

  public:
    GameTableManager tables;
    HeadlessClient client;
};

}  // namespace stylist::test
