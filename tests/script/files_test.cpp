/*
 * Runs ReplaceFile and ReadFile against a real folder on disk and checks their error codes, the
 * bytes read back, the mode bits and what the folder holds afterwards. The fixture empties the
 * folder before each test and removes it after, so an entry count shows whether a replacement left
 * something extra behind.
 */
#include "tools/script/files.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

namespace popwin::script {
namespace {

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's own name in the path keeps tests that run side by side out of each other's
    // folder.
    folder_ = ::testing::TempDir() + "popwin-files-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  [[nodiscard]] std::string In(const std::string& name) const { return folder_ + '/' + name; }
  [[nodiscard]] std::size_t Entries() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder_),
                                                  std::filesystem::directory_iterator()));
  }

 private:
  std::string folder_;
};

// A picture rewritten keeps what its owner gave it: its permissions, and a
// link keeps pointing at the file it named.
TEST_F(FilesTest, AReplacedFileKeepsItsModeAndItsLink) {
  const std::string target = In("picture.svg");
  const std::string link = In("link.svg");
  ASSERT_EQ(ReplaceFile(target, "first"), 0);
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  // The link text is relative, so it resolves from the link's own folder, whatever the working
  // directory is.
  ASSERT_EQ(symlink("picture.svg", link.c_str()), 0);
  ASSERT_EQ(ReplaceFile(link, "second"), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadFile(target).bytes, "second");
  struct stat status {};
  ASSERT_EQ(stat(target.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(Entries(), 2u);
}

TEST_F(FilesTest, FailuresSayWhyAndLeaveNothingBehind) {
  EXPECT_EQ(ReplaceFile(In("no-folder/x.svg"), "x"), ENOENT);
  EXPECT_EQ(ReplaceFile(In(""), "x"), EISDIR);
  // Opening /dev/full works and writing to it fails, so this reaches an error that comes after the
  // open.
  EXPECT_EQ(ReplaceFile("/dev/full", "x"), ENOSPC);
  EXPECT_EQ(Entries(), 0u);
  EXPECT_EQ(ReadFile(In("")).error, EISDIR);
  EXPECT_EQ(ReadFile(In("missing")).error, ENOENT);
}

}  // namespace
}  // namespace popwin::script
