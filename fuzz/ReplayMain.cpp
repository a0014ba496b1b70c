// The ordinary compiler's driver for the fuzz entry points: feeds every file
// named, and every file inside every folder named, to LLVMFuzzerTestOneInput
// once. The corpus and the inputs that once crashed a target run this way
// under `make test`, so a fixed fault stays fixed without clang.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

bool Feed(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int fed = 0;
    bool ok = true;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        std::error_code code;
        if (std::filesystem::is_directory(path, code)) {
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(path)) {
                if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
                    files.push_back(entry);
            }
            std::sort(files.begin(), files.end());
            for (const auto& file : files) {
                ok = Feed(file) && ok;
                ++fed;
            }
        } else if (std::filesystem::exists(path, code)) {
            ok = Feed(path) && ok;
            ++fed;
        } else {
            std::fprintf(stderr, "no such file or folder: %s\n", argv[i]);
            ok = false;
        }
    }
    std::printf("%d inputs fed\n", fed);
    return ok ? 0 : 1;
}
