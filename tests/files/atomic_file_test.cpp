// The one writer every file goes through, tried as a hostile or careless user would: whatever
// fails, the file that was there keeps every byte, no temporary is left, and the reason is the
// system's own.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "files/atomic_file.h"

namespace zentorra::files {
namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Files may not grow past `bytes` while it lives, as on a disk that is full.
class CappedFileSize {
public:
    explicit CappedFileSize(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &previous_);
        signal_ = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit capped = previous_;
        capped.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &capped);
    }
    ~CappedFileSize()
    {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, signal_);
    }

private:
    struct rlimit previous_;
    void (*signal_)(int);
};

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("zentorra-files-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::vector<std::string> names() const
    {
        std::vector<std::string> all;
        for (const auto& entry : fs::directory_iterator(dir_))
            all.push_back(entry.path().filename().string());
        std::sort(all.begin(), all.end());
        return all;
    }

    fs::path dir_;
};

TEST_F(AtomicFileTest, AFailedWriteLeavesTheOldFileAndNoTemporary)
{
    const std::string old = "calc,h\nslab,120\n";
    const std::string big(100000, 'x');
    struct Case {
        const char* what;
        std::string target; // relative to the folder
        rlim_t cap;         // bytes a file may grow to; 0: no cap
        const char* reason;
    };
    // clang-format off
    const std::vector<Case> cases{
        {"a full disk",                "old.csv",           1000, "File too large"},
        {"a folder named like it",     "folder",            0,    "Is a directory"},
        {"a folder that is not there", "none/new.csv",      0,    "No such file or directory"},
        {"under a file, not a folder", "old.csv/new.csv",   0,    "Not a directory"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(dir_ / "old.csv", old);
        fs::create_directories(dir_ / "folder");
        write(dir_ / "folder" / "inside", "kept");
        const std::vector<std::string> before = names();
        std::string error;
        bool written = false;
        {
            std::optional<CappedFileSize> cap;
            if (c.cap)
                cap.emplace(c.cap);
            written = writeFileAtomically((dir_ / c.target).string(), big, error);
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(error, c.reason);
        EXPECT_EQ(read(dir_ / "old.csv"), old);
        EXPECT_EQ(read(dir_ / "folder" / "inside"), "kept");
        EXPECT_EQ(names(), before);
    }
}

// The old fixed ".part" name could be planted: a link there was followed into another file and
// a user's file of that name deleted. The temporary's name is random and created exclusively.
TEST_F(AtomicFileTest, PlantedNamesBesideTheTargetAreNeitherFollowedNorRemoved)
{
    write(dir_ / "victim", "someone else's");
    fs::create_symlink(dir_ / "victim", dir_ / "book.html.part");
    write(dir_ / "book.html.tmp", "a user's own file");
    std::string error;
    ASSERT_TRUE(writeFileAtomically((dir_ / "book.html").string(), "<html>", error)) << error;
    EXPECT_EQ(read(dir_ / "book.html"), "<html>");
    EXPECT_EQ(read(dir_ / "victim"), "someone else's");
    EXPECT_TRUE(fs::is_symlink(dir_ / "book.html.part"));
    EXPECT_EQ(read(dir_ / "book.html.tmp"), "a user's own file");
    EXPECT_EQ(names(), (std::vector<std::string>{"book.html", "book.html.part", "book.html.tmp", "victim"}));
}

// Replacing keeps what the user set up: the permissions of the old file, and a link stays a link
// to the file it names, which takes the new bytes.
TEST_F(AtomicFileTest, ReplacingKeepsPermissionsAndWritesThroughALink)
{
    write(dir_ / "real.csv", "old");
    ::chmod((dir_ / "real.csv").c_str(), 0640);
    fs::create_symlink("real.csv", dir_ / "link.csv");
    std::string error;
    ASSERT_TRUE(writeFileAtomically((dir_ / "link.csv").string(), "new", error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.csv"));
    EXPECT_EQ(read(dir_ / "real.csv"), "new");
    struct stat status;
    ASSERT_EQ(::stat((dir_ / "real.csv").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);

    // A file written in pieces and not committed leaves nothing.
    {
        AtomicFile file((dir_ / "real.csv").string());
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.write("half"));
    }
    EXPECT_EQ(read(dir_ / "real.csv"), "new");
    EXPECT_EQ(names(), (std::vector<std::string>{"link.csv", "real.csv"}));
}

// Only a regular file is read, at most the limit and one byte more, and nothing blocks: a FIFO
// with no writer, an endless device, a folder.
TEST_F(AtomicFileTest, OnlyARegularFileIsReadAndNeverPastTheLimit)
{
    ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    write(dir_ / "small", "abc");
    write(dir_ / "large", std::string(11, 'x'));
    struct Case {
        std::string path;
        bool read;
        bool tooLarge;
        const char* reason;
    };
    // clang-format off
    const std::vector<Case> cases{
        {(dir_ / "small").string(), true,  false, ""},
        {(dir_ / "large").string(), false, true,  "File too large"},
        {(dir_ / "fifo").string(),  false, false, "not a regular file"},
        {"/dev/zero",               false, false, "not a regular file"},
        {dir_.string(),             false, false, "Is a directory"},
        {(dir_ / "none").string(),  false, false, "No such file or directory"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string bytes;
        std::string error;
        bool tooLarge = false;
        EXPECT_EQ(readRegularFile(c.path, 10, bytes, error, &tooLarge), c.read);
        EXPECT_EQ(tooLarge, c.tooLarge);
        if (c.read)
            EXPECT_EQ(bytes, "abc");
        else
            EXPECT_EQ(error, c.reason);
    }
}

} // namespace
} // namespace zentorra::files
