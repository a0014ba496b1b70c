/*
 * Gives a test a scratch directory tied to one object's lifetime: the constructor creates it, the
 * file helpers resolve names against it, and the destructor deletes the whole tree.
 */
#pragma once
// A fresh folder under the system's temporary folder, removed at the end.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace stylist::test {

class TempFolder {
  public:
    TempFolder() {
        std::random_device random;
        // Two random numbers in the name keep test processes running at the same time out of each
        // other's files.
        m_Path = std::filesystem::temp_directory_path() /
                 ("stylist-test-" + std::to_string(random()) + "-" + std::to_string(random()));
        std::filesystem::create_directories(m_Path);
    }
    ~TempFolder() {
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
    // A copy would delete the folder while the first owner still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(m_Path / name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(m_Path / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(m_Path / name); }

  private:
    std::filesystem::path m_Path;
};

}  // namespace stylist::test
