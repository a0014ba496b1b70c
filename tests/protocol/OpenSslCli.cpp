/*
 * Runs openssl as a child process and hands its output back as bytes. EncArgs builds the cipher
 * arguments with the key in hex; RunOpenSsl puts the program name in front and the file paths
 * behind, waits for the child and reads the result. Input and output go through temporary files
 * that last as long as the call.
 */
#include "OpenSslCli.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

// POSIX leaves this declaration to the program; it is passed on so that the child gets our
// environment.
extern char** environ;

namespace protocol_test {
namespace {

// A temporary file removed when the object goes.
class TempFile {
  public:
    TempFile() {
        const char* dir = std::getenv("TMPDIR");
        std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/stylist-protocol-XXXXXX";
        // mkstemp creates the file and overwrites the six X's in place, so the pattern must be a
        // writable string.
        const int fd = mkstemp(pattern.data());
        if (fd >= 0) {
            close(fd);
            // Set only on success: an empty path tells RunOpenSsl of the failure and the
            // destructor that there is nothing to remove.
            m_Path = pattern;
        }
    }
    ~TempFile() {
        if (!m_Path.empty()) unlink(m_Path.c_str());
    }
    // A copy would remove the same file a second time.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& Path() const { return m_Path; }

  private:
    std::string m_Path;
};

}  // namespace

std::string ToHex(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (char c : bytes) {
        // Where char is signed, a byte such as 0xEA would be negative and index before the table;
        // as unsigned it gives 14 and 10, "ea".
        out += kHex[static_cast<unsigned char>(c) >> 4];
        out += kHex[static_cast<unsigned char>(c) & 0xF];
    }
    return out;
}

std::vector<std::string> EncArgs(std::string_view algorithm, std::string_view key,
                                 std::initializer_list<std::string> extra) {
    // 32 hex zeros are 16 bytes, the size of one AES block.
    std::vector<std::string> args = {"enc", "-" + std::string(algorithm), "-K", ToHex(key),
                                     "-iv", std::string(32, '0')};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

std::optional<std::string> RunOpenSsl(const std::vector<std::string>& args, std::string_view input,
                                      std::string* error) {
    TempFile in;
    TempFile out;
    if (in.Path().empty() || out.Path().empty()) {
        *error = "cannot create temporary files";
        return std::nullopt;
    }
    {
        // The inner scope closes the stream, so the input is written out before openssl opens the
        // file.
        std::ofstream file(in.Path(), std::ios::binary);
        file.write(input.data(), static_cast<std::streamsize>(input.size()));
    }
    std::vector<std::string> full = {"openssl"};
    full.insert(full.end(), args.begin(), args.end());
    full.insert(full.end(), {"-in", in.Path(), "-out", out.Path()});
    std::vector<char*> argv;
    // The pointers lead into the strings of `full`, which must not change from here until the
    // child is started. The list has to end with a null pointer.
    for (std::string& a : full) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    if (posix_spawnp(&pid, "openssl", nullptr, nullptr, argv.data(), environ) != 0) {
        *error = "cannot start openssl";
        return std::nullopt;
    }
    int status = 0;
    // Waiting also reaps the child. Being ended by a signal counts as failure, as does an exit
    // code other than 0.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *error = "openssl failed";
        return std::nullopt;
    }
    std::ifstream file(out.Path(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace protocol_test
